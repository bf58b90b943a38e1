// Pseudo-legal move generation with ordering scores.
#include <algorithm>

#include "engine/geometry.h"
#include "engine/tcboard.h"

namespace quorvine {
namespace {

constexpr std::int32_t CaptureBase = CaptureScoreBase;
constexpr std::int32_t PromotionScore = CaptureScoreBase + 40;

// The squares 0 .. last, and first .. 63 (none when the bound is off the board).
constexpr std::uint64_t SquaresUpTo(int last) {
  return last < 0 ? 0 : last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << last) - 1;
}
constexpr std::uint64_t SquaresFrom(int first) {
  return first <= 0 ? ~std::uint64_t{0} : first > 63 ? 0 : ~((std::uint64_t{1} << first) - 1);
}

// Knight and king moves are generated in rising square order, which is the
// order of their directions.
constexpr bool TargetsRise() {
  for (int s = 0; s < 64; ++s) {
    for (int i = 1; i < KnightTargets[s].Count; ++i)
      if (KnightTargets[s].Squares[i - 1] >= KnightTargets[s].Squares[i]) return false;
    int last = -1;
    for (const Ray& ray : Rays[s]) {
      if (!ray.Count) continue;
      if (ray.Squares[0] <= last) return false;
      last = ray.Squares[0];
    }
  }
  return true;
}
static_assert(TargetsRise());

}  // namespace

// How moves are scored and promote: a move of a piece onto one of its
// promotion squares promotes, the piece code plus the promotion code making
// a queen, which is a pawn's queen in rule sets 2 and 4 and rule set 1's
// piece-up promotion alike. Each entry is made whole and stored at once.
struct TCBoard::TMoveRules {
  std::uint64_t Promotions[NoPiece];

  void Add(TScoredMove*& out, int from, int to, std::uint8_t piece, std::int32_t score) const {
    TScoredMove entry;
    entry.Move = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0};
    entry.Score = score;
    if ((Promotions[piece] >> to) & 1) {
      entry.Move.Promote = static_cast<std::uint8_t>(Queen - piece);
      entry.Score = PromotionScore;
    }
    *out++ = entry;
  }
  void AddQuiet(TScoredMove*& out, int from, int to, std::uint8_t piece) const {
    Add(out, from, to, piece, QuietMoveScore);
  }
  void AddCapture(TScoredMove*& out, int from, int to, std::uint8_t piece, std::uint8_t victim) const {
    Add(out, from, to, piece, CaptureBase + 10 * victim - piece);
  }
  // To may hold a piece of either side (castling, checked by MakeMove).
  void AddAny(TScoredMove*& out, int from, int to, std::uint8_t piece, const std::uint8_t* pieces) const {
    if (pieces[to] != NoPiece)
      AddCapture(out, from, to, piece, pieces[to]);
    else
      AddQuiet(out, from, to, piece);
  }
  static void AddDrop(TScoredMove*& out, int s, std::uint8_t piece) {
    TScoredMove entry;
    entry.Move = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s), piece};
    entry.Score = CaptureBase + 10 * piece;
    *out++ = entry;
  }
};

TScoredMove* TCBoard::SegmentRoom() {
  const std::uint64_t pieces = SideToMove <= Black ? ColorBits[SideToMove] : 0;
  const std::size_t room =
      ListStart[SearchPly] + std::max(CountSquares(pieces), MaxPiecesPerSide) * MaxMovesPerPiece + 2;
  if (MoveList.size() < room) MoveList.resize(room);
  return MoveList.data() + ListStart[SearchPly];
}

void TCBoard::GenerateMoves(bool capturesOnly) {
  if (SearchPly < 0 || SearchPly >= MaxPlies) return;
  TMoveRules rules{};
  if (RuleSet == 1) {
    const std::uint64_t zone =
        SideToMove == White ? SquaresUpTo((9 - PromotionZoneRank) * 8 - 1) : SquaresFrom((PromotionZoneRank - 1) * 8);
    for (std::uint8_t piece = Pawn; piece < King; ++piece) rules.Promotions[piece] = zone;
  } else if (RuleSet == 2 || RuleSet == 4) {
    rules.Promotions[Pawn] = SideToMove == White ? SquaresUpTo(7) : SquaresFrom(56);
  }
  TScoredMove* const begin = SegmentRoom();
  TScoredMove* const end = capturesOnly ? GenerateSide<true>(rules, begin) : GenerateSide<false>(rules, begin);
  ListStart[SearchPly + 1] = ListStart[SearchPly] + static_cast<std::uint32_t>(end - begin);
}

// The side's pieces in square order, then castling.
template <bool CapturesOnly>
TScoredMove* TCBoard::GenerateSide(const TMoveRules& rules, TScoredMove* out) const {
  for (std::uint64_t bits = SideToMove <= Black ? ColorBits[SideToMove] : 0; bits; bits &= bits - 1) {
    const int s = std::countr_zero(bits);
    if (SquarePiece[s] == Pawn)
      out = GeneratePawnMoves<CapturesOnly>(s, rules, out);
    else
      out = GeneratePieceMoves<CapturesOnly>(s, rules, out);
  }
  if (!CapturesOnly) out = GenerateCastling(rules, out);
  return out;
}

