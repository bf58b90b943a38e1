// Passwords of accounts are kept only as salted slow hashes: Argon2id at
// the cost of PasswordCost (password_cost.h), in libsodium's
// self-describing text form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"),
// which any client using crypto_pwhash_str_verify can check. No Qt here.
#pragma once

#include <string>

namespace quorvine {

// A new hash of the password, with a fresh random salt.
std::string HashPassword(const std::string& password);

// True when the stored hash was made from the password.
bool VerifyPassword(const std::string& storedHash, const std::string& password);

}  // namespace quorvine
