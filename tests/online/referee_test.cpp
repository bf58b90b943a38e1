// The server as the referee of online games. With the rules functions of its
// plugin it refuses moves that are not legal and counts every result itself,
// with the move that ends the game: players' claims count nothing. Without
// them (or with the row "Rozhodci" saying "hraci") it only keeps the moves
// and the results are the players' word. Every player calls through the
// connection of their own session's account, as the program does; the
// sequences are checked on the program's own board first, so a test that
// fails names the server, not the sequence.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>

#include "engine/tcboard.h"
#include "online/move_code.h"
#include "online/secure_statements.h"
#include "tests/online/secure_players.h"

namespace quorvine::testing {
namespace {

int Square(std::string_view name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

// How the program's board sees the game after a move.
std::string Ending(TCBoard& board) {
  if (!board.HasLegalMove()) return board.IsInCheck(board.SideToMove) ? "mate" : "stalemate";
  if (board.RepetitionCount() >= 3) return "repetition";
  if (board.HalfmoveClock >= 100) return "fifty-moves";
  return "";
}

std::unique_ptr<TCBoard> NewBoard() {
  auto board = std::make_unique<TCBoard>();
  board->RuleSet = 4;
  board->NewGame();
  board->SearchPly = 0;
  board->GenerateMoves(false);
  return board;
}

// Plays a legal move on the board and answers its online text.
std::string Play(TCBoard& board, TChessMove move) {
  const std::string text = OnlineMoveText(move, board.SquarePiece[move.From]);
  EXPECT_TRUE(OnlineMoveIsSendable(board, move)) << text;
  EXPECT_TRUE(board.MakeMove(move)) << text;
  board.SearchPly = 0;
  board.GenerateMoves(false);
  return text;
}

// A game given in coordinates ("f2f3 e7e5 ..."): the online texts of its
// moves, played on the program's board, which must end it as `ending` with
// the last move and not before.
std::vector<std::string> KnownGame(std::string_view coordinates, const std::string& ending) {
  auto board = NewBoard();
  std::vector<std::string> texts;
  for (std::size_t at = 0; at + 4 <= coordinates.size(); at += 5) {
    EXPECT_EQ(Ending(*board), "") << "ended before move " << texts.size() + 1;
    const TChessMove move{static_cast<std::uint8_t>(Square(coordinates.substr(at, 2))),
                          static_cast<std::uint8_t>(Square(coordinates.substr(at + 2, 2))), 0};
    EXPECT_TRUE(board->IsLegal(move)) << coordinates.substr(at, 4);
    texts.push_back(Play(*board, move));
  }
  EXPECT_EQ(Ending(*board), ending);
  return texts;
}

// A hundred plies of pieces only: no pawn moves, no capture, no check (a
// check may leave only captures and pawn moves), no position seen before;
// the first such move of each position in the board's order (white's knight
// tours the board while black's rook steps between a8 and b8). It ends by
// the fifty-move rule (the halfmove clock at 100), without a repetition.
std::vector<std::string> FiftyMoves() {
  auto board = NewBoard();
  std::vector<std::string> texts;
  while (texts.size() < 100) {
    const std::size_t before = texts.size();
    for (std::uint32_t i = board->ListStart[0]; i < board->ListStart[1] && texts.size() == before; ++i) {
      const TChessMove move = board->MoveList[i].Move;
      if (board->SquarePiece[move.From] == Pawn || board->SquarePiece[move.To] != NoPiece || !board->IsLegal(move))
        continue;
      board->MakeMove(move);
      const bool fresh = board->RepetitionCount() == 0 && !board->IsInCheck(board->SideToMove);
      board->UnmakeMove();
      if (fresh && OnlineMoveIsSendable(*board, move)) texts.push_back(Play(*board, move));
    }
    if (texts.size() == before) {
      ADD_FAILURE() << "no fresh quiet move after " << before << " plies";
      break;
    }
  }
  EXPECT_EQ(Ending(*board), "fifty-moves");
  return texts;
}

class RefereeTest : public SecurePlayersTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SecurePlayersTest::SetUp());
    if (IsSkipped()) return;
    if (!RulesOnServer()) GTEST_SKIP() << "the server has no rules functions";
    Referee(true);
  }

