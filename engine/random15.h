// A 15-bit linear congruential generator of the classic C-library shape,
// and the 32-bit values built from it. A value type: every user holds its
// own generator, and it runs at compile time as well (the position keys).
#pragma once

#include <cstdint>

namespace quorvine {

class TRandom15 {
 public:
  // Sets the state to seed and throws one value away.
  constexpr explicit TRandom15(std::uint32_t seed = 1) : State(seed) { Next(); }

  // Next 15-bit value.
  constexpr int Next() {
    State = State * 22695477u + 1u;
    return static_cast<int>((State >> 16) & 0x7FFFu);
  }

  // XOR of 32 successive values, the i-th shifted left by i bits.
  constexpr std::uint32_t Next32() {
    std::uint32_t result = 0;
    for (int i = 0; i < 32; ++i) result ^= static_cast<std::uint32_t>(Next()) << i;
    return result;
  }

 private:
  std::uint32_t State;
};

}  // namespace quorvine
