// The password of an account on a secure server: the server hands out the
// salt and limits of the account ("$argon2id$v=19$m=...,t=...,p=1$<salt>",
// the first part of libsodium's text form of a hash), the program derives
// the Argon2id key from the password here, and the server keeps and compares
// only a digest of that key. An account made with HashPassword keeps its
// password: its key is the hash part of the text form. No Qt here.
#pragma once

#include <string>

namespace quorvine {

// Salt and limits for a new account: a fresh random salt, the limits of
// PasswordCost, as HashPassword's.
std::string NewPasswordParams();

// The key of the password under params, as 64 lowercase hex digits; "" when
// params are not of the form above or ask for limits out of bounds: below
// LowestPasswordCost (19 MiB, 2 passes), above 256 MiB or 10 passes.
std::string DerivePasswordKey(const std::string& params, const std::string& password);

}  // namespace quorvine
