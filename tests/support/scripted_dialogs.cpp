/*
 * Implements the test's dialogs by recording each call in public vectors and taking answers from
 * the front of public deques, so answers are used in the order the test pushed them. An empty
 * queue gives the No or cancelled answer. A queued nullopt also cancels, but it still uses up one
 * entry.
 */
#include "tests/support/scripted_dialogs.h"

namespace quorvine::testing {

void TScriptedDialogs::MessageBox(QWidget*, TMessageKind kind, const QString& title, const QString& text) {
  Messages.push_back({kind, title, text});
  // The callback is moved out and cleared before it runs, so a message box shown from inside it
  // does not run it again. A new callback that it sets stays in place for the next message.
  if (WhileMessageShows) {
    const std::function<void()> during = std::move(WhileMessageShows);
    WhileMessageShows = nullptr;
    during();
  }
}

bool TScriptedDialogs::Question(QWidget*, const QString& title, const QString& text) {
  Questions.push_back({title, text});
  if (Answers.empty()) return false;
  const bool yes = Answers.front();
  Answers.pop_front();
  return yes;
}

std::optional<QString> TScriptedDialogs::InputLine(QWidget*, const QString&, const QString&, const QString&) {
  if (Inputs.empty()) return std::nullopt;
  // The front entry is read and then popped whether or not it holds an answer, so a queued cancel
  // counts as one dialog.
  const bool answered = Inputs.front().has_value();
  const QString text = Inputs.front().value_or(QString());
  Inputs.pop_front();
  if (!answered) return std::nullopt;
  return text;
}

std::optional<QString> TScriptedDialogs::SaveFileName(QWidget*, const QString&, const QString& initialPath,
                                                      const QString&, const QString&) {
  // The start path is recorded even when the dialog is then cancelled.
  SaveDialogStarts.push_back(initialPath);
  if (SavePaths.empty()) return std::nullopt;
  const bool answered = SavePaths.front().has_value();
  const QString path = SavePaths.front().value_or(QString());
  SavePaths.pop_front();
  if (!answered) return std::nullopt;
  return path;
}

std::optional<QColor> TScriptedDialogs::ChooseColor(QWidget*, const QColor& initial) {
  // As with save dialogs, the starting colour is kept even for a cancelled dialog.
  ColorDialogStarts.push_back(initial);
  if (Colors.empty()) return std::nullopt;
  auto answer = Colors.front();
  Colors.pop_front();
  return answer;
}

void TScriptedDialogs::OpenDocument(const QUrl& url, const TPageWindow& window) {
  Opened.push_back(url);
  OpenedWindows.push_back(window);
}

}  // namespace quorvine::testing
