#include "kit/piece_picture.h"

#include <QFileInfo>
#include <QImageReader>

#include "kit/program_error.h"

namespace quorvine {

QImage LoadTransparentPicture(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    throw TProgramError(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(path));
  }
  QImageReader reader(path);
  QImage picture = reader.read();
  if (picture.isNull()) {
    throw TProgramError(QStringLiteral("Cannot read the picture \"%1\". %2").arg(path, reader.errorString()));
  }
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
