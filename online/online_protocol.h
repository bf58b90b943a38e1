// The online protocol: every operation of online play, as one call each,
// for the player logged in through it. Two forms speak it: the open one
// (TOpenProtocol: every client runs the tables' statements itself) and the
// secure one (TSecureProtocol: the server's procedures act for the session
// key). The window, the load tool and the tests drive it alike. No Qt here.
//
// Every call returns what became of it. A reading call answers a TReply: its
// value means something only when Answered(). A writing call answers a
// TOutcome: Done, Refused (the server answered that it did not do it), or
// Unknown (no answer even after the link was made again: whether it
// happened is not known, and the caller tells the player so). Logging in
// may also answer Withheld or NoReferee (see TOutcome).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/sql_channel.h"

namespace quorvine {

// Withheld and NoReferee are Login's alone, for an account of a secure
// server's open days, whose first login sends the password itself: Withheld
// when the connection is neither encrypted nor to this machine (nothing was
// sent), NoReferee when the server cannot check that password. Agreed is
// OfferDraw's alone: the offer met the opponent's standing offer on the
// player's turn, and the game ended drawn with the player's move.
enum class TOutcome { Done, Refused, Unknown, Withheld, NoReferee, Agreed };

// What a look for the opponent's draw offers found.
enum class TDrawOffers {
  None,     // nothing new
  Offered,  // an offer of the opponent's, not shown before
  Agreed,   // both had offered: the game ended drawn with this player's move (a secure server's)
};

template <class T>
struct TReply {
  TSqlStatus Status = TSqlStatus::Skipped;
  T Value{};
  bool Answered() const { return Status == TSqlStatus::Ran; }
};

// How a game ended on this board, for EndGame.
enum class TGameEnd {
  Moved,      // with this player's own move: a mate, a drawn position, a resignation, a draw accepted
  Received,   // with the opponent's move, read from the game row
  Abandoned,  // without a result: a broken game, a refused move, an end that was not counted
};

// What became of a move sent to the game row.
enum class TMoveDelivery {
  Written,   // the row holds it (written now, or by an earlier try whose answer was lost)
  Refused,   // the row is gone, not running, or not the sender's to write
  Rejected,  // the game runs on the sender's turn, but the server takes no such move (its referee)
  Unknown,   // no answer: it may or may not be there
};

// A game's time control: each player's starting time and the time added
// after each of their moves, in seconds. Both 0: a game without a clock.
struct TTimeControl {
  int Seconds = 0;
  int Increment = 0;
  bool None() const { return Seconds == 0 && Increment == 0; }
  bool operator==(const TTimeControl&) const = default;
};

// An open game as the lobby lists it.
struct TOpenGameRow {
  std::string Name;
  std::string Creator;
  bool CreatorWhite = false;
  TTimeControl Clock = {};
};

// A game's clock as the server read it at the moment of its answer.
struct TClockReading {
  TTimeControl Control;
  std::int64_t WhiteLeftMs = 0;
  std::int64_t BlackLeftMs = 0;
  bool WhiteToMove = true;
  bool Running = false;  // the game runs and is not decided yet
  // Whose time ran out: white's (true), black's (false), nobody's.
  std::optional<bool> WhiteOutOfTime;
};

// The two players of a running game; whose turn it is and the last move.
struct TGameTurn {
  std::string Creator;
  std::string Opponent;
  bool CreatorToMove = false;
  std::string LastMove;
  // Whether it is name's turn.
  bool TurnOf(const std::string& name) const;
};

// One chat line as read: who sent it and what.
struct TChatLine {
  std::string Sender;
  std::string Text;
};

// The lines read by one fetch, and the position the next fetch reads from.
struct TChatRead {
  std::vector<TChatLine> Lines;
  std::int64_t Position = 0;
};

// A line of the ladder: the name and BilVyher, CerVyher, BilProher,
// CerProher, Remiz as the server gives them.
struct TLadderRow {
  std::string Name;
  std::array<std::string, 5> Counters;
};

// A session that was opened without the protocol object, as Login keeps
// it: the player, the key (the session key on a secure server, the stored
// hash of the account's password on an open one) and, on a secure server,
// the session's own database account and its role.
struct TSession {
  std::string Name;
  std::string Key;
  std::string Account = {};
  std::string Role = {};
  // The password of Account (AccountPassword of the player's key).
  std::string AccountPassword = {};
};

// The number a field of an answer begins with ("12abc": 12), 0 when none.
std::int64_t LeadingNumber(const std::string& field);

// Names as the server compares them: trailing spaces count for nothing.
bool SameServerName(const std::string& a, const std::string& b);

// The reading statements whose only difference between the two forms is
// their text: each takes one value and answers the tables' own column names
// (the secure procedures answer alike).
struct TReadStatements {
  const char* Variable;       // name: Hodnota, the server variable (row of Promenne)
  const char* GameTurn;       // game: AJmeno, ANaTahu, BJmeno, Tah of the running game
  const char* PlayerState;    // name: Stav
  const char* PlayerRoom;     // name: Kde
  const char* PlayersInRoom;  // room: Jmeno of each player online there
  const char* Counters;       // name: BilVyher, CerVyher, BilProher, CerProher, Remiz
};

class TOnlineProtocol {
 public:
  TOnlineProtocol(TSqlChannel& channel, const TReadStatements& reads) : Channel(channel), Reads(reads) {}
  virtual ~TOnlineProtocol() = default;
  TOnlineProtocol(const TOnlineProtocol&) = delete;
  TOnlineProtocol& operator=(const TOnlineProtocol&) = delete;

