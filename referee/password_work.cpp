#include "referee/password_work.h"

namespace quorvine {
namespace {

// Constant-initialised: ready before the server's first call, on any thread.
constinit TWorkSlots CheckSlots(MostPasswordChecksAtOnce);

}  // namespace

bool WithinCheckCeiling(const TPasswordParams& params) {
  // Passes are at most MostPasswordPasses here, so the product cannot overflow.
  return params.MemoryKiB <= MostCheckedPasswordMemoryKiB && params.Passes <= MostPasswordPasses &&
         params.MemoryKiB * params.Passes <= MostCheckedPasswordWork;
}

bool TWorkSlots::TryTake() {
  unsigned busy = Busy.load(std::memory_order_relaxed);
  while (busy < Slots) {
    if (Busy.compare_exchange_weak(busy, busy + 1, std::memory_order_acq_rel, std::memory_order_relaxed)) return true;
  }
  return false;
}

void TWorkSlots::Give() { Busy.fetch_sub(1, std::memory_order_acq_rel); }

TWorkSlots& PasswordCheckSlots() { return CheckSlots; }

}  // namespace quorvine
