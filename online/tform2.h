// TForm2: the server link of online play. It owns the one database
// connection, runs every statement of online play through RunSql and keeps
// the result of the last one in Query. Its window is the reconnect dialog,
// created hidden and disabled, shown while a lost connection is being made
// again.
//
// Its methods live by the group of operations they belong to:
//   online/tform2.cpp            the dialog, Gateway.dat
//   online/tform2_link.cpp       RunSql, the reconnect dialog's loop and ReconnectThread
//   online/tform2_variables.cpp  the server variables of Promenne
//   online/tform2_accounts.cpp   logging in and out, presence, housekeeping
//   online/tform2_chat.cpp       chat lines, the players' rooms
//   online/tform2_ladder.cpp     the ladder, a player's rank and counters
//   online/tform2_lobby.cpp      creating and joining games, the lobby's lists
//   online/tform2_game.cpp       moves, the end of a game, results, draw offers
//   online/tform2_secure_*.cpp   the same operations on a secure server, through
//                                its procedures and the session key
//
// A server is open (every client runs the tables' statements itself) or
// secure (the account may only call procedures, which act for the player
// whose session key they are given); ReadServerMode finds out which.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "online/sql_link.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quorvine {

// The exit code of the process when the reconnect dialog ends it.
inline constexpr int ReconnectQuitExitCode = 3;

class Dialogs;

// What became of a move sent to the game row.
enum class TMoveDelivery {
  Written,  // the row holds it (written now, or by an earlier try whose answer was lost)
  Refused,  // the row is gone, not running, or not the sender's to write
  Unknown,  // no answer: it may or may not be there
};

// An open game as the lobby lists it.
struct TOpenGame {
  QString Name;
  QString Creator;
  bool CreatorWhite = false;
};

class TForm2 : public QDialog {
 public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

  // --- the reconnect dialog -------------------------------------------------
  QLabel* Label1 = nullptr;       // "Connection to server have been lost." / "Attempting to reconect."
  QPushButton* Button1 = nullptr;  // "Quit Program": ends the process at once
  QTimer* Timer1 = nullptr;       // the dialog's countdown; its end presses Button1
  // How long the dialog waits before it quits by itself.
  int CountdownMs = 300000;
  // Pause between two failed connection attempts of ReconnectThread, so that
  // a server that is down is not hammered.
  std::chrono::milliseconds ReconnectPause{500};
  // How long a statement may go without an answer before the dialog shows
  // (it keeps waiting for the answer behind the dialog).
  int AnswerWaitMs = 4000;
  // The dialog's caption, the two lines of its label and its button.
  void SetTexts(const QString& caption, const QString& line1, const QString& line2, const QString& button);

  // --- state ----------------------------------------------------------------
  bool Busy = false;                           // a statement is being run
  std::atomic<bool> QuitRequested = false;     // the quit button was pressed
  std::atomic<bool> Reconnected = false;       // ReconnectThread has connected
  QWidget* MainWindow = nullptr;               // disabled while the dialog shows
  Dialogs* UserDialogs = nullptr;              // tells the user of a statement the server refused
  // The message of a refused statement; %1 the server's words.
  QString RefusedText = QStringLiteral("The server refused the request: %1");
  // The message of an answer past the link's bounds (SqlResultTooLarge),
  // told once the connection is made again; %1 the bound.
  QString TooLargeText = QStringLiteral("The server sent a larger answer than online play ever needs (%1).");
  // The error of the last failed OpenConnection (0 after a success), so
  // that entering online play can tell an untrusted server from an
  // unreachable one (IsTlsError).
  unsigned ConnectErrorCode = 0;
  std::string ConnectErrorText;
  QString RankingOrder;                        // the ladder's sort expression ("Razeni")
  bool Secure = false;                         // the server speaks the secure form
  // The rows or the changed-row count of the last statement, and what
  // became of it (Query.Status); empty with a count of -1 unless it ran.
  TSqlResult Query;
  // Statements that came back without an answer (skipped, refused or
  // lost), counted from the start; TAnswerWatch compares two readings.
  std::uint64_t Unanswered = 0;

