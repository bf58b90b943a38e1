/*
 * Makes a request id from 16 random bytes drawn from libsodium, encoded as hex.
 */
#include "online/request_id.h"

#include <sodium.h>

#include <array>

#include "online/sodium_start.h"

namespace quorvine {

std::string NewRequestId() {
  StartSodium();
  std::array<unsigned char, 16> bits;
  randombytes_buf(bits.data(), bits.size());
  std::array<char, 2 * 16 + 1> hex;
  sodium_bin2hex(hex.data(), hex.size(), bits.data(), bits.size());
  // The explicit length leaves out the terminator that sodium_bin2hex writes, so the id is always
  // 32 characters.
  return std::string(hex.data(), 2 * bits.size());
}

}  // namespace quorvine
