#include "kit/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <algorithm>

namespace quorvine {
namespace {

// The top-left corner of a window of size centred over another window,
// kept on the screen that window stands on.
QPoint CentredOver(const QWidget& over, QSize size) {
  QRect place(QPoint(0, 0), size);
  place.moveCenter(over.frameGeometry().center());
  if (const QScreen* screen = over.screen()) {
    const QRect room = screen->availableGeometry();
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
  }
  return place.topLeft();
}

}  // namespace

void TQtDialogs::MessageBox(QWidget* parent, TMessageKind kind, const QString& title, const QString& text) {
  QMessageBox box(parent);
  box.setIcon(kind == TMessageKind::Information ? QMessageBox::Information
              : kind == TMessageKind::Warning   ? QMessageBox::Warning
                                                : QMessageBox::Critical);
  box.setWindowTitle(title);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setText(ButtonTexts.Ok);
  box.exec();
}

std::optional<QString> TQtDialogs::InputLine(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& initial) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(initial);
  dialog.setOkButtonText(ButtonTexts.Ok);
  dialog.setCancelButtonText(ButtonTexts.Cancel);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QColor> TQtDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
  QColorDialog dialog(initial, parent);
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(ButtonTexts.Ok);
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) cancel->setText(ButtonTexts.Cancel);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor color = dialog.selectedColor();
  if (!color.isValid()) return std::nullopt;
  return color;
}

void TQtDialogs::OpenDocument(const QUrl& url, const TPageWindow& window) {
  const bool opened = OpenWithDesktop ? OpenWithDesktop(url) : QDesktopServices::openUrl(url);
  if (opened || !url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) return;
  // No program of the desktop opens it: a page of the program's own (the
  // guide, the chat's help) is shown by the program, in a window of its own
  // that goes with the window it stands over.
  QWidget* over = window.Over ? window.Over->window() : QApplication::activeWindow();
  auto* page = new QTextBrowser(over);
  page->setWindowFlag(Qt::Window);
  page->setAttribute(Qt::WA_DeleteOnClose);
  page->setOpenExternalLinks(true);
  page->setSource(url);
  QString title = window.Title;
  if (title.isEmpty()) title = page->documentTitle();
  if (title.isEmpty()) title = QFileInfo(url.toLocalFile()).fileName();
  page->setWindowTitle(title);
  page->resize(800, 600);
  if (over) page->move(CentredOver(*over, page->size()));
  page->show();
}

}  // namespace quorvine
