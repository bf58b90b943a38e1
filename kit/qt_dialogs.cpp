#include "kit/qt_dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>

namespace quorvine {

void TQtDialogs::MessageBox(QWidget* parent, TMessageKind kind, const QString& title, const QString& text) {
  QMessageBox box(parent);
  box.setIcon(kind == TMessageKind::Information ? QMessageBox::Information
              : kind == TMessageKind::Warning   ? QMessageBox::Warning
                                                : QMessageBox::Critical);
  box.setWindowTitle(title);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

std::optional<QString> TQtDialogs::InputLine(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<QColor> TQtDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
  const QColor color = QColorDialog::getColor(initial, parent);
  if (!color.isValid()) return std::nullopt;
  return color;
}

void TQtDialogs::OpenDocument(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace quorvine
