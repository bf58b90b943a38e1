// Reading the program's text files: the settings, the language index and the
// language files. A file is read whole (or only up to a number of lines)
// and split into lines at CR LF, a lone CR or a lone LF; a break at the very
// end does not start a further line.
// Bytes that form valid UTF-8 are read as UTF-8, anything else as
// Windows-1250.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvine {

// Files larger than this are refused rather than read into memory.
inline constexpr qint64 MaxTextFileBytes = 4 * 1024 * 1024;

QString DecodeText(const QByteArray& bytes);
QStringList SplitLines(const QString& text);

// Throws TProgramError naming path when the file is missing, is a folder,
// cannot be read or is too large.
QStringList ReadTextLines(const QString& path);

// The first count lines of a file (fewer when it has fewer); the rest is
// not read, however long. Throws as ReadTextLines, and when those lines
// alone are larger than MaxTextFileBytes.
QStringList ReadFirstTextLines(const QString& path, int count);

}  // namespace quorvine
