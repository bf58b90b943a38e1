// How long a BMP file must be by its own headers. Qt's BMP decoder accepts
// a file that ends inside its pixel data (or before it) and leaves the
// missing pixels blank; this tells such a file from a whole one.
#pragma once

#include <QByteArray>
#include <optional>

namespace quorvine {

// Bytes the BMP file beginning with header needs: the offset of its pixel
// data plus, for pictures that are not compressed, every row of pixels;
// for compressed ones at least one byte of data. Empty when header is not
// the start of a BMP file of a kind this knows (then the decoder decides).
// header should hold the first 54 bytes of the file.
std::optional<qint64> BitmapFileExtent(const QByteArray& header);

}  // namespace quorvine
