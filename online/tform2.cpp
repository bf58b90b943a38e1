/*
 * Builds the reconnect dialog of TForm2: a fixed-size window kept on top, with a plain-text label,
 * a quit button and a one-second timer, created disabled and hidden until a lost connection needs
 * it.
 */
#include "online/tform2.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace quorvine {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Wait please"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(178, 57);
  Label1 = new QLabel(QStringLiteral("Connection to server have been lost.\nAttempting to reconect."), this);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setGeometry(4, 2, 170, 28);
  Button1 = new QPushButton(QStringLiteral("Quit Program"), this);
  Button1->setGeometry(44, 31, 90, 23);
  // The button itself only sets QuitRequested; the code that watches that flag acts on it.
  connect(Button1, &QPushButton::clicked, this, [this] { QuitRequested = true; });
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  // Each timeout presses Button1, exactly as a click would.
  connect(Timer1, &QTimer::timeout, Button1, &QPushButton::click);
  setEnabled(false);
  hide();
}

}  // namespace quorvine
