// A picture drawn with one colour left out: the colour of its lower-left
// pixel is transparent, so the square shows around the piece. Scaled copies
// are kept for the sizes the board asks for.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace quorvine {

// Loads a picture and turns its transparent colour into transparency.
// Throws TProgramError naming the file when it is missing or unreadable.
QImage LoadTransparentPicture(const QString& path);

class TPiecePicture {
 public:
  TPiecePicture() = default;
  explicit TPiecePicture(QImage picture) : Source(std::move(picture)) {}

  const QImage& Original() const { return Source; }
  // The picture smoothly scaled to size.
  const QImage& ScaledTo(QSize size);

 private:
  QImage Source;
  QImage Scaled;
};

}  // namespace quorvine
