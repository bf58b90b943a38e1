// The limits of a password's Argon2id hash, as the first part of
// libsodium's text form gives them ("$argon2id$v=19$m=...,t=...,p=1$"), and
// the bounds on them that both the program (deriving a key for a server)
// and the server's referee (checking a stored hash) hold to: at most 256
// MiB and 10 passes, so that nobody can make either hash for long or run
// out of memory; at least 19 MiB with 2 passes (OWASP's minimum for
// Argon2id), so that no guess costs next to nothing. The referee checks
// stored hashes only up to a lower ceiling of its own, the program's cost
// (referee/password_work.h). No Qt here.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvine {

inline constexpr unsigned long long LeastPasswordMemoryKiB = 19456;
inline constexpr unsigned long long LeastPasswordPasses = 2;
inline constexpr unsigned long long MostPasswordMemoryKiB = 262144;
inline constexpr unsigned long long MostPasswordPasses = 10;

struct TPasswordParams {
  unsigned long long MemoryKiB = 0;
  unsigned long long Passes = 0;
  std::size_t SaltStart = 0;  // where the text after the limits begins
};

// The limits at the start of text; none when it does not start with the
// form above (one lane) or asks for limits out of the bounds.
std::optional<TPasswordParams> ReadPasswordParams(std::string_view text);

}  // namespace quorvine
