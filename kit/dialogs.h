// Every modal exchange of the program with the user, and the requests to
// open a page or a file with the desktop's default program, pass through
// this one interface, so that they can be answered by a script.
#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace quorvine {

enum class TMessageKind { Information, Warning, Error };

// Captions of the dialogs' standard buttons, in the program's language
// (Qt's own translations lack them for some languages).
struct TButtonTexts {
  QString Ok = QStringLiteral("OK");
  QString Cancel = QStringLiteral("Cancel");
  QString Yes = QStringLiteral("Yes");
  QString No = QStringLiteral("No");
  QString Close = QStringLiteral("Close");  // the button of a page's own window
};

// The program's own window of a page: centred over Over (over the active
// window when null), titled Title (when empty, the page's own title, else
// its file's name). Its own button closes it, and so does Escape: a desktop
// without a window manager gives it no frame to close it by.
struct TPageWindow {
  QWidget* Over = nullptr;
  QString Title;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box with one OK button.
  virtual void MessageBox(QWidget* parent, TMessageKind kind, const QString& title, const QString& text) = 0;
  // A question with the buttons Yes and No, No being the default (Enter
  // and Escape answer it); true for Yes.
  virtual bool Question(QWidget* parent, const QString& title, const QString& text) = 0;
  // A one-line input; empty when cancelled.
  virtual std::optional<QString> InputLine(QWidget* parent, const QString& title, const QString& prompt,
                                           const QString& initial) = 0;
  // The dialog that names a file to write: it starts at initialPath and
  // offers the files of filter ("PGN (*.pgn)"); a name typed without an
  // extension gets suffix. Empty when cancelled.
  virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                              const QString& filter, const QString& suffix) = 0;
  // The colour dialog; empty when cancelled.
  virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
  // Opens a web address or a local file with the desktop's default program;
  // a local page that no program opens is shown in a window of its own.
  // Failures are not reported.
  virtual void OpenDocument(const QUrl& url, const TPageWindow& window) = 0;
  void OpenDocument(const QUrl& url) { OpenDocument(url, TPageWindow{}); }

  TButtonTexts ButtonTexts;
};

// The application's standard report of an error that ended an operation.
void ShowError(Dialogs& dialogs, QWidget* parent, const QString& text);

}  // namespace quorvine
