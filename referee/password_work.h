// What one quorvine_password_ok may cost the server, and how many may run
// at once. Any account of the server may call the function (a user-defined
// function needs no right, and the server tells it nothing of its caller),
// so its cost is bounded for everybody, not only for the procedures:
//
// - a ceiling on the Argon2id cost of a stored hash that is checked: at
//   most 64 MiB, and at most 64 MiB times 2 passes of work (memory times
//   passes, which the time follows). That is libsodium's interactive cost,
//   the one the program's open form hashed every password with (64 MiB, 2
//   passes), so every hash of the open days that the program made is
//   checked; a hash asking for more is refused at once, without hashing;
// - a cap on the checks that hash at the same moment in the whole server
//   process, MostPasswordChecksAtOnce: a call finding every slot taken is
//   refused at once (it answers NULL, "cannot tell", as for a malformed
//   hash), never queued. So the plugin's Argon2id work holds at most that
//   many cores and that many times 64 MiB, whoever calls.
//
// The slots are the plugin's one piece of shared mutable state: one atomic
// counter, taken and given back with compare-and-swap, never waited on.
#pragma once

#include <atomic>

#include "rules/password_limits.h"

namespace quorvine {

// The most memory of a checked hash, in KiB: libsodium's interactive 64 MiB.
inline constexpr unsigned long long MostCheckedPasswordMemoryKiB = 65536;
// The most work of a checked hash, memory in KiB times passes: 64 MiB with
// 2 passes (or 32 MiB with 4, 19 MiB with 6).
inline constexpr unsigned long long MostCheckedPasswordWork = 2 * MostCheckedPasswordMemoryKiB;
// Checks hashing at once in the process.
inline constexpr unsigned MostPasswordChecksAtOnce = 2;

// Whether a check of a hash with these limits costs no more than the
// ceiling above.
bool WithinCheckCeiling(const TPasswordParams& params);

// A fixed number of slots for work that may run at once. Taking one never
// waits: it succeeds or fails at once. Safe from any thread.
class TWorkSlots {
 public:
  explicit constexpr TWorkSlots(unsigned slots) : Slots(slots) {}
  TWorkSlots(const TWorkSlots&) = delete;
  TWorkSlots& operator=(const TWorkSlots&) = delete;

  // Takes a slot: true when one was free.
  bool TryTake();
  // Gives back a slot taken before.
  void Give();
  // The slots taken now.
  unsigned Taken() const { return Busy.load(std::memory_order_acquire); }
  unsigned Size() const { return Slots; }

 private:
  const unsigned Slots;
  std::atomic<unsigned> Busy{0};
};

// A slot held for a scope, when one was free.
class TWorkSlot {
 public:
  explicit TWorkSlot(TWorkSlots& slots) : Slots(slots), Held(slots.TryTake()) {}
  ~TWorkSlot() {
    if (Held) Slots.Give();
  }
  TWorkSlot(const TWorkSlot&) = delete;
  TWorkSlot& operator=(const TWorkSlot&) = delete;
  explicit operator bool() const { return Held; }

 private:
  TWorkSlots& Slots;
  const bool Held;
};

// The process's slots of quorvine_password_ok (MostPasswordChecksAtOnce).
TWorkSlots& PasswordCheckSlots();

}  // namespace quorvine
