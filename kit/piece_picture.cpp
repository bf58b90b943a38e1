/*
 * Loads a piece picture and refuses one that fails to decode or is a BMP shorter than its headers
 * say. Every pixel of the lower-left pixel's colour becomes transparent. ScaledTo caches one
 * scaled copy and rescales from the source only when the requested size differs from the cached
 * one.
 */
#include "kit/piece_picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "kit/bitmap_extent.h"
#include "kit/program_error.h"

namespace quorvine {

namespace {

// Decodes a picture file, refusing one that does not decode completely:
// a reader error, or a BMP file shorter than its headers say.
QImage ReadWholePicture(const QString& path) {
  QFile file(path);
  const auto unreadable = [&path](const QString& reason) {
    return TProgramError(QStringLiteral("Cannot read the picture \"%1\". %2").arg(path, reason));
  };
  if (!file.open(QIODevice::ReadOnly)) throw unreadable(file.errorString());
  QImageReader reader(&file);
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) throw unreadable(reader.errorString());
  // Reading has moved the file position; rewind to hand BitmapFileExtent the 54 header bytes it
  // expects.
  file.seek(0);
  const std::optional<qint64> needed = BitmapFileExtent(file.read(54));
  // No extent means the file is not a BMP of a kind it knows, and the decoded picture is accepted.
  if (needed && *needed > file.size()) throw unreadable(QStringLiteral("Unable to read image data"));
  return picture;
}

}  // namespace

QImage LoadTransparentPicture(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    throw TProgramError(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(path));
  }
  QImage picture = ReadWholePicture(path);
  // Converting first makes each scan line an array of 32-bit ARGB values that the loop can compare
  // directly.
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = picture.pixel(0, picture.height() - 1);
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QImage& TPiecePicture::ScaledTo(QSize size) {
  if (Scaled.size() != size) {
    Scaled = Source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return Scaled;
}

}  // namespace quorvine
