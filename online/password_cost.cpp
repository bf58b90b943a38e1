/*
 * Keeps the Argon2id cost of new hashes and keys in two process-wide atomics, starting at
 * libsodium's interactive limits. SetPasswordCost raises each limit to the floor on its own before
 * storing it, and PasswordCost reads both back.
 */
#include "online/password_cost.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>

#include "rules/password_limits.h"

namespace quorvine {
namespace {

std::atomic<unsigned long long> CostPasses{crypto_pwhash_OPSLIMIT_INTERACTIVE};
// Kept in KiB; libsodium takes its memory limit in bytes, so callers multiply by 1024.
std::atomic<std::size_t> CostMemoryKiB{crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024};

}  // namespace

TPasswordCost InteractivePasswordCost() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024};
}

TPasswordCost LowestPasswordCost() { return {LeastPasswordPasses, LeastPasswordMemoryKiB}; }

TPasswordCost PasswordCost() { return {CostPasses.load(), CostMemoryKiB.load()}; }

void SetPasswordCost(TPasswordCost cost) {
  const TPasswordCost floor = LowestPasswordCost();
  CostPasses = std::max(cost.Passes, floor.Passes);
  CostMemoryKiB = std::max(cost.MemoryKiB, floor.MemoryKiB);
}

}  // namespace quorvine
