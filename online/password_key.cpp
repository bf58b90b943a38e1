#include "online/password_key.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <stdexcept>

#include "online/password_cost.h"

namespace quorvine {
namespace {

constexpr std::size_t KeyBytes = 32;
constexpr const char* ParamsStart = "$argon2id$v=19$m=";
// Limits a server may ask for: at most 256 MiB and 10 passes, so that a
// hostile server cannot make the program hang or run out of memory; at
// least the floor of LowestPasswordCost, so that it cannot make the program
// hand out a key whose guesses cost next to nothing (8 KiB and one pass
// would cost a guesser 1/2500 of the interactive limits).
constexpr unsigned long long MaxMemoryKiB = 262144;
constexpr unsigned long long MaxPasses = 10;

void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// Reads a decimal number at text[pos] up to the character end.
bool ReadNumber(const std::string& text, std::size_t& pos, char end, unsigned long long& value) {
  const char* first = text.data() + pos;
  const char* last = text.data() + text.size();
  const auto [stop, error] = std::from_chars(first, last, value);
  if (error != std::errc() || stop == first || stop == last || *stop != end) return false;
  pos = static_cast<std::size_t>(stop - text.data()) + 1;
  return true;
}

}  // namespace

std::string NewPasswordParams() {
  StartSodium();
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  randombytes_buf(salt.data(), salt.size());
  std::array<char, sodium_base64_ENCODED_LEN(crypto_pwhash_SALTBYTES, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)>
      text{};
  sodium_bin2base64(text.data(), text.size(), salt.data(), salt.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  const TPasswordCost cost = PasswordCost();
  return std::string(ParamsStart) + std::to_string(cost.MemoryKiB) + ",t=" + std::to_string(cost.Passes) + ",p=1$" +
         text.data();
}

std::string DerivePasswordKey(const std::string& params, const std::string& password) {
  StartSodium();
  const std::string start = ParamsStart;
  if (params.compare(0, start.size(), start) != 0) return {};
  std::size_t pos = start.size();
  unsigned long long memoryKiB = 0, passes = 0;
  if (!ReadNumber(params, pos, ',', memoryKiB) || params.compare(pos, 2, "t=") != 0) return {};
  pos += 2;
  if (!ReadNumber(params, pos, ',', passes) || params.compare(pos, 4, "p=1$") != 0) return {};
  pos += 4;
  const TPasswordCost floor = LowestPasswordCost();
  if (memoryKiB < floor.MemoryKiB || memoryKiB > MaxMemoryKiB || passes < floor.Passes || passes > MaxPasses) return {};
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  std::size_t saltLength = 0;
  const std::string saltText = params.substr(pos);
  if (sodium_base642bin(salt.data(), salt.size(), saltText.data(), saltText.size(), nullptr, &saltLength, nullptr,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
      saltLength != salt.size()) {
    return {};
  }
  std::array<unsigned char, KeyBytes> key{};
  if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(), passes,
                    static_cast<std::size_t>(memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("not enough memory to derive a password key");
  }
  std::array<char, KeyBytes * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
  sodium_memzero(key.data(), key.size());
  return hex.data();
}

}  // namespace quorvine
