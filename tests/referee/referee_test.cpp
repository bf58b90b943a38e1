// The referee's functions called as the server calls them, against the
// engine: the same moves legal, the same ends of games, and NULL for
// whatever is no legal game or no well-formed argument.
#include <gtest/gtest.h>
#include <sodium.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/perft.h"
#include "rules/online_game.h"
#include "rules/online_move.h"
#include "referee/password_work.h"
#include "rules/password_limits.h"
#include "tests/referee/udf_call.h"

namespace quorvine {
namespace {

using test::OnlineGame;
using test::OnlineText;
using test::TRefereeFunction;
using test::TUdfCall;
using test::TUdfValue;

std::string Added(const std::string& moves, const std::string& move) {
  return moves.empty() ? move : moves + " " + move;
}

// The legal moves of the board's position and their texts.
std::vector<TChessMove> LegalMoves(TCBoard& board) {
  board.GenerateMoves(false);
  std::vector<TChessMove> legal;
  for (std::uint32_t i = board.ListStart[board.SearchPly]; i < board.ListStart[board.SearchPly + 1]; ++i)
    if (board.IsLegal(board.MoveList[i].Move)) legal.push_back(board.MoveList[i].Move);
  return legal;
}

std::string TextOf(const TCBoard& board, TChessMove move) { return OnlineMoveText(move, board.SquarePiece[move.From]); }

class RefereeGames : public ::testing::Test {
 protected:
  TUdfCall Play{TRefereeFunction::Play};
  TUdfCall Outcome{TRefereeFunction::Outcome};

