// quorvine_password_ok: a password checked against its stored Argon2id
// text hash, at no more cost than the ceiling of password_work.h, and by
// no more calls at once than its slots.
#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "referee/password_work.h"
#include "referee/referee_functions.h"
#include "referee/udf_arguments.h"
#include "rules/password_limits.h"

namespace quorvine {
namespace {

// The longest password checked: far beyond any a player types.
constexpr std::size_t MaxPasswordBytes = 4096;
// libsodium's text form: the limits, then the salt and the hash in
// unpadded base64, 16 and 32 bytes.
constexpr std::size_t SaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t HashBytes = 32;

// Whether text is exactly `bytes` bytes in unpadded base64.
bool IsBase64Of(std::string_view text, std::size_t bytes) {
  std::array<unsigned char, 64> decoded{};
  std::size_t length = 0;
  const char* end = nullptr;
  return text.size() <= 2 * decoded.size() &&
         sodium_base642bin(decoded.data(), decoded.size(), text.data(), text.size(), nullptr, &length, &end,
                           sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
         end == text.data() + text.size() && length == bytes;
}

// Whether stored is a whole text hash within the bounds and the ceiling.
bool CheckableHash(std::string_view stored) {
  if (stored.size() >= crypto_pwhash_STRBYTES || stored.find('\0') != std::string_view::npos) return false;
  const std::optional<TPasswordParams> params = ReadPasswordParams(stored);
  if (!params || !WithinCheckCeiling(*params)) return false;
  const std::string_view rest = stored.substr(params->SaltStart);
  const std::size_t dollar = rest.find('$');
  return dollar != std::string_view::npos && IsBase64Of(rest.substr(0, dollar), SaltBytes) &&
         IsBase64Of(rest.substr(dollar + 1), HashBytes);
}

// 1 or 0; none for a malformed argument, a hash above the ceiling, when
// every slot is taken, or when the check failed. Only a call holding a
// slot hashes.
std::optional<long long> PasswordOk(UDF_ARGS* args) {
  const std::optional<std::string_view> stored = StringArgument(args, 0, crypto_pwhash_STRBYTES);
  const std::optional<std::string_view> password = StringArgument(args, 1, MaxPasswordBytes);
  if (!stored || !password || !CheckableHash(*stored)) return std::nullopt;
  const std::string hash(*stored);
  const TWorkSlot slot(PasswordCheckSlots());
  if (!slot) return std::nullopt;
  // libsodium tells a password that does not match (errno EINVAL) from a
  // check that could not be made (no memory for it): that one cannot tell.
  errno = 0;
  if (crypto_pwhash_str_verify(hash.c_str(), password->data(), password->size()) == 0) return 1;
  if (errno == EINVAL) return 0;
  return std::nullopt;
}

}  // namespace
}  // namespace quorvine

using namespace quorvine;

my_bool quorvine_password_ok_init(UDF_INIT* initid, UDF_ARGS* args, char* message) {
  try {
    if (!RequireStringArguments(args, 2, "quorvine_password_ok", message)) return 1;
    if (sodium_init() < 0) {
      std::snprintf(message, 80, "quorvine_password_ok: libsodium cannot start");
      return 1;
    }
    initid->maybe_null = 1;
    initid->const_item = 0;
    return 0;
  } catch (...) {
    return 1;
  }
}

void quorvine_password_ok_deinit(UDF_INIT*) {}

long long quorvine_password_ok(UDF_INIT*, UDF_ARGS* args, char* isNull, char* error) {
  *error = 0;
  try {
    const std::optional<long long> ok = PasswordOk(args);
    *isNull = ok ? 0 : 1;
    return ok.value_or(0);
  } catch (...) {
    *isNull = 1;
    return 0;
  }
}