  // Alice (white) creates the game, Bob joins it.
  void Begin(const std::string& game, TPlayer& white, TPlayer& black, const std::string& blackName) {
    ASSERT_EQ(Done(white.Call(sql::secure::CreateGame, {white.Key, game, One, blackName, Id()})), 1);
    ASSERT_EQ(Done(black.Call(sql::secure::JoinGame, {black.Key, game, Id()})), 1);
  }
  // The moves in turn from white, each accepted.
  void PlayMoves(const std::string& game, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      TPlayer& mover = i % 2 == 0 ? Alice : Bob;
      ASSERT_EQ(Done(mover.Call(sql::secure::SendMove, {mover.Key, game, texts[i], Id()})), 1)
          << "move " << i + 1 << ": " << texts[i];
    }
  }
  std::string Moves(const std::string& game) {
    const TSqlResult kept = Db->Run("SELECT COALESCE(Tahy, '-') FROM Partie WHERE JmenoHry = ?", {game});
    return kept.Rows.empty() ? "gone" : kept.Rows[0][0];
  }
};

const std::vector<std::string> NoResults{"0", "0", "0", "0", "0"};

struct TRefereeAttempt {
  const char* What;
  TPlayer* Caller;
  std::string Sql;
  TSqlParams Params;
};

// After 1.e4 of "g1": moves that are no legal move there, moves out of
// turn and claims of a result the position does not have are refused, and
// nothing changes.
TEST_F(RefereeTest, IllegalMovesOutOfTurnAndFalseClaimsAreRefused) {
  ASSERT_EQ(Moves("g1"), "5236");
  const std::vector<TRefereeAttempt> attempts = {
      {"black moving a white pawn", &Bob, sql::secure::SendMove, {Bob.Key, "g1", "5335", Id()}},
      {"a pawn three squares", &Bob, sql::secure::SendMove, {Bob.Key, "g1", "1236", Id()}},
      {"a bishop along a file", &Bob, sql::secure::SendMove, {Bob.Key, "g1", "218", Id()}},
      {"no move at all", &Bob, sql::secure::SendMove, {Bob.Key, "g1", "99999", Id()}},
      {"a text that is no move text", &Bob, sql::secure::SendMove, {Bob.Key, "g1", "e7e5", Id()}},
      {"a move text with a space", &Bob, sql::secure::SendMove, {Bob.Key, "g1", "12 28", Id()}},
      {"white out of turn", &Alice, sql::secure::SendMove, {Alice.Key, "g1", "5135", Id()}},
      {"a mate claimed after 1.e4", &Alice, sql::secure::EndGame, {Alice.Key, "g1", One, One, Zero, Id()}},
      {"a draw claimed after 1.e4", &Alice, sql::secure::EndGame, {Alice.Key, "g1", Zero, One, Zero, Id()}},
      {"the opponent's claim", &Bob, sql::secure::EndGame, {Bob.Key, "g1", One, Zero, Zero, Id()}},
  };
  const std::string before = Snapshot();
  for (const TRefereeAttempt& attempt : attempts) {
    EXPECT_EQ(Done(attempt.Caller->Call(attempt.Sql, attempt.Params)), 0) << attempt.What;
  }
  EXPECT_EQ(Snapshot(), before);
  // The game goes on: Bob's legal answer is kept.
  EXPECT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "1228", Id()})), 1);
  EXPECT_EQ(Moves("g1"), "5236 1228");
  EXPECT_EQ(Counters("alice"), NoResults);
  EXPECT_EQ(Counters("bob"), NoResults);
}

// Two accounts of one player, on one host, play each other and claim wins
// after a move: no claim counts.
TEST_F(RefereeTest, APuppetPairPumpsNoWins) {
  TPlayer puppet = Enter("mallory2", "mallory-pw");
  for (const std::string game : {"p1", "p2", "p3"}) {
    ASSERT_EQ(Done(Mallory.Call(sql::secure::CreateGame, {Mallory.Key, game, One, "mallory2", Id()})), 1);
    ASSERT_EQ(Done(puppet.Call(sql::secure::JoinGame, {puppet.Key, game, Id()})), 1);
    ASSERT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Mallory.Key, game, "5236", Id()})), 1);
    EXPECT_EQ(Done(Mallory.Call(sql::secure::EndGame, {Mallory.Key, game, One, One, Zero, Id()})), 0) << game;
    EXPECT_EQ(Done(puppet.Call(sql::secure::EndGame, {puppet.Key, game, Zero, Zero, One, Id()})), 1) << game;
    ASSERT_EQ(Done(Mallory.Call(sql::secure::BackOnline, {Mallory.Key, Id()})), 1);
    ASSERT_EQ(Done(puppet.Call(sql::secure::BackOnline, {puppet.Key, Id()})), 1);
  }
  EXPECT_EQ(Counters("mallory"), NoResults);
  EXPECT_EQ(Counters("mallory2"), NoResults);
}