// Castling candidates need the side's king on its square: flags that do not
// fit the board (a loaded position) must not turn another piece's step of two
// squares into a move, nor list a rook's move twice.
TScoredMove* TCBoard::GenerateCastling(const TMoveRules& rules, TScoredMove* out) const {
  const auto kingOn = [this](int s) { return SquarePiece[s] == King && SquareColor[s] == SideToMove; };
  if (SideToMove == White && kingOn(60)) {
    if (CastleRights & WhiteShort) rules.AddAny(out, 60, 62, King, SquarePiece);
    if (CastleRights & WhiteLong) rules.AddAny(out, 60, 58, King, SquarePiece);
  } else if (SideToMove == Black && kingOn(4)) {
    if (CastleRights & BlackShort) rules.AddAny(out, 4, 6, King, SquarePiece);
    if (CastleRights & BlackLong) rules.AddAny(out, 4, 2, King, SquarePiece);
  }
  return out;
}

// Exchanges (rule set 0), the captures to the left and to the right, then
// the pushes; with captures only, the pushes that reach the last rank.
template <bool CapturesOnly>
TScoredMove* TCBoard::GeneratePawnMoves(int s, const TMoveRules& rules, TScoredMove* out) const {
  const std::uint8_t side = SideToMove, opponent = Opponent;
  const std::uint64_t occupied = Occupied, enemy = ColorBits[opponent];
  const auto empty = [occupied](int t) { return t >= 0 && t < 64 && !((occupied >> t) & 1); };
  // Rule set 2 lets a pawn step two squares over anything but a pawn.
  const auto notPawn = [this](int t) { return t >= 0 && t < 64 && SquarePiece[t] != Pawn; };

  if (RuleSet == 0 && !CapturesOnly) {
    for (std::uint8_t j = Knight; j <= Queen; ++j)
      if (CapturedPool[opponent][j] != 0) TMoveRules::AddDrop(out, s, j);
  }

  const int column = s % 8, row = s / 8;
  const int dir = side == White ? -8 : 8;  // one step forward
  const int leftCapture = side == White ? s - 9 : s + 7;
  const int rightCapture = side == White ? s - 7 : s + 9;
  if (column != 0 && leftCapture >= 0 && leftCapture < 64 && ((enemy >> leftCapture) & 1))
    rules.AddCapture(out, s, leftCapture, Pawn, SquarePiece[leftCapture]);
  if (column != 7 && rightCapture >= 0 && rightCapture < 64 && ((enemy >> rightCapture) & 1))
    rules.AddCapture(out, s, rightCapture, Pawn, SquarePiece[rightCapture]);

  const int one = s + dir, two = s + 2 * dir;
  if (!CapturesOnly) {
    const int startRow = side == White ? 6 : 1;
    if (empty(one)) rules.AddQuiet(out, s, one, Pawn);
    if (RuleSet == 2) {
      if (notPawn(one) && empty(two)) rules.AddQuiet(out, s, two, Pawn);
    } else if (row == startRow && empty(one) && empty(two)) {
      rules.AddQuiet(out, s, two, Pawn);
    }
    return out;
  }
  const int lastButOne = side == White ? 1 : 6;
  const int lastButTwo = side == White ? 2 : 5;
  if (row == lastButOne && empty(one)) rules.AddQuiet(out, s, one, Pawn);
  if (RuleSet == 2 && row == lastButTwo && notPawn(one) && empty(two)) rules.AddQuiet(out, s, two, Pawn);
  return out;
}

// Knight and king targets, listed in rising square order (their order of
// directions), then the lines of the sliders, each nearest square first:
// the squares before the first piece met, that piece when it is the
// opponent's, and in rule set 4 the square beyond a piece on rows 2..5 when
// it is empty or the opponent's.
template <bool CapturesOnly>
TScoredMove* TCBoard::GeneratePieceMoves(int s, const TMoveRules& rules, TScoredMove* out) const {
  const std::uint8_t piece = SquarePiece[s];
  const std::uint64_t occupied = Occupied, enemy = ColorBits[Opponent];
  if (piece == Knight || piece == King) {
    const std::uint64_t targets = piece == Knight ? KnightTargets[s].Mask : KingNeighbours[s];
    for (std::uint64_t bits = targets & (CapturesOnly ? enemy : ~occupied | enemy); bits; bits &= bits - 1) {
      const int t = std::countr_zero(bits);
      if ((occupied >> t) & 1)
        rules.AddCapture(out, s, t, piece, SquarePiece[t]);
      else
        rules.AddQuiet(out, s, t, piece);
    }
    return out;
  }
  const bool jumps = RuleSet == 4;
  const auto slide = [&](int i) {
    const Ray& ray = Rays[s][i];
    const std::uint64_t blockers = ray.Mask & occupied;
    if (!blockers) {
      if (!CapturesOnly)
        for (int k = 0; k < ray.Count; ++k) rules.AddQuiet(out, s, ray.Squares[k], piece);
      return;
    }
    const int t = NearestOnLine(blockers, i);
    if (!CapturesOnly)
      for (int k = 0; ray.Squares[k] != t; ++k) rules.AddQuiet(out, s, ray.Squares[k], piece);
    if ((enemy >> t) & 1) rules.AddCapture(out, s, t, piece, SquarePiece[t]);
    if (jumps && IsJumpRow(t) && Rays[t][i].Count) {
      const int u = Rays[t][i].Squares[0];
      if (!((occupied >> u) & 1))
        rules.AddQuiet(out, s, u, piece);
      else if ((enemy >> u) & 1)
        rules.AddCapture(out, s, u, piece, SquarePiece[u]);
    }
  };
  if (piece == Bishop) {
    for (int i : DiagonalIndexes) slide(i);
  } else if (piece == Rook) {
    for (int i : StraightIndexes) slide(i);
  } else {
    for (int i = 0; i < 8; ++i) slide(i);
  }
  return out;
}

}  // namespace quorvine