  // --- the link (tform2.cpp, tform2_link.cpp) --------------------------------
  // Takes host, database, user and password from Gateway.dat, and the
  // further hosts of a cluster and the encryption ("tls=" line) from its
  // lines 5 and on; does not connect. Throws TProgramError when the file
  // cannot be read or has fewer than four lines.
  void ReadGateway(const QString& path);
  // The settings ReadGateway took.
  const TConnectParams& ConnectParams() const;
  // Connects when there is no connection yet, without the reconnect dialog:
  // false when the server cannot be reached (or refuses the account, or
  // fails the check of its certificate); ConnectErrorCode tells which.
  bool OpenConnection();
  // Runs one statement on a thread of its own, while this thread keeps the
  // windows painted (user input waits until the answer); the dialog shows
  // when no answer came within AnswerWaitMs. Sets Query and its Status:
  // Skipped while another statement or the reconnection runs; Ran (a
  // refused duplicate of a unique key counts as 0 rows changed); Refused,
  // told to the user, the connection kept; Lost, after the reconnect
  // dialog has made the connection again (an answer past the link's bounds
  // is Lost too, and told to the user). Nothing is run twice.
  void RunSql(const std::string& sql, const TSqlParams& params = {});
  // Field col of row row of Query, as text; "" when there is no such field.
  QString Field(std::size_t row, std::size_t col) const;

  // --- server variables (tform2_variables.cpp) ------------------------------
  // Reads "Razeni" into RankingOrder; a missing value, or one that is not
  // arithmetic over the counters (online/ranking_order.h), gives "" and
  // leaves RankingOrder as it was.
  QString GetRankingOrder();
  // Reads the server's mode ("Rezim"; missing: open) into Secure.
  void ReadServerMode();
  QString LoadIconLimits();

  // --- accounts and presence (tform2_accounts.cpp) --------------------------
  bool Login(const QString& name, const QString& password, const QString& room, bool newAccount);
  bool Logout(const QString& name, const QString& password, bool white);
  int DeleteOtherGames(const QString& name, const QString& keptGame, bool asOpponent);
  bool Housekeeping();
  void UpdateLastSeen(const QString& name);

  // --- chat (tform2_chat.cpp) -----------------------------------------------
  // Appends the new lines (sender ": " text) of the room and of the private
  // lines to and from name to lines, skipping lines already there (letter
  // case ignored), and moves position on: to the server's time once every
  // line since position is read, else to the time of the last line read
  // (see FetchChatPages). True when any line was read.
  bool FetchChatLines(QStringList& lines, const QString& name, QString& position, const QString& room);
  // The same for the operator's notices: the lines of the room "SYSTEM" to
  // everybody, for the news box.
  bool FetchNotices(QStringList& lines, QString& position);
  // Stores one line; addressee "" for the whole room. True when stored.
  bool PostChatLine(const QString& sender, const QString& room, const QString& addressee, const QString& text);
  // Where the player is; "" when there is no such player.
  QString GetPlayerRoom(const QString& name);
  // The answer to "/where(" name: a line from "SYSTEM" to asker in room,
  // telling where name is. True when stored.
  bool AnswerWhere(const QString& asker, const QString& name, const QString& room);
  // The server's time as one number, year first; "" without an answer.
  QString ServerTime();

  // --- the lobby (tform2_lobby.cpp) -------------------------------------------
  bool CreateGame(const QString& game, const QString& creator, bool white, const QString& opponent);
  bool JoinGame(const QString& game, const QString& joiner);
  bool IsMyTurn(const QString& game, const QString& player);
  QStringList ListPlayers(const QString& room);
  std::vector<TOpenGame> ListOpenGames(const QString& player);

