// A finished game, or the saved game being replayed, written as PGN
// (records/pgn_writer.h) to a file the player chooses.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>

#include "kit/dialogs.h"
#include "records/recorded_game.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {
namespace {

// The name the computer plays under.
constexpr const char* ComputerName = "Quorvine";

std::string DateOf(const QDate& date) {
  return date.isValid() ? PgnDate(date.year(), date.month(), date.day()) : PgnDate(0, 0, 0);
}

std::vector<TChessMove> PlayedMoves(const TCBoard& board) {
  std::vector<TChessMove> moves;
  for (int ply = 0; ply < board.GamePly; ++ply) moves.push_back(board.UndoStack[ply].Move);
  return moves;
}

// The user's documents folder when there is one, else the home folder.
QString ExportFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

}  // namespace

void TForm1::KeepGameForExport(TPgnResult result) {
  TPgnGame game;
  game.Moves = PlayedMoves(Game().Board());
  game.Result = result;
  game.Tags.Date = DateOf(QDate::currentDate());
  const bool online = !Session().GameName().isEmpty();
  // The players' names where the program knows them.
  QString white, black;
  if (online) {
    game.Tags.Event = std::string("Quorvine online game ").append(Session().GameName().toStdString());
    white = Session().IAmWhite() ? Session().UserName() : Session().Opponent();
    black = Session().IAmWhite() ? Session().Opponent() : Session().UserName();
  } else if (Game().VsComputer()) {
    game.Tags.Event = "Quorvine game against the computer";
    (Game().ComputerWhite() ? white : black) = QString::fromLatin1(ComputerName);
  } else {
    game.Tags.Event = "Quorvine game of two players at one board";
  }
  game.Tags.White = (white.isEmpty() ? QStringLiteral("?") : white).toStdString();
  game.Tags.Black = (black.isEmpty() ? QStringLiteral("?") : black).toStdString();
  FinishedGame = std::move(game);
  FinishedOnline = online;
  ShowPgnExport();
}

std::optional<TPgnGame> TForm1::ExportedGame() {
  const TGameRecord* replayed = Game().ReplayRecord();
  if (replayed == nullptr) return FinishedGame;
  // A saved game is dated by its file: the day it was saved, at its end.
  const QFileInfo file(ReplayedFile);
  const TRecordedGame recorded = ReadRecordedGame(replayed->Bytes());
  TPgnGame game;
  game.Tags.Event = std::string("Quorvine saved game ").append(file.completeBaseName().toStdString());
  game.Tags.Date = DateOf(file.lastModified().date());
  game.Moves = recorded.Moves;
  game.Result = recorded.Result;
  return game;
}

void TForm1::BPgnClick() {
  const std::optional<TPgnGame> game = ExportedGame();
  if (!game) return;
  const std::optional<std::string> text = WritePgn(*game);
  if (!text) return;  // never: the moves were played or replayed on the board
  const QString name =
      Game().ReplayRecord() && !QFileInfo(ReplayedFile).completeBaseName().isEmpty()
          ? QFileInfo(ReplayedFile).completeBaseName()
          : QStringLiteral("quorvine-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"));
  const std::optional<QString> path = UserDialogs().SaveFileName(
      this, UiText(PgnExportTitleSlot), ExportFolder() + u'/' + name + QStringLiteral(".pgn"),
      UiText(PgnFilesSlot) + QStringLiteral(" (*.pgn)"), QStringLiteral("pgn"));
  if (!path || path->isEmpty()) return;
  QSaveFile file(*path);
  if (file.open(QIODevice::WriteOnly) &&
      file.write(text->data(), static_cast<qint64>(text->size())) == static_cast<qint64>(text->size()) && file.commit())
    return;
  ShowError(UserDialogs(), this, UiText(PgnExportFailedSlot).arg(*path) + u'\n' + file.errorString());
}

void TForm1::ShowPgnExport() {
  BPgn->setVisible(Game().ReplayRecord() != nullptr || (FinishedGame && Game().GameOver()));
  const bool lobby = FinishedGame && FinishedOnline;
  if (BPgnLobby->isHidden() == lobby) {
    BPgnLobby->setVisible(lobby);
    POnlineResize();
  }
  PlacePgnExport();
}

void TForm1::PlacePgnExport() {
  // A replay shows no draw button; a finished game no take-back.
  const QPushButton* row = Game().ReplayRecord() ? BRemis : Button14;
  BPgn->setGeometry(row->geometry());
}

}  // namespace quorvine
