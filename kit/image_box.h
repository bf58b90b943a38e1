// A picture on a form: stretched over the whole control, or centred in it
// at its own size on a soft tile that lights up under the mouse, as a
// picture that can be clicked. Reports clicks.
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
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool Stretch;
  bool Hovered = false;
  QImage Image;
};

}  // namespace quorvine
