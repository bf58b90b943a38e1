// The password of an account on a secure server: the server hands out the
// salt and limits of the account ("$argon2id$v=19$m=...,t=...,p=1$<salt>",
// the first part of libsodium's text form of a hash), the program derives
// the Argon2id key from the password here, and the server keeps and compares
// only a digest of that key. The key of a password hashed with HashPassword
// is the hash part of that hash's text form: anybody holding the hash holds
// it, so a server never takes it for an account it turned secure (such an
// account's first login sends the password for the server to check, and
// gets a new salt and key). No Qt here.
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

// The password of the player's own database account on a secure server,
// as 64 lowercase hex digits: the SHA-256 of the key's bytes followed by
// "konto", as the server computes it during a login; "" for a key that is
// not 64 hex digits.
std::string AccountPassword(const std::string& key);

}  // namespace quorvine
