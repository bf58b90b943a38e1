// quorvine-gateway: writes and shows Gateway.dat, the connection settings
// of online play.
//
//   quorvine-gateway write FILE --host H [--host H2]... --database D --user U
//       reads the password from the first line of standard input and writes
//       FILE, readable and writable by its owner only (mode 0600); the first
//       host is line 1, further ones (the other nodes of a cluster, each
//       "host" or "host:port") follow the password from line 5 on
//       --tls-ca system|CA  the connection must be encrypted, the server's
//       certificate signed by the system's authorities or by those of the
//       PEM file CA (a relative path counts from the folder of FILE on the
//       player's machine): a last line "tls=..."
//       --timeout N  the seconds (1 to 3600) an answer of the server is
//       waited for, instead of 30: a line "timeout=N" before it
//   quorvine-gateway show FILE
//       prints the four lines of FILE, then its further lines (hosts, and
//       "tls=..." when the connection is encrypted)
//   quorvine-gateway name-data
//       prints the SQL that fills the table Podoby of online/names.sql (the
//       characters a name may not hold and the look-alike skeleton of each
//       other one) from this machine's ICU; scripts/db-setup.sh pipes it
//       into a secure database
//
// Bad input: one line on standard error, exit code 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/gateway_file.h"
#include "tools/gateway_tool/name_data.h"

namespace {

struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* Usage =
    "usage: quorvine-gateway write FILE --host H [--host H2]... --database D --user U [--tls-ca system|CA]"
    " [--timeout N]"
    " (password on stdin)"
    " | show FILE | name-data";

struct TWriteOptions {
  std::vector<std::string> Hosts;
  std::map<std::string, std::string> Values;  // --database, --user, --tls-ca, --timeout
};

TWriteOptions WriteOptions(int argc, char** argv) {
  TWriteOptions options;
  for (int i = 3; i < argc; i += 2) {
    const std::string name = argv[i];
    if ((name != "--host" && name != "--database" && name != "--user" && name != "--tls-ca" && name != "--timeout") ||
        i + 1 >= argc) {
      throw TUsageError(Usage);
    }
    if (name == "--host") {
      if (*argv[i + 1] == '\0') throw TUsageError("empty --host");
      for (const char* prefix : {quorvine::GatewayTlsPrefix, quorvine::GatewayTimeoutPrefix}) {
        if (std::string(argv[i + 1]).rfind(prefix, 0) == 0)
          throw TUsageError(std::string("a host may not begin with ") + prefix);
      }
      options.Hosts.emplace_back(argv[i + 1]);
    } else if (name == "--tls-ca" && *argv[i + 1] == '\0') {
      throw TUsageError("empty --tls-ca");
    } else if (name == "--timeout" && quorvine::GatewayTimeoutSeconds(argv[i + 1]) == 0) {
      throw TUsageError("--timeout takes seconds from 1 to 3600");
    } else {
      options.Values[name] = argv[i + 1];
    }
  }
  if (options.Hosts.empty()) throw TUsageError("missing --host");
  for (const char* needed : {"--database", "--user"}) {
    if (!options.Values.count(needed)) throw TUsageError(std::string("missing ") + needed);
  }
  return options;
}

std::string PasswordFromInput() {
  std::string password;
  if (!std::getline(std::cin, password)) throw TUsageError("no password on standard input");
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw TUsageError("cannot write " + path + ": " + std::strerror(errno));
  // An older file keeps its mode when opened: make it the owner's alone.
  const bool ok =
      ::fchmod(fd, 0600) == 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const int error = errno;
  ::close(fd);
  if (!ok) throw TUsageError("cannot write " + path + ": " + std::strerror(error));
}

int Write(int argc, char** argv) {
  const auto options = WriteOptions(argc, argv);
  const std::string password = PasswordFromInput();
  std::string bytes;
  try {
    std::vector<std::string> lines{options.Hosts[0], options.Values.at("--database"), options.Values.at("--user"),
                                   password};
    lines.insert(lines.end(), options.Hosts.begin() + 1, options.Hosts.end());
    // The settings last, so that a reader that takes every further line
    // for a host tries the real hosts first.
    if (options.Values.count("--timeout")) {
      lines.push_back(quorvine::GatewayTimeoutPrefix + options.Values.at("--timeout"));
    }
    if (options.Values.count("--tls-ca")) lines.push_back(quorvine::GatewayTlsPrefix + options.Values.at("--tls-ca"));
    bytes = quorvine::EncodeGateway(lines);
  } catch (const std::invalid_argument& error) {
    throw TUsageError(error.what());
  }
  WriteFile(argv[2], bytes);
  return 0;
}

int Show(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw TUsageError("cannot read " + path);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::vector<std::string> lines = quorvine::DecodeGateway(bytes);
  if (lines.size() < 4) throw TUsageError(path + " holds fewer than four lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < 4 || !lines[i].empty()) std::cout << lines[i] << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 2 && std::string(argv[1]) == "name-data") {
      quorvine::WriteNameData(std::cout);
      std::cout.flush();
      return std::cout ? 0 : 1;
    }
    const std::string command = argc >= 3 ? argv[1] : "";
    if (command == "write") return Write(argc, argv);
    if (command == "show" && argc == 3) return Show(argv[2]);
    throw TUsageError(Usage);
  } catch (const TUsageError& error) {
    std::cerr << "quorvine-gateway: " << error.what() << '\n';
    return 2;
  } catch (const std::runtime_error& error) {
    std::cerr << "quorvine-gateway: " << error.what() << '\n';
    return 1;
  }
}