struct TEndingCase {
  const char* What;
  std::vector<std::string> Texts;
  std::vector<std::string> White, Black;  // counters after the game
};

// Honest games to their end: the server counts each with its last move,
// once, whatever the players claim afterwards and however often the last
// move is sent again with its request id.
TEST_F(RefereeTest, RealEndingsAreCountedOnceByTheServer) {
  const std::vector<std::string> won{"1", "0", "0", "0", "0"}, lost{"0", "0", "0", "1", "0"};
  const std::vector<std::string> drawn{"0", "0", "0", "0", "1"};
  const std::vector<TEndingCase> cases = {
      // Fool's mate: black mates.
      {"mate", KnownGame("f2f3 e7e5 g2g4 d8h4", "mate"), {"0", "0", "1", "0", "0"}, {"0", "1", "0", "0", "0"}},
      // White's king stalemated on h1 (the jumps of these rules free the
      // king of the classic short stalemates; this one came from random
      // games on the program's board).
      {"stalemate",
       KnownGame("g1h3 g8f6 h1g1 d7d6 b1a3 c8h3 c2c3 h3g2 g1g2 f6d7 g2g7 f8g7 b2b3 g7c3 d2c3 h7h6 c1h6 h8h6 d1d6 "
                 "a7a5 d6d7 d8d7 h2h3 h6h3 f1h3 d7h3 a1c1 h3c3 e1f1 c3c1 f1g2 c1a3 e2e4 a3b3 e4e5 b3a2 g2h1 a2f2 "
                 "e5e6 f7e6",
                 "stalemate"),
       drawn, drawn},
      // The knights out and back three times: the start a fourth time.
      {"repetition", KnownGame("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "repetition"), drawn,
       drawn},
      {"fifty moves", FiftyMoves(), drawn, drawn},
  };
  // "g1" ends first, so that both players are free.
  ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "Vzdat", Id()})), 1);
  for (const TEndingCase& ending : cases) {
    SCOPED_TRACE(ending.What);
    Db->Run("UPDATE Players SET BilVyher=0, CerVyher=0, BilProher=0, CerProher=0, Remiz=0");
    const std::string game = "e" + std::to_string(&ending - cases.data());
    ASSERT_NO_FATAL_FAILURE(Begin(game, Alice, Bob, "bob"));
    const std::vector<std::string> early(ending.Texts.begin(), ending.Texts.end() - 1);
    ASSERT_NO_FATAL_FAILURE(PlayMoves(game, early));
    EXPECT_EQ(Counters("alice"), NoResults);
    TPlayer& mover = ending.Texts.size() % 2 == 1 ? Alice : Bob;
    TPlayer& receiver = &mover == &Alice ? Bob : Alice;
    const std::string last = Id();
    ASSERT_EQ(Done(mover.Call(sql::secure::SendMove, {mover.Key, game, ending.Texts.back(), last})), 1);
    EXPECT_EQ(Counters("alice"), ending.White);
    EXPECT_EQ(Counters("bob"), ending.Black);
    // The move again, claims of a win by either side, a move after the end:
    // the count stands.
    EXPECT_EQ(Done(mover.Call(sql::secure::SendMove, {mover.Key, game, ending.Texts.back(), last})), 1);
    EXPECT_EQ(Done(mover.Call(sql::secure::EndGame, {mover.Key, game, One, One, Zero, Id()})), 1);
    EXPECT_EQ(Done(receiver.Call(sql::secure::SendMove, {receiver.Key, game, "5236", Id()})), 0);
    EXPECT_EQ(Done(receiver.Call(sql::secure::EndGame, {receiver.Key, game, One, One, Zero, Id()})), 1);
    EXPECT_EQ(Counters("alice"), ending.White);
    EXPECT_EQ(Counters("bob"), ending.Black);
    EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players WHERE Stav = 'hraje'"), 0);
    // The receiver's board removes the game.
    EXPECT_EQ(Done(receiver.Call(sql::secure::EndGame, {receiver.Key, game, Zero, One, One, Id()})), 1);
  }
}

