/*
 * Builds a throwaway program folder that the tests start the main window from. The constructor
 * fills it with five lines of default settings, a two-entry language index, generated `ces` and
 * `eng` language files and twelve small BMP pictures. Tests then overwrite, remove or read single
 * files by path relative to the folder through `Write`, `WriteLines`, `Read` and `Remove`. `Open`
 * hands the folder and the test's scripted dialogs to a new `TForm1`, so any change made before it
 * shapes that start-up.
 */
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <stdexcept>

namespace quorvine::testing {

// Four slots get fixed texts so that composed messages read sensibly. Every other slot gets the
// tag and its number, e.g. tag `ces`, slot 0 gives `ces 0`. The side-to-move lead ignores the tag.
QString SlotText(const QString& tag, int slot) {
  switch (slot) {
    case WhiteSideSlot:
      return tag + QStringLiteral(" white");
    case BlackSideSlot:
      return tag + QStringLiteral(" black");
    case MoveNumberLeadSlot:
      return tag + QStringLiteral(" move ");
    case SideToMoveLeadSlot:
      return QStringLiteral(", to play: ");
    default:
      return QStringLiteral("%1 %2").arg(tag).arg(slot);
  }
}

QByteArray LanguageFile(const QString& tag, int lines) {
  QByteArray bytes;
  // Each line is UTF-8 and ends in CRLF, so line `slot` of the file holds `SlotText(tag, slot)`.
  for (int slot = 0; slot < lines; ++slot) bytes += SlotText(tag, slot).toUtf8() + "\r\n";
  return bytes;
}

TProgramFolder::TProgramFolder() {
  // Without a valid folder no file below could be written, so construction fails at once.
  if (!Dir.isValid()) throw std::runtime_error("cannot make a temporary folder");
  WriteLines(QStringLiteral("Quorvine.ini"), {"-1", "-1", "0", "0", "7"});
  WriteLines(QStringLiteral("Docs/index.dat"), {"Česky~Ces.lng~CZE-1", "English~Eng.lng~ENG-1"});
  Write(QStringLiteral("Docs/Ces.lng"), LanguageFile(QStringLiteral("ces")));
  Write(QStringLiteral("Docs/Eng.lng"), LanguageFile(QStringLiteral("eng")));
  // Pictures are named 0.bmp to 11.bmp. Their disc grey runs from 20 for picture 0 to 130 for
  // picture 11.
  for (int i = 0; i < 12; ++i) {
    // A magenta square (the transparent colour) with a disc whose grey
    // level names the picture.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10 * i + 20, 10 * i + 20, 10 * i + 20));
    painter.drawEllipse(QRect(3, 3, 10, 10));
    // The painter is ended before the picture is saved, so the save sees the finished drawing.
    painter.end();
    QDir().mkpath(FilePath(QStringLiteral("Pics")));
    picture.save(FilePath(QStringLiteral("Pics/%1.bmp").arg(i)), "BMP");
  }
}

// The path always ends in a slash, so `FilePath` can simply append a relative name.
QString TProgramFolder::Path() const { return Dir.path() + QLatin1Char('/'); }

QString TProgramFolder::FilePath(const QString& relative) const { return Path() + relative; }

void TProgramFolder::Write(const QString& relative, const QByteArray& bytes) const {
  // Missing parent folders are created first, so a test can write `Quorvine.ini/blocker` and get a
  // folder where a file would be.
  QDir().mkpath(QFileInfo(FilePath(relative)).path());
  QFile file(FilePath(relative));
  // Opening truncates an existing file, and a short write is treated as a failure.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write a file of the test folder");
  }
}

void TProgramFolder::WriteLines(const QString& relative, const QStringList& lines) const {
  QByteArray bytes;
  // Every line, the last included, ends in CRLF, matching the settings the program writes back.
  for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
  Write(relative, bytes);
}

QByteArray TProgramFolder::Read(const QString& relative) const {
  QFile file(FilePath(relative));
  // A missing or unreadable file gives an empty array, the same as an empty file.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

void TProgramFolder::Remove(const QString& relative) const {
  const QString path = FilePath(relative);
  // Folders are removed with their contents, so either kind of entry can be taken away.
  if (QFileInfo(path).isDir()) {
    QDir(path).removeRecursively();
  } else {
    QFile::remove(path);
  }
}

std::unique_ptr<TForm1> TProgramFolder::Open(TScriptedDialogs& dialogs, bool showOnlineButton) const {
  TForm1Options options;
  // The form is pointed at this folder only, so files outside it play no part in start-up.
  options.Folders = TProgramFolders::Portable(Path());
  options.UserDialogs = &dialogs;
  options.ShowOnlineButton = showOnlineButton;
  return std::make_unique<TForm1>(options);
}

void TProgramFolder::CopyFiles(const QString& source, const QString& relative) const {
  const QDir from(source);
  // Only regular files are copied, not subfolders. Each one goes through `Write`, replacing any
  // file of the same name.
  for (const QString& name : from.entryList(QDir::Files)) {
    QFile file(from.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + name.toStdString());
    Write(relative + u'/' + name, file.readAll());
  }
}

}  // namespace quorvine::testing
