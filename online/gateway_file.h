// Gateway.dat: the four connection settings of online play (host, database,
// user, password), one line each, stored scrambled: every character is a
// pair of bytes whose sum modulo 256 is its code, and the code 23 ends a
// line. No Qt here.
#pragma once

#include <string>
#include <vector>

namespace quorvine {

inline constexpr unsigned char GatewayLineEnd = 23;
// Bytes of a Gateway.dat that are read: four settings take a few hundred,
// and a longer file is read only this far.
inline constexpr long long GatewayFileLimit = 4096;

// The lines held by the bytes of a Gateway.dat: always at least one (empty)
// line. A lone last byte, which makes no pair, is ignored.
std::vector<std::string> DecodeGateway(const std::string& bytes);

// The bytes of a Gateway.dat holding the lines; each pair's first byte is
// random. Throws std::invalid_argument when a line holds the character 23
// or a line break.
std::string EncodeGateway(const std::vector<std::string>& lines);

}  // namespace quorvine
