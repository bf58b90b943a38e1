/*
 * Answers the Dialogs interface with Qt's modal dialogs, each built on the stack, given the
 * program's captions from ButtonTexts and run with exec(). OpenDocument first tries
 * OpenWithDesktop or the desktop services. An existing local file that nothing opened is shown in
 * a TPageFrame, which deletes itself on close and is placed by PagePlace over its window.
 */
#include "kit/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvine {
namespace {

// A page's window: 800 by 600 pixels, at most nine tenths of the screen,
// centred over the window over, and kept on the screen.
QRect PagePlace(const QWidget& over) {
  QRect place(0, 0, 800, 600);
  const QScreen* screen = over.screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  // Example: a 1280 by 720 free area caps the window at 1152 by 648, so it stays 800 by 600; an
  // 800 by 600 area makes it 720 by 540.
  if (!room.isEmpty()) place.setSize(place.size().boundedTo(room.size() * 9 / 10));
  place.moveCenter(over.frameGeometry().center());
  if (!room.isEmpty()) {
    // right() + 1 is one past the last column, so a window pushed right ends flush at the edge;
    // max then keeps its left side inside the area.
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
  }
  return place;
}

// A page's own window: the page, and below it a button that closes the
// window; Escape closes it too, wherever the focus is in it.
class TPageFrame : public QWidget {
 public:
  // A Qt::Window with a parent is a separate top-level window, yet it is still deleted with over
  // when over is set.
  TPageFrame(QWidget* over, const QUrl& url, const QString& closeCaption) : QWidget(over, Qt::Window) {
    // The window deletes itself on close, since OpenDocument keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new QTextBrowser(this);
    // Links in the page open in the desktop's browser, not inside this window.
    page->setOpenExternalLinks(true);
    page->setSource(url);
    auto* close = new QPushButton(closeCaption, this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(page);
    column->addLayout(buttons);
    Page = page;
  }
  QString PageTitle() const { return Page->documentTitle(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Only a bare Escape closes the window; Escape with modifiers goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QTextBrowser* Page = nullptr;
};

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
  // The standard button exists once setStandardButtons has run, so its caption can be replaced
  // before exec.
  box.button(QMessageBox::Ok)->setText(ButtonTexts.Ok);
  box.exec();
}

bool TQtDialogs::Question(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(parent);
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(title);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setText(ButtonTexts.Yes);
  box.button(QMessageBox::No)->setText(ButtonTexts.No);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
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

std::optional<QString> TQtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                                const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent, title, initialPath, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  dialog.setLabelText(QFileDialog::Reject, ButtonTexts.Cancel);
  // A dialog accepted with no file selected also counts as cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QColor> TQtDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
  QColorDialog dialog(initial, parent);
  // QColorDialog has no setters for these captions, so its button box is looked up among its
  // children; if none is found, Qt's captions stay.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(ButtonTexts.Ok);
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) cancel->setText(ButtonTexts.Cancel);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor color = dialog.selectedColor();
  // An invalid selected colour is treated like a cancel.
  if (!color.isValid()) return std::nullopt;
  return color;
}

void TQtDialogs::OpenDocument(const QUrl& url, const TPageWindow& window) {
  const bool opened = OpenWithDesktop ? OpenWithDesktop(url) : QDesktopServices::openUrl(url);
  // Stops when the desktop opened it, when it is not a local file, or when the file does not
  // exist.
  if (opened || !url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) return;
  // No program of the desktop opens it: a page of the program's own (the
  // guide, the chat's help) is shown by the program, in a window of its own
  // that goes with the window it stands over.
  QWidget* over = window.Over ? window.Over->window() : QApplication::activeWindow();
  auto* page = new TPageFrame(over, url, ButtonTexts.Close);
  QString title = window.Title;
  if (title.isEmpty()) title = page->PageTitle();
  if (title.isEmpty()) title = QFileInfo(url.toLocalFile()).fileName();
  page->setWindowTitle(title);
  // With no window to centre over, for example when no window is active, only the size is set and
  // the window system places it.
  if (over) {
    page->setGeometry(PagePlace(*over));
  } else {
    page->resize(800, 600);
  }
  page->show();
}

}  // namespace quorvine