  virtual bool Secure() const = 0;
  // The player logged in through this protocol; "" when nobody is.
  const std::string& Player() const { return Name; }
  // Whether the server has ended the session (SqlSessionEnded): the player
  // must log in again.
  bool SessionEnded() const { return Ended; }

  // --- the server's variables (both forms) ---------------------------------------
  // The value of a row of Promenne; none when there is no such row.
  TReply<std::optional<std::string>> Variable(const std::string& name);
  // The server's time as one number, year first.
  TReply<std::int64_t> ServerTime();
  // Whether the server referees the games (the row "Rozhodci" of a secure
  // server says "server"); otherwise the results are the players' word.
  TReply<bool> Refereed();

  // --- accounts and presence -----------------------------------------------------
  // Logs in as name, or registers name when newAccount and the name is
  // free. Refused for a wrong password, an account already online, a taken
  // or refused name; Withheld or NoReferee (TOutcome) for an account of a
  // secure server's open days.
  virtual TOutcome Login(const std::string& name, const std::string& password, const std::string& room,
                         bool newAccount) = 0;
  // Logs out; a running game counts as lost by the player (white: the
  // player's colour in it). Done also when the server had already let the
  // player go.
  virtual TOutcome Logout(bool white) = 0;
  // Forgets the session without a word to the server (its housekeeping
  // ends it): for a program that must end at once.
  virtual void DropSession() = 0;
  // Goes on with a session that was opened elsewhere, as if Login had
  // opened it here, the channel included: the load tool logs thousands of
  // players in ahead of its run, with one key derivation for them all.
  // Nothing is asked of the server; a wrong key gets every later call
  // refused, as it would anybody's.
  virtual void AdoptSession(const TSession& session) = 0;
  virtual TSqlStatus LastSeen() = 0;
  // The clients' share of the housekeeping (nothing on a secure server).
  virtual TSqlStatus KeepHouse() = 0;

  // --- chat and rooms ----------------------------------------------------------------
  // The lines of room and the private lines to and from the player since
  // position (the server's time as one number), page by page (see
  // online_protocol.cpp); Position is where the next read starts.
  TReply<TChatRead> ChatLines(const std::string& room, std::int64_t position);
  // The operator's notices (the room "SYSTEM" to everybody) the same way.
  TReply<TChatRead> Notices(std::int64_t position);
  // One line; addressee "" for the whole room.
  virtual TOutcome PostChat(const std::string& room, const std::string& addressee, const std::string& text) = 0;
  // The answer to "/where(" name: a line from "SYSTEM" to the player.
  virtual TOutcome AnswerWhere(const std::string& name, const std::string& room) = 0;
  // Where a player is; none when there is no such player.
  TReply<std::optional<std::string>> PlayerRoom(const std::string& name);
  virtual TOutcome SetRoom(const std::string& room) = 0;

  // --- the lobby ---------------------------------------------------------------------
  virtual TOutcome CreateGame(const std::string& game, bool white, const std::string& opponent) = 0;
  // The same with a clock (only a secure server keeps one: the open form
  // creates a game without a clock and refuses any other).
  virtual TOutcome CreateTimedGame(const std::string& game, bool white, const std::string& opponent,
                                   const TTimeControl& clock);
  virtual TOutcome JoinGame(const std::string& game) = 0;
  TReply<std::vector<std::string>> PlayersInRoom(const std::string& room);
  virtual TReply<std::vector<TOpenGameRow>> OpenGames() = 0;

