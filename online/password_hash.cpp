/*
 * Makes password hashes with libsodium's crypto_pwhash_str at the current PasswordCost and checks
 * them with crypto_pwhash_str_verify, starting libsodium first in each call.
 */
#include "online/password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "online/password_cost.h"
#include "online/sodium_start.h"

namespace quorvine {

std::string HashPassword(const std::string& password) {
  StartSodium();
  char hash[crypto_pwhash_STRBYTES];
  const TPasswordCost cost = PasswordCost();
  // Any nonzero return is reported as lack of memory; the cost's KiB become bytes here.
  if (crypto_pwhash_str(hash, password.data(), password.size(), cost.Passes, cost.MemoryKiB * 1024) != 0) {
    throw std::runtime_error("not enough memory to hash a password");
  }
  // libsodium writes a null-terminated string, so the result ends where the hash text ends.
  return hash;
}

bool VerifyPassword(const std::string& storedHash, const std::string& password) {
  StartSodium();
  // A stored value that is not a hash of this form never matches.
  if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace quorvine
