// Gateway.dat: the four connection settings of online play (host, database,
// user, password), one line each, stored scrambled: every character is a
// pair of bytes whose sum modulo 256 is its code, and the code 23 ends a
// line. Lines 5 and on name further hosts (the nodes of a cluster) and,
// in a line "tls=CA", the connection's encryption: CA is "system" (the
// system's trusted authorities) or a file of trusted certificates, a
// relative path counting from the folder of Gateway.dat, and, in a line
// "timeout=N", the seconds a statement's answer is waited for (1 to 3600;
// 30 without it). A reader of four lines sees none of them. No Qt here.
#pragma once

#include <string>
#include <vector>

namespace quorvine {

inline constexpr unsigned char GatewayLineEnd = 23;
// Bytes of a Gateway.dat that are read: four settings take a few hundred,
// and a longer file is read only this far.
inline constexpr long long GatewayFileLimit = 4096;

inline constexpr const char* GatewayTlsPrefix = "tls=";
inline constexpr const char* GatewayTimeoutPrefix = "timeout=";
inline constexpr unsigned GatewayLongestTimeout = 3600;

// What lines 5 and on of a Gateway.dat say: the further hosts in their
// order, the encryption's authority of the last "tls=" line ("" when there
// is none: no encryption), and the read timeout of the last "timeout=" line
// (0 when there is none or its value is not a number of seconds from 1 to
// GatewayLongestTimeout: the link's own).
struct TGatewayExtras {
  std::vector<std::string> Hosts;
  std::string TlsCa;
  unsigned ReadTimeoutSeconds = 0;
};

// The seconds of a timeout setting's text ("30"); 0 when it is no number
// from 1 to GatewayLongestTimeout.
unsigned GatewayTimeoutSeconds(const std::string& text);
TGatewayExtras ReadGatewayExtras(const std::vector<std::string>& lines);

// The lines held by the bytes of a Gateway.dat: always at least one (empty)
// line. A lone last byte, which makes no pair, is ignored.
std::vector<std::string> DecodeGateway(const std::string& bytes);

// The bytes of a Gateway.dat holding the lines; each pair's first byte is
// random. Throws std::invalid_argument when a line holds the character 23
// or a line break.
std::string EncodeGateway(const std::vector<std::string>& lines);

}  // namespace quorvine
