/*
 * Reads and writes gateway file bytes. Each character is stored as two bytes whose sum modulo 256
 * is its code, and GatewayLineEnd separates lines. Lines from the fifth on carry extras: a TLS
 * line, a timeout line, or a host.
 */
#include "online/gateway_file.h"

#include <sodium.h>

#include <stdexcept>

#include "online/sodium_start.h"

namespace quorvine {

std::vector<std::string> DecodeGateway(const std::string& bytes) {
  std::vector<std::string> lines(1);
  // An odd last byte is ignored; empty input gives one empty line.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto code =
        static_cast<unsigned char>(static_cast<unsigned char>(bytes[i]) + static_cast<unsigned char>(bytes[i + 1]));
    if (code == GatewayLineEnd) {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(code));
    }
  }
  return lines;
}

unsigned GatewayTimeoutSeconds(const std::string& text) {
  // Only one to four digits up to GatewayLongestTimeout count: "30" gives 30, while "3a" or ""
  // gives 0.
  if (text.empty() || text.size() > 4) return 0;
  unsigned seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    seconds = seconds * 10 + static_cast<unsigned>(c - '0');
  }
  return seconds <= GatewayLongestTimeout ? seconds : 0;
}

TGatewayExtras ReadGatewayExtras(const std::vector<std::string>& lines) {
  TGatewayExtras extras;
  const std::string tls = GatewayTlsPrefix;
  const std::string timeout = GatewayTimeoutPrefix;
  // The first four lines are skipped here. Empty lines add no host, and a later prefix line
  // replaces an earlier one.
  for (std::size_t n = 4; n < lines.size(); ++n) {
    if (lines[n].compare(0, tls.size(), tls) == 0) {
      extras.TlsCa = lines[n].substr(tls.size());
    } else if (lines[n].compare(0, timeout.size(), timeout) == 0) {
      extras.ReadTimeoutSeconds = GatewayTimeoutSeconds(lines[n].substr(timeout.size()));
    } else if (!lines[n].empty()) {
      extras.Hosts.push_back(lines[n]);
    }
  }
  return extras;
}

std::string EncodeGateway(const std::vector<std::string>& lines) {
  StartSodium();
  std::string bytes;
  const auto put = [&bytes](unsigned char code) {
    // The first byte is random and the second is code minus it, wrapping, so the pair still sums
    // to code.
    const auto first = static_cast<unsigned char>(randombytes_uniform(256));
    bytes.push_back(static_cast<char>(first));
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(code - first)));
  };
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // The separator goes only between lines, so decoding returns the same number of lines.
    if (n > 0) put(GatewayLineEnd);
    for (const char c : lines[n]) {
      if (c == static_cast<char>(GatewayLineEnd) || c == '\n' || c == '\r') {
        throw std::invalid_argument("a setting may not hold a line break or the character 23");
      }
      put(static_cast<unsigned char>(c));
    }
  }
  return bytes;
}

}  // namespace quorvine
