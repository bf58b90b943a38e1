// Playing and taking back moves, the window's move operations and the
// repetition count.
#include <algorithm>

#include "engine/geometry.h"
#include "engine/keys.h"
#include "engine/tcboard.h"

namespace quorvine {
namespace {

struct CastleRoute {
  int KingFrom, KingTo, RookFrom, RookTo;
  int Empty[3];  // squares that must be empty (-1 = none)
  int Safe[2];   // squares that must not be attacked
};
constexpr CastleRoute CastleRoutes[4] = {
    {60, 62, 63, 61, {61, 62, -1}, {61, 62}},
    {60, 58, 56, 59, {57, 58, 59}, {58, 59}},
    {4, 6, 7, 5, {5, 6, -1}, {5, 6}},
    {4, 2, 0, 3, {1, 2, 3}, {2, 3}},
};

const CastleRoute* RouteTo(int to) {
  for (const auto& r : CastleRoutes)
    if (r.KingTo == to) return &r;
  return nullptr;
}

bool IsCastling(std::uint8_t piece, int from, int to) { return piece == King && (to - from == 2 || to - from == -2); }

}  // namespace

void TCBoard::ClearSquare(int s) {
  const std::uint64_t bit = std::uint64_t{1} << s;
  if (SquarePiece[s] < NoPiece) {
    PieceBits[SquareColor[s]][SquarePiece[s]] &= ~bit;
    ColorBits[SquareColor[s]] &= ~bit;
    --PieceCounts[SquareColor[s]][SquarePiece[s]];
  }
  Occupied &= ~bit;
  SquareColor[s] = NoColor;
  SquarePiece[s] = NoPiece;
}

void TCBoard::PlacePiece(int s, std::uint8_t colour, std::uint8_t piece) {
  ClearSquare(s);
  const std::uint64_t bit = std::uint64_t{1} << s;
  PieceBits[colour][piece] |= bit;
  ColorBits[colour] |= bit;
  ++PieceCounts[colour][piece];
  Occupied |= bit;
  SquareColor[s] = colour;
  SquarePiece[s] = piece;
}

// The piece on from goes to to, becoming piece; what stood on to (the other
// side's piece, or nothing) is taken off. The sets change by masks, not by
// clearing and placing square by square.
void TCBoard::ShiftPiece(int from, int to, std::uint8_t piece) {
  const std::uint8_t colour = SquareColor[from], old = SquarePiece[from];
  const std::uint64_t fromBit = std::uint64_t{1} << from, toBit = std::uint64_t{1} << to;
  if (SquarePiece[to] < NoPiece) {
    PieceBits[SquareColor[to]][SquarePiece[to]] &= ~toBit;
    ColorBits[SquareColor[to]] &= ~toBit;
    --PieceCounts[SquareColor[to]][SquarePiece[to]];
  }
  PieceBits[colour][old] &= ~fromBit;
  PieceBits[colour][piece] |= toBit;
  --PieceCounts[colour][old];
  ++PieceCounts[colour][piece];
  ColorBits[colour] ^= fromBit | toBit;
  Occupied = (Occupied & ~fromBit) | toBit;
  SquareColor[to] = colour;
  SquarePiece[to] = piece;
  SquareColor[from] = NoColor;
  SquarePiece[from] = NoPiece;
}

// Checks the squares of a castling route and moves its rook. The king must
// stand on its own square and the rook's square must hold the mover's rook:
// castling rights that do not match the board (a loaded position) never
// move another piece.
bool TCBoard::TryCastle(int from, int to) {
  const CastleRoute* route = RouteTo(to);
  if (!route || from != route->KingFrom || IsInCheck(SideToMove)) return false;
  if (SquarePiece[route->RookFrom] != Rook || SquareColor[route->RookFrom] != SideToMove) return false;
  for (int s : route->Empty)
    if (s >= 0 && SquarePiece[s] != NoPiece) return false;
  for (int s : route->Safe)
    if (IsAttacked(s, Opponent)) return false;
  PlacePiece(route->RookTo, SideToMove, Rook);
  ClearSquare(route->RookFrom);
  return true;
}

void TCBoard::GrowUndoStack() {
  constexpr std::size_t FirstSize = 64;
  const std::size_t size = std::max(FirstSize, 2 * UndoStack.size());
  UndoStack.resize(std::min(size, static_cast<std::size_t>(UndoCapacity)));
}

bool TCBoard::MakeMove(TChessMove m) {
  const int from = m.From, to = m.To;
  if (GamePly < 0 || GamePly >= UndoCapacity || from > 63 || to > 63) return false;
  const std::uint8_t mover = SquarePiece[from];
  const std::uint8_t side = SideToMove;
  if (SquareColor[from] != side || mover >= NoPiece) return false;
  // No move takes the mover's own piece.
  if (from != to && SquareColor[to] == side) return false;

  // The piece that ends up on To; moves the rules never generate are refused
  // so that taking back always restores the position.
  std::uint8_t newPiece = mover;
  if (from == to) {
    if (mover != Pawn || m.Promote < Knight || m.Promote > Queen || CapturedPool[Opponent][m.Promote] == 0)
      return false;
    newPiece = m.Promote;
  } else if (m.Promote >= 1 && m.Promote <= 5) {
    newPiece = RuleSet == 1 ? static_cast<std::uint8_t>(mover + m.Promote) : m.Promote;
    if (RuleSet == 1 ? newPiece > King : mover != Pawn) return false;
  }

  if (static_cast<std::size_t>(GamePly) >= UndoStack.size()) GrowUndoStack();
  if (IsCastling(mover, from, to) && !TryCastle(from, to)) return false;

  TUndoRecord& r = UndoStack[GamePly];
  r.Move = m;
  r.Captured = from == to ? NoPiece : SquarePiece[to];
  if (r.Captured < NoPiece) ++CapturedPool[Opponent][r.Captured];
  r.CastleRights = CastleRights;
  r.EpSquare = EpSquare;
  r.HalfmoveClock = HalfmoveClock;
  r.PositionKey = PositionKey;

  ++SearchPly;
  ++GamePly;
  CastleRights &= CastleMask[from] & CastleMask[to];
  EpSquare = (mover == Pawn && (to - from == 16 || from - to == 16))
                 ? static_cast<std::uint8_t>(side == White ? to + 8 : to - 8)
                 : NoSquare;
  if (mover == Pawn || SquarePiece[to] != NoPiece)
    HalfmoveClock = 0;
  else if (HalfmoveClock < 255)
    ++HalfmoveClock;

  if (from == to) {
    PlacePiece(to, side, newPiece);
    --CapturedPool[Opponent][newPiece];
  } else {
    ShiftPiece(from, to, newPiece);
  }
  SideToMove = Opponent;
  Opponent = side;

  if (IsInCheck(side)) {
    UnmakeMove();
    return false;
  }
  PositionKey ^= KeyDelta(r, mover, newPiece);
  return true;
}

// The change of the position key made by the move recorded in r; equal to
// recomputing the key from scratch.
std::uint32_t TCBoard::KeyDelta(const TUndoRecord& r, std::uint8_t movedPiece, std::uint8_t newPiece) const {
  const int from = r.Move.From, to = r.Move.To;
  const std::uint8_t side = Opponent;  // the colour that has just moved
  const auto& keys = PositionKeys.Piece[side];
  std::uint32_t delta = PositionKeys.Side ^ keys[movedPiece][from] ^ keys[newPiece][to];
  if (r.Captured < NoPiece) delta ^= PositionKeys.Piece[SideToMove][r.Captured][to];
  if (r.EpSquare < 64) delta ^= PositionKeys.Ep[r.EpSquare];
  if (EpSquare < 64) delta ^= PositionKeys.Ep[EpSquare];
  // A castling that was made has its route (TryCastle).
  if (const CastleRoute* route = IsCastling(movedPiece, from, to) ? RouteTo(to) : nullptr) {
    delta ^= keys[Rook][route->RookFrom] ^ keys[Rook][route->RookTo];
  }
  return delta;
}

void TCBoard::UnmakeMove() {
  if (GamePly <= 0) return;
  std::swap(SideToMove, Opponent);
  --SearchPly;
  --GamePly;
  const TUndoRecord& r = UndoStack[GamePly];
  CastleRights = r.CastleRights;
  EpSquare = r.EpSquare;
  HalfmoveClock = r.HalfmoveClock;
  PositionKey = r.PositionKey;

  const int from = r.Move.From, to = r.Move.To;
  const std::uint8_t promote = r.Move.Promote;
  if (from == to) {
    PlacePiece(from, SideToMove, Pawn);
    ++CapturedPool[Opponent][promote];
  } else {
    std::uint8_t piece = SquarePiece[to];
    if (promote >= 1 && promote <= 5) piece = RuleSet == 1 ? static_cast<std::uint8_t>(piece - promote) : Pawn;
    ShiftPiece(to, from, piece);
    if (r.Captured < NoPiece) {
      PlacePiece(to, Opponent, r.Captured);
      --CapturedPool[Opponent][r.Captured];
    }
    if (const CastleRoute* route = IsCastling(piece, from, to) ? RouteTo(to) : nullptr) {
      PlacePiece(route->RookFrom, SideToMove, Rook);
      ClearSquare(route->RookTo);
    }
  }
}

bool TCBoard::PlayUserMove(int from, int to, int promote) {
  for (std::uint32_t i = ListStart[0]; i < ListStart[1]; ++i) {
    const TChessMove m = MoveList[i].Move;
    if (m.From != from || m.To != to || (promote != 0 && m.Promote != promote)) continue;
    if (MakeMove(m)) {
      SearchPly = 0;
      GenerateMoves(false);
      return true;
    }
  }
  return false;
}

bool TCBoard::IsLegal(TChessMove move) {
  if (!MakeMove(move)) return false;
  UnmakeMove();
  return true;
}

bool TCBoard::HasLegalMove() {
  for (std::uint32_t i = ListStart[0]; i < ListStart[1]; ++i)
    if (IsLegal(MoveList[i].Move)) return true;
  return false;
}

bool TCBoard::UndoLastMove() {
  if (GamePly <= 0) return false;
  UnmakeMove();
  SearchPly = 0;
  GenerateMoves(false);
  return true;
}

int TCBoard::RepetitionCount() const {
  int count = 0;
  for (int i = std::max(0, GamePly - HalfmoveClock); i < GamePly; ++i)
    if (UndoStack[i].PositionKey == PositionKey) ++count;
  return count;
}

}  // namespace quorvine
