// A throwaway program folder: Quorvine.ini, Docs/ with a language index and
// language files, and Pics/ with twelve small piece pictures, all made by
// the test and removed afterwards.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "shell/tform1.h"
#include "tests/support/scripted_dialogs.h"

// Lets the test framework print texts readably.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quorvine::testing {

// The text of slot n in a test language file tagged tag: "tag n", except the
// slots of the status line, which read like a real language.
QString SlotText(const QString& tag, int slot);
// A language file of the given number of lines, CR LF line ends.
QByteArray LanguageFile(const QString& tag, int lines = UiTextSlots);

class TProgramFolder {
 public:
  // Two languages: "Česky" (Ces.lng, tag "ces") and "English" (Eng.lng, tag
  // "eng"); settings "-1", "-1", "0", "0", "7".
  TProgramFolder();

  QString Path() const;  // ends in '/'
  QString FilePath(const QString& relative) const;
  void Write(const QString& relative, const QByteArray& bytes) const;
  void WriteLines(const QString& relative, const QStringList& lines) const;  // CR LF, UTF-8
  QByteArray Read(const QString& relative) const;
  void Remove(const QString& relative) const;
  // Copies every file of the folder `source` into the folder `relative`.
  void CopyFiles(const QString& source, const QString& relative) const;

  std::unique_ptr<TForm1> Open(TScriptedDialogs& dialogs, bool showOnlineButton = false) const;

 private:
  QTemporaryDir Dir;
};

}  // namespace quorvine::testing
