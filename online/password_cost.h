// What a new password hash or key costs to make, and so what each guess
// costs whoever holds it: Argon2id with libsodium's interactive limits
// (64 MiB, 2 passes). The floor is the least that the program accepts from
// a server (DerivePasswordKey): OWASP's minimum for Argon2id, 19 MiB with 2
// passes. Tests that make many accounts lower the cost to the floor; the
// program itself never changes it. No Qt here.
#pragma once

#include <cstddef>

namespace quorvine {

struct TPasswordCost {
  unsigned long long Passes = 0;
  std::size_t MemoryKiB = 0;
};

// libsodium's interactive limits.
TPasswordCost InteractivePasswordCost();

// 19 MiB (19456 KiB) and 2 passes.
TPasswordCost LowestPasswordCost();

// The cost of the hashes and keys made from now on: interactive unless set.
TPasswordCost PasswordCost();

// Sets the cost of new hashes and keys; each limit below the floor is taken
// as the floor. Safe to call from any thread.
void SetPasswordCost(TPasswordCost cost);

}  // namespace quorvine
