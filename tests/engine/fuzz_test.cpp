// Random games under every rule set. After every move and take-back the
// position, key, captured pool and counters must be exactly restored, the key
// must equal a fresh computation, the attack test must agree with a plain
// walk from every piece of the attacking side, the count of legal moves
// with playing each one, and the pieces counted with their squares.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/geometry.h"
#include "tests/engine/board_fixture.h"

namespace quorvine {
namespace {

// Holds everything a take-back must restore: squares, captured pool, side, rights, en passant
// square, clock, key, ply counters, and the ply-0 segment with its scores, which is compared in
// order.
struct Snapshot {
  std::uint8_t Color[64], Piece[64], Pool[2][6];
  std::uint8_t Side, Opp, Rights, Ep, Clock;
  std::uint32_t Key;
  std::int32_t SearchPly, GamePly;
  std::vector<std::pair<int, int>> Segment;  // move bytes and score

  explicit Snapshot(const TCBoard& b)
      : Side(b.SideToMove),
        Opp(b.Opponent),
        Rights(b.CastleRights),
        Ep(b.EpSquare),
        Clock(b.HalfmoveClock),
        Key(b.PositionKey),
        SearchPly(b.SearchPly),
        GamePly(b.GamePly) {
    std::memcpy(Color, b.SquareColor, 64);
    std::memcpy(Piece, b.SquarePiece, 64);
    std::memcpy(Pool, b.CapturedPool, sizeof Pool);
    for (std::uint32_t i = b.ListStart[0]; i < b.ListStart[1]; ++i) {
      const TChessMove m = b.MoveList[i].Move;
      // From, To and Promote each fit in a byte, so shifting by 16 and 8 packs them without
      // overlap.
      Segment.emplace_back(m.From << 16 | m.To << 8 | m.Promote, b.MoveList[i].Score);
    }
  }
  bool operator==(const Snapshot& o) const {
    return !std::memcmp(Color, o.Color, 64) && !std::memcmp(Piece, o.Piece, 64) &&
           !std::memcmp(Pool, o.Pool, sizeof Pool) && Side == o.Side && Opp == o.Opp && Rights == o.Rights &&
           Ep == o.Ep && Clock == o.Clock && Key == o.Key && SearchPly == o.SearchPly && GamePly == o.GamePly &&
           Segment == o.Segment;
  }
};

// The attack test as a walk from each piece of the attacking side.
bool WalkedAttack(const TCBoard& b, int square, std::uint8_t by) {
  for (int s = 0; s < 64; ++s) {
    if (b.SquareColor[s] != by || b.SquarePiece[s] >= NoPiece) continue;
    const std::uint8_t piece = b.SquarePiece[s];
    if (piece == Pawn) {
      // Squares count from a8 = 0, so a white pawn attacks at s - 9 and s - 7 and a black pawn at
      // s + 7 and s + 9. The file tests keep edge pawns from wrapping to the far side. A white
      // pawn on e4 (36) attacks 27 (d5) and 29 (f5).
      const int left = by == White ? s - 9 : s + 7, right = by == White ? s - 7 : s + 9;
      if ((s % 8 != 0 && left == square) || (s % 8 != 7 && right == square)) return true;
      continue;
    }
    const DirectionSet& dirs = PieceDirections[piece];
    for (int i = 0; i < dirs.Count; ++i) {
      // Step gives a negative value off the board. Non-sliders stop after their first step.
      for (int t = Step(s, dirs.Steps[i]); t >= 0; t = Step(t, dirs.Steps[i])) {
        if (t == square) return true;
        if (b.SquarePiece[t] != NoPiece) {
          // Under rule set 4, a slider stopped by a piece on rows 2 to 5 (ranks 6 to 3) also
          // attacks the one square beyond it. A rook on a1 blocked on a4 (row 4) attacks a5, but
          // blocked on a2 (row 6) it does not reach a3.
          if (b.RuleSet == 4 && dirs.Slides && t / 8 >= 2 && t / 8 <= 5 && Step(t, dirs.Steps[i]) == square)
            return true;
          break;
        }
        if (!dirs.Slides) break;
      }
    }
  }
  return false;
}

bool ScannedCheck(const TCBoard& b, std::uint8_t colour) {
  for (int s = 0; s < 64; ++s)
    if (b.SquarePiece[s] == King && b.SquareColor[s] == colour) return WalkedAttack(b, s, colour ^ 1);
  // A colour with no king counts as in check.
  return true;
}

void CheckNode(TCBoard& b) {
  const std::uint32_t key = b.PositionKey;
  b.ComputeKey();
  ASSERT_EQ(b.PositionKey, key) << "key drifted at ply " << b.GamePly;
  for (int sq = 0; sq < 64; ++sq)
    for (std::uint8_t c : {White, Black}) ASSERT_EQ(b.IsAttacked(sq, c), WalkedAttack(b, sq, c)) << sq << ' ' << int(c);
  for (std::uint8_t c : {White, Black}) ASSERT_EQ(b.IsInCheck(c), ScannedCheck(b, c));
  for (std::uint8_t c : {White, Black})
    for (std::uint8_t piece = Pawn; piece <= King; ++piece)
      ASSERT_EQ(b.PieceCount(c, piece), CountSquares(b.PieceSet(c, piece))) << int(c) << ' ' << int(piece);

  const Snapshot before(b);
  int legal = 0;
  // The snapshot is compared after every entry, whether MakeMove accepted it or refused it, so a
  // refusal must leave no trace either.
  for (std::uint32_t i = b.ListStart[0]; i < b.ListStart[1]; ++i) {
    if (b.MakeMove(b.MoveList[i].Move)) {
      ++legal;
      const std::uint32_t played = b.PositionKey;
      b.ComputeKey();
      ASSERT_EQ(b.PositionKey, played) << MoveToText(b.MoveList[i].Move);
      b.UnmakeMove();
    }
    ASSERT_TRUE(Snapshot(b) == before) << "not restored after " << MoveToText(b.MoveList[i].Move);
  }
  // CountLegalMoves must agree with the entries MakeMove accepted, and it must leave the board
  // unchanged.
  ASSERT_EQ(b.CountLegalMoves(), legal) << "at ply " << b.GamePly;
  ASSERT_TRUE(Snapshot(b) == before) << "not restored after counting";
}

// Returns the number of moves played.
int PlayRandomGames(int rules, const char* fen, int games, std::uint32_t seed) {
  std::mt19937 rng(seed);
  int played = 0;
  for (int game = 0; game < games; ++game) {
    // Games alternate the promotion zone rank between 7 and 8.
    auto board = test::BoardAt(fen, rules, game % 2 ? 8 : 7);
    std::vector<Snapshot> history;
    for (int ply = 0; ply < 160; ++ply) {
      CheckNode(*board);
      // An ASSERT failing inside CheckNode returns only from CheckNode, so the game is stopped
      // here.
      if (testing::Test::HasFatalFailure()) return played;
      const auto legal = test::LegalTexts(*board);
      // A random move that is not legal is refused without a trace.
      for (int tries = 0; tries < 4; ++tries) {
        // Random coordinates are skipped when they form a legal text. They are also skipped when
        // promote is 0 and a legal text begins with the same four characters, since promote 0
        // accepts a promotion entry; lower_bound on the four-character prefix finds such a text.
        const int from = rng() % 64, to = rng() % 64, promote = rng() % 6;
        const TChessMove m{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                           static_cast<std::uint8_t>(promote)};
        const std::string prefix = MoveToText({m.From, m.To, 0});
        const auto near = legal.lower_bound(prefix);
        if (legal.count(MoveToText(m)) || (promote == 0 && near != legal.end() && near->compare(0, 4, prefix) == 0))
          continue;
        const Snapshot before(*board);
        EXPECT_FALSE(board->PlayUserMove(from, to, promote)) << MoveToText(m);
        EXPECT_TRUE(Snapshot(*board) == before);
      }
      // The game ends on no legal move, a clock of 100, or a RepetitionCount of 3.
      if (legal.empty() || board->HalfmoveClock >= 100 || board->RepetitionCount() >= 3) break;
      // One time in eight, the last move is taken back, and the board must equal the snapshot
      // taken before that move.
      if (!history.empty() && rng() % 8 == 0) {
        EXPECT_TRUE(board->UndoLastMove());
        EXPECT_TRUE(Snapshot(*board) == history.back()) << "take-back did not restore ply " << board->GamePly;
        history.pop_back();
        continue;
      }
      // The snapshot is pushed before the move, so history.back() is what the next take-back must
      // produce.
      history.emplace_back(*board);
      auto it = legal.begin();
      std::advance(it, rng() % legal.size());
      const auto m = ParseMoveText(*it);
      EXPECT_TRUE(board->PlayUserMove(m->From, m->To, m->Promote)) << *it;
      ++played;
    }
    // The remaining moves are taken back one at a time, each checked, down to the loaded position.
    while (!history.empty()) {
      EXPECT_TRUE(board->UndoLastMove());
      EXPECT_TRUE(Snapshot(*board) == history.back());
      history.pop_back();
    }
  }
  return played;
}

class RandomGames : public testing::TestWithParam<int> {};

TEST_P(RandomGames, RestoreEverythingExactly) {
  const int rules = GetParam();
  int played = PlayRandomGames(rules, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 12, 1000 + rules);
  played +=
      PlayRandomGames(rules, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8, 2000 + rules);
  played += PlayRandomGames(rules, "r3k2r/1P4P1/8/3pP3/8/8/1p4p1/R3K2R w KQkq d6 0 1", 8, 3000 + rules);
  // Positions the rules treat oddly: castling rights without the pieces, two kings.
  played += PlayRandomGames(rules, "4k3/8/8/8/8/8/8/1K6 w KQkq - 0 1", 4, 4000 + rules);
  played += PlayRandomGames(rules, "k3k3/8/8/8/8/8/8/K3K3 w - - 0 1", 4, 5000 + rules);
  // The 36 games together must play more than 2000 moves.
  EXPECT_GT(played, 2000);  // the games are long enough to mean something
}

INSTANTIATE_TEST_SUITE_P(RuleSets, RandomGames, testing::Values(0, 1, 2, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Rules" + std::to_string(info.param); });

}  // namespace
}  // namespace quorvine
