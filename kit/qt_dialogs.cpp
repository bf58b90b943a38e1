#include "kit/qt_dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>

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

std::optional<QString> TQtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                                const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent, title, initialPath, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  dialog.setLabelText(QFileDialog::Reject, ButtonTexts.Cancel);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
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

void TQtDialogs::OpenDocument(const QUrl& url) {
  const bool opened = OpenWithDesktop ? OpenWithDesktop(url) : QDesktopServices::openUrl(url);
  if (opened || !url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) return;
  // No program of the desktop opens it: a page of the program's own (the
  // guide, the chat's help) is shown by the program.
  auto* page = new QTextBrowser;
  page->setAttribute(Qt::WA_DeleteOnClose);
  page->setOpenExternalLinks(true);
  page->setWindowTitle(QFileInfo(url.toLocalFile()).fileName());
  page->setSource(url);
  page->resize(800, 600);
  page->show();
}

}  // namespace quorvine