// A resignation and a taken draw offer count at once, with the move that
// says so; the claim after them counts nothing more.
TEST_F(RefereeTest, ResignationsAndAgreedDrawsCountWithTheirMove) {
  ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "Vzdat", Id()})), 1);
  EXPECT_EQ(Counters("alice"), (std::vector<std::string>{"1", "0", "0", "0", "0"}));
  EXPECT_EQ(Counters("bob"), (std::vector<std::string>{"0", "0", "0", "1", "0"}));
  EXPECT_EQ(Done(Bob.Call(sql::secure::EndGame, {Bob.Key, "g1", One, Zero, Zero, Id()})), 1);
  EXPECT_EQ(Counters("bob"), (std::vector<std::string>{"0", "0", "0", "1", "0"}));

  ASSERT_NO_FATAL_FAILURE(Begin("d1", Alice, Bob, "bob"));
  ASSERT_NO_FATAL_FAILURE(PlayMoves("d1", {"5236"}));
  ASSERT_EQ(Done(Alice.Call(sql::secure::OfferDraw, {Alice.Key, "d1", Id()})), 1);
  ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "d1", "Remiza", Id()})), 1);
  EXPECT_EQ(Done(Bob.Call(sql::secure::EndGame, {Bob.Key, "d1", Zero, Zero, Zero, Id()})), 1);
  EXPECT_EQ(Counters("alice"), (std::vector<std::string>{"1", "0", "0", "0", "1"}));
  EXPECT_EQ(Counters("bob"), (std::vector<std::string>{"0", "0", "0", "1", "1"}));
}

// The cost of a refereed move against an unrefereed one: the same hundred
// quiet plies sent again and again through q_send_move, both ways. Not run by
// ctest; run by hand with --gtest_also_run_disabled_tests
// --gtest_filter='*CostOfAMove*' --secure (the figures are in DESIGN.md).
TEST_F(RefereeTest, DISABLED_CostOfAMove) {
  const std::vector<std::string> texts = FiftyMoves();
  const std::vector<std::string> quiet(texts.begin(), texts.end() - 1);
  ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "Vzdat", Id()})), 1);
  for (const bool refereed : {false, true, false, true}) {
    Referee(refereed);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 5; ++round) {
      const std::string game = "c" + std::to_string(round);
      ASSERT_NO_FATAL_FAILURE(Begin(game, Alice, Bob, "bob"));
      ASSERT_NO_FATAL_FAILURE(PlayMoves(game, quiet));
      ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, game, "Vzdat", Id()})), 1);
      ASSERT_EQ(Done(Bob.Call(sql::secure::EndGame, {Bob.Key, game, One, Zero, Zero, Id()})), 1);
      ASSERT_EQ(Done(Alice.Call(sql::secure::EndGame, {Alice.Key, game, Zero, One, One, Id()})), 1);
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    std::printf("%s: %.3f ms a move (%zu moves)\n", refereed ? "refereed" : "unrefereed",
                spent.count() / (5.0 * static_cast<double>(quiet.size())), 5 * quiet.size());
  }
}

// Without a referee ("hraci": a server without the plugin, or the row set so
// on one that has it) the procedures never name the rules functions: the
// moves are kept, turns still hold, and the claims are the players' word.
class UnrefereedTest : public SecurePlayersTest {};

TEST_F(UnrefereedTest, MovesAreKeptAndClaimsAreThePlayersWord) {
  EXPECT_EQ(Done(Alice.Call(sql::secure::SendMove, {Alice.Key, "g1", "5135", Id()})), 0);  // out of turn
  ASSERT_EQ(Done(Bob.Call(sql::secure::SendMove, {Bob.Key, "g1", "1228", Id()})), 1);
  EXPECT_EQ(Db->Run("SELECT Tahy FROM Partie WHERE JmenoHry = 'g1'").Rows.at(0).at(0), "5236 1228");
  // A text that is no move: from then on the moves are not known.
  ASSERT_EQ(Done(Alice.Call(sql::secure::SendMove, {Alice.Key, "g1", "x y", Id()})), 1);
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Partie WHERE JmenoHry = 'g1' AND Tahy IS NULL"), 1);
  ASSERT_EQ(Done(Alice.Call(sql::secure::EndGame, {Alice.Key, "g1", One, One, Zero, Id()})), 1);
  EXPECT_EQ(Counters("alice"), (std::vector<std::string>{"1", "0", "0", "0", "0"}));
}

}  // namespace
}  // namespace quorvine::testing
