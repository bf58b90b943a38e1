/*
 * One process-wide 15-bit linear congruential generator: SeedRandom15 resets the shared state and
 * discards one value, and Random32 XORs 32 outputs, each shifted further left.
 */
#include "engine/random15.h"

namespace quorvine {
namespace {
std::uint32_t state = 1;
}

int NextRandom15() {
  state = state * 22695477u + 1u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

void SeedRandom15(std::uint32_t seed) {
  state = seed;
  NextRandom15();
}

std::uint32_t Random32() {
  std::uint32_t result = 0;
  for (int i = 0; i < 32; ++i) result ^= static_cast<std::uint32_t>(NextRandom15()) << i;
  return result;
}

}  // namespace quorvine
