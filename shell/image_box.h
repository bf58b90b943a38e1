// A picture on a form: stretched over the whole control, or centred in it
// at its own size. Reports clicks.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace quorvine {

class TImage : public QWidget {
 public:
  TImage(QWidget* parent, bool stretch);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return Image; }

  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool Stretch;
  QImage Image;
};

}  // namespace quorvine