  // --- the game ------------------------------------------------------------------------
  // The running game's players, turn and last move; none when it does not run.
  TReply<std::optional<TGameTurn>> GameTurn(const std::string& game);
  // The game's clock now; none for a game without one (every game of the
  // open form). Reading it lets the server end a game lost on time.
  virtual TReply<std::optional<TClockReading>> GameClock(const std::string& game);
  // A player's Stav; none when there is no such player.
  TReply<std::optional<std::string>> PlayerState(const std::string& name);
  // Sends a move that an earlier try may already have written: previous is
  // the row's move text when the player's turn began. The row is written
  // only while it still holds previous on the player's turn.
  TMoveDelivery DeliverMove(const std::string& game, const std::string& move, const std::string& previous);
  // The end of the game on this board. result: 1 the player won, -1 lost, 0
  // drawn (nothing for Abandoned); white: the player's colour. The result
  // is counted once, by whichever board ends the game first; the row stays
  // for the receiver of the deciding move, whose end removes it (an
  // abandoned game's row is only removed).
  virtual TOutcome EndGame(const std::string& game, int result, bool white, TGameEnd end) = 0;
  // The player's row back to "online" after the game.
  virtual TOutcome BackOnline() = 0;
  // A draw offer to the opponent. An offer that meets the opponent's own
  // (made since the game's start, the server's time as one number) agrees
  // the draw: Agreed on the player's turn; otherwise Done, and the draw is
  // made on the opponent's turn (a secure server makes it when the
  // opponent next takes offers; an open one leaves it to the opponent's
  // board, which holds an offer of its own and finds this one).
  virtual TOutcome OfferDraw(const std::string& game, const std::string& opponent, std::int64_t since) = 0;
  // Takes the opponent's offers to the player made since the game's start.
  virtual TReply<TDrawOffers> TakeDrawOffers(const std::string& game, const std::string& opponent,
                                             std::int64_t since) = 0;

  // --- the ladder ----------------------------------------------------------------------------
  // Every account, best first under order (plain arithmetic over the
  // counters, online/ranking_order.h; a secure server sorts by its own).
  virtual TReply<std::vector<TLadderRow>> Ladder(const std::string& order) = 0;
  // 1 + the accounts ranked above name; none without such an account.
  virtual TReply<std::optional<std::int64_t>> Rank(const std::string& name, const std::string& order) = 0;
  TReply<std::optional<std::array<std::string, 5>>> Counters(const std::string& name);

 protected:
  // One page of chat lines from since, at most ChatPageRows of them, and the
  // time of the page's last line when it is full ("" when unknown).
  struct TChatPage {
    std::vector<TChatLine> Lines;
    std::int64_t TimeOfLast = 0;
  };
  virtual TReply<TChatPage> ChatPage(const std::string& room, std::int64_t since) = 0;
  virtual TReply<TChatPage> NoticePage(std::int64_t since) = 0;
  // The turn and the last move's writing, one try: Ran with 1 row changed,
  // or not.
  virtual TSqlResult WriteMove(const std::string& game, const std::string& move, bool creatorMovesNext) = 0;

  // The rows of the answers both forms share, by column name.
  static std::vector<TChatLine> ChatLineRows(const TSqlResult& found);
  static std::vector<TOpenGameRow> OpenGameRows(const TSqlResult& found);
  static std::vector<TLadderRow> LadderRows(const TSqlResult& found);

  TReply<TChatRead> ReadPages(std::int64_t position, const std::function<TReply<TChatPage>(std::int64_t)>& readPage);

  TSqlChannel& Channel;
  const TReadStatements Reads;
  std::string Name;
  bool Ended = false;
};

class TAccountNotes;
// The protocol of a server in its mode ("secure", or open for anything
// else); a secure one logs in through the players' own accounts that notes
// name, when given.
std::unique_ptr<TOnlineProtocol> MakeProtocol(TSqlChannel& channel, bool secure, TAccountNotes* notes = nullptr);
// Whether the server that channel reaches is secure, as a program that does
// not know its mode yet reads it, with statements neither mode refuses: a
// secure server offers its callers the procedure of its variables (they may
// read no table), through which its row "Rezim" is read; an open server has
// no such procedure, and its row (or none: open) is read from its table.
TReply<bool> ReadSecureMode(TSqlChannel& channel);

// Reads a reply's rows: the value from the rows when the statement ran.
template <class T, class F>
TReply<T> ReplyFrom(const TSqlResult& result, F&& read) {
  TReply<T> reply;
  reply.Status = result.Status;
  if (result.Ran()) reply.Value = read(result);
  return reply;
}

}  // namespace quorvine
