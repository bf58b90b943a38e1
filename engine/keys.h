// The position keys: one 32-bit value per colour, piece and square, one for
// black to move and one per en-passant square. A position's key is the XOR
// of the values that describe it. The table is a constant made at compile
// time from TRandom15 seeded with 0, so every board and every thread of the
// process reads the same keys and nothing changes them.
#pragma once

#include <cstdint>

#include "engine/random15.h"

namespace quorvine {

struct TKeyTable {
  std::uint32_t Piece[2][6][64] = {};
  std::uint32_t Side = 0;
  std::uint32_t Ep[64] = {};
};

inline constexpr TKeyTable PositionKeys = [] {
  TKeyTable keys;
  TRandom15 random(0);
  for (auto& colour : keys.Piece)
    for (auto& piece : colour)
      for (auto& key : piece) key = random.Next32();
  keys.Side = random.Next32();
  for (auto& key : keys.Ep) key = random.Next32();
  return keys;
}();

}  // namespace quorvine
