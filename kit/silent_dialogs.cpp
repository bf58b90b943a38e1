/*
 * Answers every dialog request without showing anything: boxes and document opening do nothing,
 * the question answers false, and input, file and colour requests return no value, as a cancelled
 * dialog would.
 */
#include "kit/silent_dialogs.h"

namespace quorvine {

void TSilentDialogs::MessageBox(QWidget*, TMessageKind, const QString&, const QString&) {}

bool TSilentDialogs::Question(QWidget*, const QString&, const QString&) { return false; }

std::optional<QString> TSilentDialogs::InputLine(QWidget*, const QString&, const QString&, const QString&) {
  return std::nullopt;
}

std::optional<QString> TSilentDialogs::SaveFileName(QWidget*, const QString&, const QString&, const QString&,
                                                    const QString&) {
  return std::nullopt;
}

std::optional<QColor> TSilentDialogs::ChooseColor(QWidget*, const QColor&) { return std::nullopt; }

void TSilentDialogs::OpenDocument(const QUrl&, const TPageWindow&) {}

}  // namespace quorvine
