// Gateway.dat: the four connection settings of online play (host, database,
// user, password), one line each, stored scrambled: every character is a
// pair of bytes whose sum modulo 256 is its code, and the code 23 ends a
// line. Lines 5 and on name further hosts (the nodes of a cluster) and,
// in a line "tls=CA", the connection's encryption: CA is "system" (the
// system's trusted authorities) or a file of trusted certificates, a
// relative path counting from the folder of Gateway.dat. A reader of four
// lines sees neither. No Qt here.
#pragma once

#include <string>
#include <vector>

namespace quorvine {

inline constexpr unsigned char GatewayLineEnd = 23;
// Bytes of a Gateway.dat that are read: four settings take a few hundred,
// and a longer file is read only this far.
inline constexpr long long GatewayFileLimit = 4096;

inline constexpr const char* GatewayTlsPrefix = "tls=";

// What lines 5 and on of a Gateway.dat say: the further hosts in their
// order, and the encryption's authority of the last "tls=" line ("" when
// there is none: no encryption).
struct TGatewayExtras {
  std::vector<std::string> Hosts;
  std::string TlsCa;
};
TGatewayExtras ReadGatewayExtras(const std::vector<std::string>& lines);

// The lines held by the bytes of a Gateway.dat: always at least one (empty)
// line. A lone last byte, which makes no pair, is ignored.
std::vector<std::string> DecodeGateway(const std::string& bytes);

// The bytes of a Gateway.dat holding the lines; each pair's first byte is
// random. Throws std::invalid_argument when a line holds the character 23
// or a line break.
std::string EncodeGateway(const std::vector<std::string>& lines);

}  // namespace quorvine
