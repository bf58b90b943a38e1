// A plain panel whose resize and show events call the window's handlers.
#pragma once

#include <QFrame>
#include <functional>

namespace quorvine {

class TPanel : public QFrame {
 public:
  explicit TPanel(QWidget* parent, bool raised = false);

  std::function<void()> OnResize;
  std::function<void()> OnShow;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace quorvine
