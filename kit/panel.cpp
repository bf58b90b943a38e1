/*
 * A frame, raised when asked, that fills its background and calls OnResize and OnShow under the
 * error guard after Qt's own handling.
 */
#include "kit/panel.h"

#include "kit/guarded_application.h"

namespace quorvine {

TPanel::TPanel(QWidget* parent, bool raised) : QFrame(parent) {
  if (raised) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
  }
  setAutoFillBackground(true);
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (OnResize) TGuardedApplication::Run(OnResize);
}

void TPanel::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  if (OnShow) TGuardedApplication::Run(OnShow);
}

}  // namespace quorvine
