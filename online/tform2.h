// TForm2: the server link of online play. Its window is the reconnect
// dialog, created hidden and disabled; the connection itself and the
// dialog's work arrive with online play.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace quorvine {

class TForm2 : public QDialog {
 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;
  QTimer* Timer1 = nullptr;
  bool QuitRequested = false;
};

}  // namespace quorvine
