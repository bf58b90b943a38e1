// Dialogs answered by the test: message boxes and questions are recorded,
// answers, inputs and colours come from queues the test fills, opened
// documents are recorded.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "kit/dialogs.h"

namespace quorvine::testing {

struct TShownMessage {
  TMessageKind Kind;
  QString Title;
  QString Text;
};

struct TAskedQuestion {
  QString Title;
  QString Text;
};

class TScriptedDialogs : public Dialogs {
 public:
  void MessageBox(QWidget* parent, TMessageKind kind, const QString& title, const QString& text) override;
  bool Question(QWidget* parent, const QString& title, const QString& text) override;
  std::optional<QString> InputLine(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& initial) override;
  std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                      const QString& filter, const QString& suffix) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
  using Dialogs::OpenDocument;
  void OpenDocument(const QUrl& url, const TPageWindow& window) override;

  std::vector<TShownMessage> Messages;
  std::vector<TAskedQuestion> Questions;
  std::deque<bool> Answers;  // the questions' answers; empty queue: the default, No
  std::vector<QUrl> Opened;
  std::vector<TPageWindow> OpenedWindows;        // the window each opened document asked for
  std::deque<std::optional<QString>> Inputs;     // empty queue: cancelled
  std::deque<std::optional<QColor>> Colors;      // empty queue: cancelled
  std::deque<std::optional<QString>> SavePaths;  // the save dialogs' answers; empty queue: cancelled
  std::vector<QString> SaveDialogStarts;         // the path each save dialog opened with
  std::vector<QColor> ColorDialogStarts;         // the colour each colour dialog opened with
  // Runs while a message box "shows" (what the user's timers would do
  // meanwhile); once, then it is let go.
  std::function<void()> WhileMessageShows;
};

}  // namespace quorvine::testing