  // --- the game between two clients (tform2_game.cpp) -------------------------
  bool SendMove(const QString& game, const QString& sender, const QString& moveText);
  // Sends a move that an earlier try may already have written: previous is
  // the row's move text when the sender's turn began (the opponent's last
  // move, or StartText). The row is written only while it still holds
  // previous on the sender's turn.
  TMoveDelivery DeliverMove(const QString& game, const QString& sender, const QString& moveText,
                            const QString& previous);
  // The last move text of the running game; none when the game is not running.
  std::optional<QString> ReadMove(const QString& game);
  // The player's Stav; none when there is no such player.
  std::optional<QString> GetPlayerState(const QString& name);
  // The two players of the running game; false when it is not running.
  bool GetGamePlayers(const QString& game, QString& creator, QString& opponent);
  bool EndGame(const QString& game, const QString& name, bool white, bool opponentToMove, bool boardDisabled,
               bool draw);
  bool AddResult(bool white, int result, const QString& name);
  // The player's row back to "online" after its game vanished.
  bool SetPlayerBackOnline(const QString& name);
  // A draw offer to the opponent, and taking the offers that opponent made
  // to name in the game since its start (the server's time as one number).
  bool OfferDraw(const QString& game, const QString& sender, const QString& opponent);
  bool TakeDrawOffer(const QString& game, const QString& name, const QString& opponent, const QString& since);

  // --- rooms (tform2_chat.cpp) -------------------------------------------------
  bool SetPlayerRoom(const QString& name, const QString& room);

  // --- the ladder (tform2_ladder.cpp) --------------------------------------------
  // The ladder lines (name and five counters, each followed by a tab), best
  // first; false when there is no account, or no usable ranking order.
  bool LoadLadder(QStringList& lines);
  // 1 + the accounts ranked above the player; -1 without a usable order.
  int GetLadderRank(const QString& name);
  // BilVyher, CerVyher, BilProher, CerProher, Remiz as the server gives
  // them; false when there is no such account.
  bool ReadPlayerCounters(const QString& name, std::array<QString, 5>& counters);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TSqlLink Link;
  std::thread ReconnectThread;

  // Runs work on a thread of its own and waits for it, processing events
  // (user input only once the dialog shows); with slowDialog the dialog
  // shows after AnswerWaitMs. True when the dialog was shown.
  bool WaitFor(const std::function<void()>& work, bool slowDialog);
  TSqlResult Execute(const std::string& sql, const TSqlParams& params);
  void TellRefused(const TSqlResult& result);
  void TellTooLarge(const TSqlResult& result);
  void StartCountdown();
  void ReconnectProcedure();
  void StartReconnectThread();
  void ShowDialog();
  void FitTexts();
  void HideDialog();
  // The player's row back to "online" from the game, unless that game
  // really runs with the player.
  void ReleaseFromGame(const QString& name, const QString& game);
  // The stored password hash of the account, "" when there is none.
  std::string StoredHash(const std::string& name);
  // Reads chat lines page by page from position on: readPage(since) runs
  // the statement of one page (at most ChatPageRows lines from since, in
  // order of time), timeOfLast(since, page) gives the time of a full page's
  // last line ("" without an answer). See tform2_chat.cpp.
  bool FetchChatPages(QStringList& lines, QString& position, const std::function<void(std::int64_t)>& readPage,
                      const std::function<QString(std::int64_t, const TSqlResult&)>& timeOfLast);

  // --- a secure server (tform2_secure_*.cpp) ----------------------------------
  // The key the server gave at login; held only here, "" when logged out.
  // It is also the password of the session's own database account, which
  // the link uses from the login to the logout.
  std::string SessionKey;
  // The game's account of Gateway.dat while a session's account is in use.
  std::optional<TConnectParams> GatewayAccount;
  // The link goes over to the session's account (the next statement
  // connects with it), and back.
  void UseSessionAccount(const std::string& account, const std::string& role);
  void UseGatewayAccount();
  // The count a procedure answered; 0 when it answered none.
  std::int64_t Done() const;
  bool SecureLogin(const QString& name, const QString& password, const QString& room, bool newAccount);
  bool SecureLogout(bool white);
  bool SecureFetchChatLines(QStringList& lines, const QString& name, QString& position, const QString& room);
  bool SecureEndGame(const QString& game, bool white, bool opponentToMove, bool boardDisabled, bool draw);
};

// Whether every statement the link ran since the watch was made came back
// with an answer. A decision on "no row" is taken only when it did.
class TAnswerWatch {
 public:
  explicit TAnswerWatch(const TForm2& link) : Link(link), Start(link.Unanswered) {}
  bool AllAnswered() const { return Link.Unanswered == Start; }

 private:
  const TForm2& Link;
  const std::uint64_t Start;
};

// Text for a bound parameter.
inline std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace quorvine
