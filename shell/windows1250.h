// Windows-1250, the 8-bit code page of the Central European language files.
#pragma once

#include <QByteArray>
#include <QString>

namespace quorvine {

QString DecodeWindows1250(const QByteArray& bytes);

}  // namespace quorvine
