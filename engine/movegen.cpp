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
    TScoredMove& entry = *Out++;
    const std::uint8_t victim = Pieces[to];
    entry.Move = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0};
    entry.Score = victim != NoPiece ? CaptureBase + 10 * victim - piece : QuietMoveScore;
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

void TCBoard::GeneratePieceMoves(int s, bool capturesOnly, TMoveWriter& writer) const {
  const std::uint8_t piece = SquarePiece[s];
  const std::uint8_t opponent = Opponent;
  auto single = [&](int t) {
    if (SquarePiece[t] == NoPiece) {
      if (!capturesOnly) writer.Add(s, t, piece);
    } else if (SquareColor[t] == opponent) {
      writer.Add(s, t, piece);
    }
  };
  if (piece == Knight) {
    const Targets& targets = KnightTargets[s];
    for (int i = 0; i < targets.Count; ++i) single(targets.Squares[i]);
    return;
  }
  if (piece == King) {
    for (const Ray& ray : Rays[s])
      if (ray.Count) single(ray.Squares[0]);
    return;
  }

  const bool jumps = RuleSet == 4;
  auto slide = [&](const Ray& ray) {
    for (int k = 0; k < ray.Count; ++k) {
      const int t = ray.Squares[k];
      if (SquarePiece[t] == NoPiece) {
        if (!capturesOnly) writer.Add(s, t, piece);
        continue;
      }
      if (SquareColor[t] == opponent) writer.Add(s, t, piece);
      if (jumps && IsJumpRow(t) && k + 1 < ray.Count) {
        const int u = ray.Squares[k + 1];
        if (SquarePiece[u] == NoPiece || SquareColor[u] == opponent) writer.Add(s, u, piece);
      }
      return;
    }
  };
  if (piece == Bishop) {
    for (int i : DiagonalIndexes) slide(Rays[s][i]);
  } else if (piece == Rook) {
    for (int i : StraightIndexes) slide(Rays[s][i]);
  } else {
    for (const Ray& ray : Rays[s]) slide(ray);
  }
}

}  // namespace quorvine
