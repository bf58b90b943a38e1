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

// Appends scored moves to a segment. A move of a piece onto one of its
// promotion squares promotes: the piece code plus the promotion code makes a
// queen, which is a pawn's queen in rule sets 2 and 4 and rule set 1's
// piece-up promotion alike.
struct TCBoard::TMoveWriter {
  const std::uint8_t* Pieces;
  TScoredMove* Out;
  std::uint64_t Promotions[NoPiece];

  void Add(int from, int to, std::uint8_t piece) {
    const std::uint8_t victim = Pieces[to];
    if (victim != NoPiece)
      AddCapture(from, to, piece, victim);
    else
      AddQuiet(from, to, piece);
  }
  void AddQuiet(int from, int to, std::uint8_t piece) {
    TScoredMove& entry = *Out++;
    entry.Move = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0};
    entry.Score = QuietMoveScore;
    Promote(entry, to, piece);
  }
  void AddCapture(int from, int to, std::uint8_t piece, std::uint8_t victim) {
    TScoredMove& entry = *Out++;
    entry.Move = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0};
    entry.Score = CaptureBase + 10 * victim - piece;
    Promote(entry, to, piece);
  }
  void Promote(TScoredMove& entry, int to, std::uint8_t piece) const {
    if ((Promotions[piece] >> to) & 1) {
      entry.Move.Promote = static_cast<std::uint8_t>(Queen - piece);
      entry.Score = PromotionScore;
    }
  }
  void AddDrop(int s, std::uint8_t piece) {
    TScoredMove& entry = *Out++;
    entry.Move = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s), piece};
    entry.Score = CaptureBase + 10 * piece;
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
  TMoveWriter writer{SquarePiece, SegmentRoom(), {}};
  TScoredMove* const begin = writer.Out;
  if (RuleSet == 1) {
    const std::uint64_t zone =
        SideToMove == White ? SquaresUpTo((9 - PromotionZoneRank) * 8 - 1) : SquaresFrom((PromotionZoneRank - 1) * 8);
    for (std::uint8_t piece = Pawn; piece < King; ++piece) writer.Promotions[piece] = zone;
  } else if (RuleSet == 2 || RuleSet == 4) {
    writer.Promotions[Pawn] = SideToMove == White ? SquaresUpTo(7) : SquaresFrom(56);
  }
  // The side's pieces in square order.
  for (std::uint64_t bits = SideToMove <= Black ? ColorBits[SideToMove] : 0; bits; bits &= bits - 1) {
    const int s = std::countr_zero(bits);
    if (SquarePiece[s] == Pawn)
      GeneratePawnMoves(s, capturesOnly, writer);
    else
      GeneratePieceMoves(s, capturesOnly, writer);
  }
  if (!capturesOnly) GenerateCastling(writer);
  ListStart[SearchPly + 1] = ListStart[SearchPly] + static_cast<std::uint32_t>(writer.Out - begin);
}

// Castling candidates need the side's king on its square: flags that do not
// fit the board (a loaded position) must not turn another piece's step of two
// squares into a move, nor list a rook's move twice.
void TCBoard::GenerateCastling(TMoveWriter& writer) const {
  const auto kingOn = [this](int s) { return SquarePiece[s] == King && SquareColor[s] == SideToMove; };
  if (SideToMove == White && kingOn(60)) {
    if (CastleRights & WhiteShort) writer.Add(60, 62, King);
    if (CastleRights & WhiteLong) writer.Add(60, 58, King);
  } else if (SideToMove == Black && kingOn(4)) {
    if (CastleRights & BlackShort) writer.Add(4, 6, King);
    if (CastleRights & BlackLong) writer.Add(4, 2, King);
  }
}

