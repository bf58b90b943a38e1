// Request ids: every call of a secure server's procedures that writes
// carries one, so that a call repeated after its answer was lost gets the
// answer of the first try and changes nothing twice (online/secure.sql).
// One id belongs to one action: a repeat of the action sends the same id.
// No Qt here.
#pragma once

#include <string>

namespace quorvine {

// 128 random bits as 32 lowercase hexadecimal digits.
std::string NewRequestId();

}  // namespace quorvine