  // Counts the paths of depth plies from the position of moves, which the
  // board holds, through quorvine_play: every legal move of the engine is
  // accepted with its text; where `everyText` is still positive, every
  // other text of two squares is refused.
  std::uint64_t Paths(TCBoard& board, const std::string& moves, int depth, int everyText) {
    if (depth == 0) {
      EXPECT_EQ(Outcome.Call({moves}), "") << moves;
      return 1;
    }
    const std::vector<TChessMove> legal = LegalMoves(board);
    if (everyText > 0) {
      std::set<std::string> texts;
      for (TChessMove move : legal) texts.insert(TextOf(board, move));
      for (int from = 0; from < 64; ++from)
        for (int to = 0; to < 64; ++to) {
          const std::string text = std::to_string(from) + std::to_string(to);
          EXPECT_EQ(Play.Call({moves, text}).has_value(), texts.count(text) == 1) << moves << " + " << text;
        }
    }
    std::uint64_t paths = 0;
    for (TChessMove move : legal) {
      const std::string text = TextOf(board, move);
      const TUdfValue after = Play.Call({moves, text});
      EXPECT_EQ(after, Added(moves, text));
      if (!after || !board.MakeMove(move)) continue;
      paths += Paths(board, *after, depth - 1, everyText - 1);
      board.UnmakeMove();
    }
    return paths;
  }
};

TEST_F(RefereeGames, PerftThroughPlayMatchesTheEngine) {
  auto board = std::make_unique<TCBoard>();
  StartOnlineGame(*board);
  auto counted = std::make_unique<TCBoard>(*board);
  EXPECT_EQ(Paths(*board, "", 3, 2), Perft(*counted, 3));
  EXPECT_EQ(Perft(*counted, 3), 9026u);
}

struct GameCase {
  const char* Name;
  std::vector<std::string> Moves;
  const char* Outcome;
  std::vector<std::string> Accepted;  // moves legal after the game
  std::vector<std::string> Refused;   // moves not
};

class RefereeGameCases : public RefereeGames, public ::testing::WithParamInterface<GameCase> {};

TEST_P(RefereeGameCases, PlayAndOutcomeAgree) {
  const GameCase& c = GetParam();
  std::string moves;
  for (const std::string& move : c.Moves) {
    EXPECT_EQ(Outcome.Call({moves}), "") << moves;
    const TUdfValue after = Play.Call({moves, OnlineText(move)});
    ASSERT_EQ(after, Added(moves, OnlineText(move))) << moves << " + " << move;
    moves = *after;
  }
  EXPECT_EQ(Outcome.Call({moves}), c.Outcome);
  for (const std::string& move : c.Accepted) EXPECT_TRUE(Play.Call({moves, OnlineText(move)})) << move;
  for (const std::string& move : c.Refused) EXPECT_FALSE(Play.Call({moves, OnlineText(move)})) << move;
}

const std::vector<std::string> KnightsOut = {"g1f3", "g8f6", "f3g1", "f6g8"};

INSTANTIATE_TEST_SUITE_P(
    Games, RefereeGameCases,
    ::testing::Values(
        GameCase{"BlackMates", {"f2f3", "e7e5", "g2g4", "d8h4"}, "black-mates", {}, {"e1f2", "a2a3", "h2h3"}},
        GameCase{"WhiteMates",
                 {"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"},
                 "white-mates",
                 {},
                 {"e8f7", "e8e7", "a7a6"}},
        // Found among random games of these rules: after the white queen's
        // last move black is not in check and has no legal move.
        GameCase{"Stalemate",
                 {"a2a4", "b8a6", "g2g4", "b7b5", "a4b5", "c7c5", "a1a7", "c8b7", "a7a6", "d8c7", "h2h4",
                  "h7h5", "a6a4", "b7d5", "g4h5", "a8a3", "g1f3", "c7h2", "a4g4", "h2h5", "h1h5", "d5b3",
                  "h5c5", "d7d5", "f3g5", "b3c2", "d2d3", "c2d3", "c5d5", "a3b3", "d1b3", "e7e5", "d5d3",
                  "f7f6", "b3g8", "h8h4", "g8g7", "h4f4", "g4f4", "f6g5", "c1g5", "f8e7", "g7e5"},
                 "stalemate",
                 {},
                 {"e8f8", "e8d8", "e8f7"}},
        GameCase{"ThirdRepetitionEndsTheGame",
                 [] {
                   std::vector<std::string> moves;
                   for (int i = 0; i < 3; ++i) moves.insert(moves.end(), KnightsOut.begin(), KnightsOut.end());
                   return moves;
                 }(),
                 "repetition",
                 {},
                 {"g1f3", "e2e4"}},
        GameCase{"RepetitionNotYet",
                 {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"},
                 "",
                 {"f6g8", "e7e5"},
                 {}},
        GameCase{"PawnPromotesToAQueen",
                 {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8", "g8f6"},
                 "",
                 {"a8b7", "a8b8", "a8a2"},
                 {"a8b6", "a8c7"}},
        GameCase{"RookJumpsItsPawnOnRank3", {"a2a3", "h7h6"}, "", {"a1a4", "a1a2"}, {"a1a5"}},
        GameCase{"NoJumpOverRank2", {}, "", {"a2a3"}, {"a1a3", "a1a4"}},
        GameCase{"NoEnPassant", {"e2e4", "a7a6", "e4e5", "d7d5"}, "", {"e5e6"}, {"e5d6"}},
        GameCase{"Castling", {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"}, "", {"e1g1"}, {"e1c1"}}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return info.param.Name; });

// 100 plies without a pawn move, a capture or a check, no position
// repeated: the game ends with the hundredth.
TEST_F(RefereeGames, FiftyMovesEndTheGame) {
  auto board = std::make_unique<TCBoard>();
  StartOnlineGame(*board);
  std::set<std::uint32_t> seen = {board->PositionKey};
  std::string moves;
  for (int ply = 1; ply <= 100; ++ply) {
    bool moved = false;
    for (TChessMove move : LegalMoves(*board)) {
      if (board->SquarePiece[move.From] == Pawn || board->SquarePiece[move.To] != NoPiece) continue;
      const std::string text = TextOf(*board, move);
      if (!board->MakeMove(move)) continue;
      if (!board->IsInCheck(board->SideToMove) && seen.insert(board->PositionKey).second) {
        board->SearchPly = 0;
        moves = Added(moves, text);
        moved = true;
        break;
      }
      board->UnmakeMove();
    }
    ASSERT_TRUE(moved) << "no new quiet move at ply " << ply << " after " << moves;
    EXPECT_EQ(Outcome.Call({moves}), ply < 100 ? "" : "fifty-moves") << ply;
  }
  EXPECT_FALSE(Play.Call({moves, LegalMoves(*board).empty() ? "" : TextOf(*board, LegalMoves(*board)[0])}));
}

// Whatever is not a running game of well-formed texts answers NULL.
TEST_F(RefereeGames, MalformedArgumentsAnswerNull) {
  const std::string e4 = OnlineText("e2e4");
  const std::string longest(MaxMovesTextLength + 1, '1');
  const std::vector<std::vector<TUdfValue>> refused = {
      {std::nullopt, e4},
      {"", std::nullopt},
      {"", ""},
      {"", "52 36"},
      {"", "05236"},
      {"", "5236 "},
      {"", "52a6"},
      {"", std::string("52\0"
                       "36",
                       5)},
      {" 5236", "1228"},
      {"5236 ", "1228"},
      {"5236  1228", "6252"},
      {"5236\t1228", "6252"},
      {"9999", e4},
      {"52361228", e4},
      {"5236 5236", e4},
      {"18446744073709551616", e4},
      {longest, e4},
  };
  for (const auto& arguments : refused) EXPECT_FALSE(Play.Call(arguments)) << arguments[0].value_or("NULL");
  for (const TUdfValue& moves : {TUdfValue(), TUdfValue("5236 5236"), TUdfValue(" "), TUdfValue(longest)})
    EXPECT_FALSE(Outcome.Call({moves})) << moves.value_or("NULL");
  EXPECT_EQ(Play.Call({"", e4}), e4);
  EXPECT_EQ(Outcome.Call({""}), "");
}

TEST(RefereePreparation, WrongArgumentCountsAreRefused) {
  for (unsigned count : {0u, 3u}) {
    EXPECT_FALSE(TUdfCall(TRefereeFunction::Play, count).Prepared());
    EXPECT_FALSE(TUdfCall(TRefereeFunction::PasswordOk, count).Prepared());
  }
  const TUdfCall outcome(TRefereeFunction::Outcome, 2);
  EXPECT_FALSE(outcome.Prepared());
  EXPECT_STRNE(outcome.Message(), "");
}

// A hash of password made with the limits given.
std::string HashWithCost(const std::string& password, unsigned long long memoryKiB, unsigned long long passes) {
  char hash[crypto_pwhash_STRBYTES] = {};
  EXPECT_EQ(sodium_init() >= 0, true);
  EXPECT_EQ(crypto_pwhash_str(hash, password.data(), password.size(), passes, memoryKiB * 1024), 0);
  return hash;
}

// A hash as the program makes one, at the lowest cost it accepts.
std::string HashAtLowestCost(const std::string& password) {
  return HashWithCost(password, LeastPasswordMemoryKiB, LeastPasswordPasses);
}

// The stored hash with the first `from` replaced by `to`.
std::string Changed(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(RefereePassword, ChecksTheHashWithinTheBounds) {
  TUdfCall ok(TRefereeFunction::PasswordOk);
  const std::string stored = HashAtLowestCost("secret");
  EXPECT_EQ(ok.Call({stored, "secret"}), "1");
  EXPECT_EQ(ok.Call({stored, "Secret"}), "0");
  EXPECT_EQ(ok.Call({stored, ""}), "0");
  const std::string hashPart = stored.substr(stored.rfind('$') + 1);
  const std::vector<TUdfValue> malformed = {
      std::nullopt,
      "",
      "secret",
      stored.substr(0, stored.size() - 1),
      stored + "A",
      stored + std::string(1, '\0'),
      Changed(stored, "$argon2id$", "$argon2i$"),
      Changed(stored, "m=19456", "m=8"),
      Changed(stored, "m=19456", "m=262145"),
      Changed(stored, "m=19456", "m=99999999999999999999999"),
      Changed(stored, "t=2", "t=1"),
      Changed(stored, "t=2", "t=11"),
      Changed(stored, "t=2", "t=4294967297"),
      Changed(stored, "p=1", "p=2"),
      Changed(stored, hashPart, hashPart + hashPart),
      stored + std::string(200, 'A'),
  };
  for (const TUdfValue& text : malformed) EXPECT_FALSE(ok.Call({text, "secret"})) << text.value_or("NULL");
  EXPECT_FALSE(ok.Call({stored, std::nullopt}));
}

// The ceiling of a check's cost, at it, just over it and far over it. A
// hash under or at the ceiling is checked; one over it is refused (NULL)
// without hashing: the hashes just over it are real ones of the password,
// which a check would find right, and the one far over it would take
// seconds and 256 MiB.
TEST(RefereePassword, ChecksNoHashAboveTheCeiling) {
  struct TCost {
    const char* What;
    unsigned long long MemoryKiB, Passes;
    bool Checked;
  };
  const std::vector<TCost> costs = {
      {"the lowest cost", LeastPasswordMemoryKiB, LeastPasswordPasses, true},
      {"the open form's hashes (libsodium's interactive cost)", crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024,
       crypto_pwhash_OPSLIMIT_INTERACTIVE, true},
      {"at the ceiling", 65536, 2, true},
      {"the ceiling's work in half the memory", 32768, 4, true},
      {"the ceiling's work at the least memory", 19456, 6, true},
      {"1 KiB over the memory", 65537, 2, false},
      {"a pass over the work", 65536, 3, false},
      {"1 KiB over the work", 32769, 4, false},
      {"a pass over the work at the least memory", 19456, 7, false},
      {"the most a new account's key may cost", MostPasswordMemoryKiB, MostPasswordPasses, false},
  };
  TUdfCall ok(TRefereeFunction::PasswordOk);
  const std::string cheap = HashAtLowestCost("secret");
  const std::string cheapLimits = cheap.substr(0, cheap.find("p=1$") + 4);
  for (const TCost& cost : costs) {
    const TPasswordParams params{cost.MemoryKiB, cost.Passes, 0};
    EXPECT_EQ(WithinCheckCeiling(params), cost.Checked) << cost.What;
    const std::string limits =
        "$argon2id$v=19$m=" + std::to_string(cost.MemoryKiB) + ",t=" + std::to_string(cost.Passes) + ",p=1$";
    // Far over the ceiling the hash is the cheap one's with these limits.
    const std::string stored = cost.MemoryKiB * cost.Passes <= 2 * MostCheckedPasswordWork
                                   ? HashWithCost("secret", cost.MemoryKiB, cost.Passes)
                                   : limits + cheap.substr(cheapLimits.size());
    ASSERT_TRUE(stored.starts_with(limits)) << stored;
    if (cost.Checked) {
      EXPECT_EQ(ok.Call({stored, "secret"}), "1") << cost.What;
      EXPECT_EQ(ok.Call({stored, "secrets"}), "0") << cost.What;
    } else {
      EXPECT_EQ(ok.Call({stored, "secret"}), std::nullopt) << cost.What;
      EXPECT_EQ(ok.Call({stored, "secrets"}), std::nullopt) << cost.What;
    }
  }
}

}  // namespace
}  // namespace quorvine