void TCBoard::GeneratePawnMoves(int s, bool capturesOnly, TMoveWriter& writer) const {
  auto empty = [this](int t) { return t >= 0 && t < 64 && SquarePiece[t] == NoPiece; };
  auto holds = [this](int t, std::uint8_t colour) { return t >= 0 && t < 64 && SquareColor[t] == colour; };
  // Rule set 2 lets a pawn step two squares over anything but a pawn.
  auto notPawn = [this](int t) { return t >= 0 && t < 64 && SquarePiece[t] != Pawn; };

  if (RuleSet == 0 && !capturesOnly) {
    for (std::uint8_t j = Knight; j <= Queen; ++j)
      if (CapturedPool[Opponent][j] != 0) writer.AddDrop(s, j);
  }

  const int column = s % 8, row = s / 8;
  const int dir = SideToMove == White ? -8 : 8;  // one step forward
  const int leftCapture = SideToMove == White ? s - 9 : s + 7;
  const int rightCapture = SideToMove == White ? s - 7 : s + 9;
  if (column != 0 && holds(leftCapture, Opponent)) writer.Add(s, leftCapture, Pawn);
  if (column != 7 && holds(rightCapture, Opponent)) writer.Add(s, rightCapture, Pawn);

  const int one = s + dir, two = s + 2 * dir;
  const int startRow = SideToMove == White ? 6 : 1;
  if (!capturesOnly) {
    if (empty(one)) writer.Add(s, one, Pawn);
    if (RuleSet == 2) {
      if (notPawn(one) && empty(two)) writer.Add(s, two, Pawn);
    } else if (row == startRow && empty(one) && empty(two)) {
      writer.Add(s, two, Pawn);
    }
    return;
  }
  // Captures only: the pushes that reach the last rank.
  const int lastButOne = SideToMove == White ? 1 : 6;
  const int lastButTwo = SideToMove == White ? 2 : 5;
  if (row == lastButOne && empty(one)) writer.Add(s, one, Pawn);
  if (RuleSet == 2 && row == lastButTwo && notPawn(one) && empty(two)) writer.Add(s, two, Pawn);
}

// Knight and king targets, listed in rising square order (their order of
// directions), then the lines of the sliders, each nearest square first:
// the squares before the first piece met, that piece when it is the
// opponent's, and in rule set 4 the square beyond a piece on rows 2..5 when
// it is empty or the opponent's.
void TCBoard::GeneratePieceMoves(int s, bool capturesOnly, TMoveWriter& writer) const {
  const std::uint8_t piece = SquarePiece[s];
  const std::uint64_t enemy = ColorBits[Opponent];
  if (piece == Knight || piece == King) {
    const std::uint64_t targets = piece == Knight ? KnightTargets[s].Mask : KingNeighbours[s];
    for (std::uint64_t bits = targets & (capturesOnly ? enemy : ~Occupied | enemy); bits; bits &= bits - 1) {
      const int t = std::countr_zero(bits);
      if ((Occupied >> t) & 1)
        writer.AddCapture(s, t, piece, SquarePiece[t]);
      else
        writer.AddQuiet(s, t, piece);
    }
    return;
  }
  const bool jumps = RuleSet == 4;
  auto slide = [&](int i) {
    const Ray& ray = Rays[s][i];
    const std::uint64_t blockers = ray.Mask & Occupied;
    if (!blockers) {
      if (!capturesOnly)
        for (int k = 0; k < ray.Count; ++k) writer.AddQuiet(s, ray.Squares[k], piece);
      return;
    }
    const int t = NearestOnLine(blockers, i);
    if (!capturesOnly)
      for (int k = 0; ray.Squares[k] != t; ++k) writer.AddQuiet(s, ray.Squares[k], piece);
    if ((enemy >> t) & 1) writer.AddCapture(s, t, piece, SquarePiece[t]);
    if (jumps && IsJumpRow(t) && Rays[t][i].Count) {
      const int u = Rays[t][i].Squares[0];
      if (!((Occupied >> u) & 1))
        writer.AddQuiet(s, u, piece);
      else if ((enemy >> u) & 1)
        writer.AddCapture(s, u, piece, SquarePiece[u]);
    }
  };
  if (piece == Bishop) {
    for (int i : DiagonalIndexes) slide(i);
  } else if (piece == Rook) {
    for (int i : StraightIndexes) slide(i);
  } else {
    for (int i = 0; i < 8; ++i) slide(i);
  }
}

}  // namespace quorvine
