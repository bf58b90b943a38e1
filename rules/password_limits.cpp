/*
 * Parses the fixed prefix of libsodium's Argon2id text form. It reads the memory and pass counts
 * as decimals, notes where the salt begins, and refuses any text outside the form or outside the
 * Least/Most bounds.
 */
#include "rules/password_limits.h"

#include <charconv>

namespace quorvine {
namespace {

constexpr std::string_view ParamsStart = "$argon2id$v=19$m=";

// Reads a decimal number at text[pos] followed by the character end.
bool ReadNumber(std::string_view text, std::size_t& pos, char end, unsigned long long& value) {
  const char* first = text.data() + pos;
  const char* last = text.data() + text.size();
  const auto [stop, error] = std::from_chars(first, last, value);
  // A number needs at least one digit, must fit the type, and must be followed directly by its
  // separator. A text ending right after the digits fails.
  if (error != std::errc() || stop == first || stop == last || *stop != end) return false;
  pos = static_cast<std::size_t>(stop - text.data()) + 1;
  return true;
}

}  // namespace

std::optional<TPasswordParams> ReadPasswordParams(std::string_view text) {
  if (!text.starts_with(ParamsStart)) return std::nullopt;
  TPasswordParams params;
  std::size_t pos = ParamsStart.size();
  if (!ReadNumber(text, pos, ',', params.MemoryKiB) || text.substr(pos, 2) != "t=") return std::nullopt;
  pos += 2;
  if (!ReadNumber(text, pos, ',', params.Passes) || text.substr(pos, 4) != "p=1$") return std::nullopt;
  // For "$argon2id$v=19$m=65536,t=2,p=1$…", MemoryKiB is 65536 and Passes is 2, and SaltStart
  // points just past "p=1$".
  params.SaltStart = pos + 4;
  if (params.MemoryKiB < LeastPasswordMemoryKiB || params.MemoryKiB > MostPasswordMemoryKiB ||
      params.Passes < LeastPasswordPasses || params.Passes > MostPasswordPasses) {
    return std::nullopt;
  }
  return params;
}

}  // namespace quorvine
