// Construction, the start position and the position key.
#include <algorithm>
#include <ctime>

#include "engine/geometry.h"
#include "engine/random15.h"
#include "engine/tcboard.h"

namespace quorvine {

TCBoard::TCBoard() {
  SeedRandom15(0);
  for (auto& colour : PieceKeys)
    for (auto& piece : colour)
      for (auto& key : piece) key = Random32();
  SideKey = Random32();
  for (auto& key : EpKeys) key = Random32();
  RuleSet = 0;
  NewGame();
  SeedRandom15(static_cast<std::uint32_t>(std::time(nullptr)));
  PromotionZoneRank = 7;
  ThinkingOutput = nullptr;
}

void TCBoard::NewGame() {
  std::copy(StartColor.begin(), StartColor.end(), SquareColor);
  std::copy(StartPiece.begin(), StartPiece.end(), SquarePiece);
  for (auto& colour : CapturedPool) std::fill(std::begin(colour), std::end(colour), 0);
  SideToMove = White;
  Opponent = Black;
  CastleRights = 15;
  EpSquare = NoSquare;
  HalfmoveClock = 0;
  PositionChanged();
}

void TCBoard::PositionChanged() {
  Opponent = SideToMove ^ 1;
  SearchPly = 0;
  GamePly = 0;
  FindKings();
  ComputeKey();
  ListStart[0] = 0;
  GenerateMoves(false);
}

void TCBoard::ComputeKey() {
  std::uint32_t key = 0;
  for (int s = 0; s < 64; ++s)
    if (SquarePiece[s] < NoPiece) key ^= PieceKeys[SquareColor[s]][SquarePiece[s]][s];
  if (SideToMove == Black) key ^= SideKey;
  if (EpSquare < 64) key ^= EpKeys[EpSquare];
  PositionKey = key;
}

void TCBoard::FindKings() {
  KingCount[White] = KingCount[Black] = 0;
  KingSquare[White] = KingSquare[Black] = 0;
  for (int s = 63; s >= 0; --s) {
    if (SquarePiece[s] != King || SquareColor[s] > Black) continue;
    ++KingCount[SquareColor[s]];
    KingSquare[SquareColor[s]] = static_cast<std::uint8_t>(s);
  }
}

}  // namespace quorvine
