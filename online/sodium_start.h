// libsodium's start, which every use of it needs first. No Qt here.
#pragma once

#include <sodium.h>

#include <stdexcept>

namespace quorvine {

// Starts libsodium (again is harmless); throws when it cannot start.
inline void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace quorvine
