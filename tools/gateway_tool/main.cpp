// quorvine-gateway: writes and shows Gateway.dat, the connection settings
// of online play.
//
//   quorvine-gateway write FILE --host H --database D --user U
//       reads the password from the first line of standard input and writes
//       FILE, readable and writable by its owner only (mode 0600)
//   quorvine-gateway show FILE
//       prints the four lines of FILE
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

namespace {

struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* Usage =
    "usage: quorvine-gateway write FILE --host H --database D --user U (password on stdin) | show FILE";

std::map<std::string, std::string> WriteOptions(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 3; i < argc; i += 2) {
    const std::string name = argv[i];
    if ((name != "--host" && name != "--database" && name != "--user") || i + 1 >= argc) {
      throw TUsageError(Usage);
    }
    options[name] = argv[i + 1];
  }
  for (const char* needed : {"--host", "--database", "--user"}) {
    if (!options.count(needed)) throw TUsageError(std::string("missing ") + needed);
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
  const bool ok = ::fchmod(fd, 0600) == 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const int error = errno;
  ::close(fd);
  if (!ok) throw TUsageError("cannot write " + path + ": " + std::strerror(error));
}

int Write(int argc, char** argv) {
  const auto options = WriteOptions(argc, argv);
  const std::string password = PasswordFromInput();
  std::string bytes;
  try {
    bytes = quorvine::EncodeGateway({options.at("--host"), options.at("--database"), options.at("--user"), password});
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
  for (std::size_t i = 0; i < 4; ++i) std::cout << lines[i] << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc >= 3 ? argv[1] : "";
    if (command == "write") return Write(argc, argv);
    if (command == "show" && argc == 3) return Show(argv[2]);
    throw TUsageError(Usage);
  } catch (const TUsageError& error) {
    std::cerr << "quorvine-gateway: " << error.what() << '\n';
    return 2;
  }
}
