// The search's clock.
#pragma once

#include <cstdint>

namespace quorvine {

// Milliseconds of a monotonic clock, wrapping in 32 bits.
std::uint32_t NowMs();

}  // namespace quorvine
