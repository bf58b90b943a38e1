// What the program keeps of the players' own database accounts on a secure
// server, so that a later login connects as the player's own account at
// once: the account's name, its role and the salt and limits of the
// player's key. None of it is a secret (the account's password is derived
// from the password typed at each login); it lets the login skip the game's
// account of Gateway.dat, whose connections every holder of that file may
// see and end. A note that no longer fits (another password, another host,
// a server set up anew) only sends the login the game's account's way. No Qt
// here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvine {

struct TAccountNote {
  std::string Account;
  std::string Role;
  std::string Params;
};

// The notes of one server (its host and database) in one file, one line a
// note; bounded: at most MostNotes notes (the oldest go), lines and fields
// of bounded length, anything else in the file skipped.
class TAccountNotes {
 public:
  static constexpr std::size_t MostNotes = 64;
  static constexpr std::size_t MostFileBytes = 64 * 1024;

  TAccountNotes(std::string path, std::string server);

  std::optional<TAccountNote> Find(const std::string& name) const;
  // Keeps the note (the newest last) and writes the file; a file that
  // cannot be written is no error: the next login goes the longer way.
  void Keep(const std::string& name, const TAccountNote& note);

 private:
  struct TLine {
    std::string Server, Name;
    TAccountNote Note;
  };
  std::vector<TLine> Read() const;
  void Write(const std::vector<TLine>& lines) const;

  std::string Path;
  std::string Server;
};

}  // namespace quorvine
