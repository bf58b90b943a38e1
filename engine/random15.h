// The engine's random source: a 15-bit linear congruential generator of the
// classic C-library shape, shared by the whole process, and the 32-bit keys
// built from it.
#pragma once

#include <cstdint>

namespace quorvine {

// Sets the state to seed and throws one value away.
void SeedRandom15(std::uint32_t seed);
// Next 15-bit value.
int NextRandom15();
// XOR of 32 successive values, the i-th shifted left by i bits.
std::uint32_t Random32();

}  // namespace quorvine
