// Pseudo-legal move generation with ordering scores.
#include "engine/geometry.h"
#include "engine/tcboard.h"

namespace quorvine {
namespace {

constexpr std::int32_t CaptureBase = CaptureScoreBase;
constexpr std::int32_t PromotionScore = CaptureScoreBase + 40;

}  // namespace

void TCBoard::GenerateMoves(bool capturesOnly) {
  if (SearchPly < 0 || SearchPly >= MaxPlies) return;
  ListStart[SearchPly + 1] = ListStart[SearchPly];
  // The side's pieces in square order.
  for (std::uint64_t bits = SideToMove <= Black ? ColorBits[SideToMove] : 0; bits; bits &= bits - 1) {
    const int s = std::countr_zero(bits);
    if (SquarePiece[s] == Pawn)
      GeneratePawnMoves(s, capturesOnly);
    else
      GeneratePieceMoves(s, capturesOnly);
  }
  if (capturesOnly) return;
  // Castling candidates need the side's king on its square: flags that do
  // not fit the board (a loaded position) must not turn another piece's
  // step of two squares into a move, nor list a rook's move twice.
  const auto kingOn = [this](int s) { return SquarePiece[s] == King && SquareColor[s] == SideToMove; };
  if (SideToMove == White && kingOn(60)) {
    if (CastleRights & WhiteShort) PushMove(60, 62);
    if (CastleRights & WhiteLong) PushMove(60, 58);
  } else if (SideToMove == Black && kingOn(4)) {
    if (CastleRights & BlackShort) PushMove(4, 6);
    if (CastleRights & BlackLong) PushMove(4, 2);
  }
}

void TCBoard::GeneratePawnMoves(int s, bool capturesOnly) {
  auto empty = [this](int t) { return t >= 0 && t < 64 && SquarePiece[t] == NoPiece; };
  auto holds = [this](int t, std::uint8_t colour) { return t >= 0 && t < 64 && SquareColor[t] == colour; };
  // Rule set 2 lets a pawn step two squares over anything but a pawn.
  auto notPawn = [this](int t) { return t >= 0 && t < 64 && SquarePiece[t] != Pawn; };

  if (RuleSet == 0 && !capturesOnly) {
    for (std::uint8_t j = Knight; j <= Queen; ++j) {
      if (CapturedPool[Opponent][j] == 0) continue;
      std::uint32_t& end = ListStart[SearchPly + 1];
      if (end >= MoveListCapacity) return;
      MoveList[end].Move = {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s), j};
      MoveList[end].Score = CaptureBase + 10 * j;
      ++end;
    }
  }

  const int column = s % 8, row = s / 8;
  const int dir = SideToMove == White ? -8 : 8;  // one step forward
  const int leftCapture = SideToMove == White ? s - 9 : s + 7;
  const int rightCapture = SideToMove == White ? s - 7 : s + 9;
  if (column != 0 && holds(leftCapture, Opponent)) PushMove(s, leftCapture);
  if (column != 7 && holds(rightCapture, Opponent)) PushMove(s, rightCapture);

  const int one = s + dir, two = s + 2 * dir;
  const int startRow = SideToMove == White ? 6 : 1;
  if (!capturesOnly) {
    if (empty(one)) PushMove(s, one);
    if (RuleSet == 2) {
      if (notPawn(one) && empty(two)) PushMove(s, two);
    } else if (row == startRow && empty(one) && empty(two)) {
      PushMove(s, two);
    }
    return;
  }
  // Captures only: the pushes that reach the last rank.
  const int lastButOne = SideToMove == White ? 1 : 6;
  const int lastButTwo = SideToMove == White ? 2 : 5;
  if (row == lastButOne && empty(one)) PushMove(s, one);
  if (RuleSet == 2 && row == lastButTwo && notPawn(one) && empty(two)) PushMove(s, two);
}

void TCBoard::GeneratePieceMoves(int s, bool capturesOnly) {
  const std::uint8_t piece = SquarePiece[s];
  auto single = [&](int t) {
    if (SquarePiece[t] == NoPiece) {
      if (!capturesOnly) PushMove(s, t);
    } else if (SquareColor[t] == Opponent) {
      PushMove(s, t);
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
        if (!capturesOnly) PushMove(s, t);
        continue;
      }
      if (SquareColor[t] == Opponent) PushMove(s, t);
      if (jumps && IsJumpRow(t) && k + 1 < ray.Count) {
        const int u = ray.Squares[k + 1];
        if (SquarePiece[u] == NoPiece || SquareColor[u] == Opponent) PushMove(s, u);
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

void TCBoard::PushMove(int from, int to) {
  if (from < 0 || from > 63 || to < 0 || to > 63) return;
  std::uint32_t& end = ListStart[SearchPly + 1];
  if (end >= MoveListCapacity) return;
  TScoredMove& entry = MoveList[end];
  const std::uint8_t piece = SquarePiece[from];
  entry.Move = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0};
  entry.Score = SquarePiece[to] != NoPiece ? CaptureBase + 10 * SquarePiece[to] - piece : QuietMoveScore;
  if (RuleSet == 1) {
    const bool inZone = SideToMove == White ? to <= (9 - PromotionZoneRank) * 8 - 1 : to >= (PromotionZoneRank - 1) * 8;
    if (piece != King && inZone) {
      entry.Move.Promote = static_cast<std::uint8_t>(Queen - piece);
      entry.Score = PromotionScore;
    }
  } else if ((RuleSet == 2 || RuleSet == 4) && piece == Pawn) {
    if (SideToMove == White ? to <= 7 : to >= 56) {
      entry.Move.Promote = Queen;
      entry.Score = PromotionScore;
    }
  }
  ++end;
}

}  // namespace quorvine
