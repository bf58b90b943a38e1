#include <chrono>

#include "computer/clock.h"

namespace quorvine {

// A monotonic clock: changes of the calendar time cannot stop or stretch a
// search. Wraps in 32 bits; readings are compared by their difference.
std::uint32_t NowMs() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

}  // namespace quorvine
