/*
 * Builds a new account's parameter string, derives the hex key of a password under such a string,
 * and turns a hex key into an account password. NewPasswordParams writes the current PasswordCost
 * and a random base64 salt in the same text form that DerivePasswordKey reads back through
 * ReadPasswordParams. DerivePasswordKey then decodes the salt and runs Argon2id, and
 * AccountPassword hashes the key's bytes with a fixed suffix. Binary keys, inputs and digests are
 * wiped once their hex text has been made.
 */
#include "online/password_key.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "online/password_cost.h"
#include "online/sodium_start.h"
#include "rules/password_limits.h"

namespace quorvine {
namespace {

// 32 bytes of key give the 64 hex digits that DerivePasswordKey returns and AccountPassword
// requires.
constexpr std::size_t KeyBytes = 32;
constexpr const char* ParamsStart = "$argon2id$v=19$m=";
constexpr std::string_view AccountSuffix = "konto";

}  // namespace

std::string NewPasswordParams() {
  StartSodium();
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  randombytes_buf(salt.data(), salt.size());
  // Sized by libsodium for the salt in unpadded base64 plus a terminator, so text.data() below is
  // a complete C string.
  std::array<char, sodium_base64_ENCODED_LEN(crypto_pwhash_SALTBYTES, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)>
      text{};
  sodium_bin2base64(text.data(), text.size(), salt.data(), salt.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  const TPasswordCost cost = PasswordCost();
  // With the interactive cost of 65536 KiB and 2 passes, the result reads "...m=65536,t=2,p=1$"
  // followed by the salt.
  return std::string(ParamsStart) + std::to_string(cost.MemoryKiB) + ",t=" + std::to_string(cost.Passes) + ",p=1$" +
         text.data();
}

std::string DerivePasswordKey(const std::string& params, const std::string& password) {
  StartSodium();
  // The limits a server may ask for (rules/password_limits.h): a hostile
  // server can neither make the program hang or run out of memory nor make
  // it hand out a key whose guesses cost next to nothing.
  const std::optional<TPasswordParams> limits = ReadPasswordParams(params);
  // Params that ReadPasswordParams rejects give an empty key, not an exception.
  if (!limits) return {};
  const unsigned long long memoryKiB = limits->MemoryKiB, passes = limits->Passes;
  const std::size_t pos = limits->SaltStart;
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  std::size_t saltLength = 0;
  // The salt runs from SaltStart to the end of params and must decode to exactly
  // crypto_pwhash_SALTBYTES bytes; a short, long or badly encoded salt also gives an empty key.
  const std::string saltText = params.substr(pos);
  if (sodium_base642bin(salt.data(), salt.size(), saltText.data(), saltText.size(), nullptr, &saltLength, nullptr,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
      saltLength != salt.size()) {
    return {};
  }
  std::array<unsigned char, KeyBytes> key{};
  if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(), passes,
                    static_cast<std::size_t>(memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    // Unlike bad params, a derivation that fails throws.
    throw std::runtime_error("not enough memory to derive a password key");
  }
  std::array<char, KeyBytes * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  // The binary key is wiped once its hex form exists; the returned hex string is not wiped.
  sodium_memzero(key.data(), key.size());
  return hex.data();
}

std::string AccountPassword(const std::string& key) {
  StartSodium();
  std::array<unsigned char, KeyBytes + AccountSuffix.size()> input{};
  std::size_t length = 0;
  // Only exactly 64 hex digits that decode to 32 bytes are accepted; anything else gives an empty
  // password.
  if (key.size() != KeyBytes * 2 ||
      sodium_hex2bin(input.data(), KeyBytes, key.data(), key.size(), nullptr, &length, nullptr) != 0 ||
      length != KeyBytes) {
    return {};
  }
  // The suffix follows the 32 key bytes, so SHA-256 runs over 32 + 5 = 37 bytes.
  std::copy(AccountSuffix.begin(), AccountSuffix.end(), input.begin() + KeyBytes);
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), input.data(), input.size());
  sodium_memzero(input.data(), input.size());
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  sodium_memzero(digest.data(), digest.size());
  return hex.data();
}

}  // namespace quorvine
