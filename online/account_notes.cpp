/*
 * Keeps account notes in a text file, one line of five lowercase hex fields per note. Every Keep
 * reads the whole file, drops this server's old line for the name, appends the new one, and writes
 * a fresh file that replaces the old one. Reading skips any line that does not parse and stops
 * after MostNotes lines.
 */
#include "online/account_notes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quorvine {
namespace {

constexpr std::size_t MostFieldBytes = 512;

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (const unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

std::optional<std::string> FromHex(const std::string& text) {
  // Odd lengths, more than MostFieldBytes bytes, and any character other than a lowercase hex
  // digit give no value, so the line is skipped.
  if (text.size() % 2 || text.size() > 2 * MostFieldBytes) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const std::string pair = text.substr(i, 2);
    if (pair.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
  }
  return bytes;
}

}  // namespace

TAccountNotes::TAccountNotes(std::string path, std::string server) : Path(std::move(path)), Server(std::move(server)) {}

// Each line: server, name, account, role and params, each in hex, split by spaces.
std::vector<TAccountNotes::TLine> TAccountNotes::Read() const {
  std::vector<TLine> lines;
  std::ifstream file(Path, std::ios::binary);
  // At most MostFileBytes are read; a missing file reads as no bytes and so gives no notes.
  std::string content(MostFileBytes, '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(file.gcount()));
  std::istringstream text(content);
  std::string line;
  while (std::getline(text, line) && lines.size() < MostNotes) {
    std::istringstream fields(line);
    std::string parts[5];
    std::optional<std::string> values[5];
    bool whole = true;
    for (int i = 0; i < 5 && whole; ++i) {
      // A line needs five valid fields; words after the fifth are ignored.
      whole = static_cast<bool>(fields >> parts[i]) && (values[i] = FromHex(parts[i])).has_value();
    }
    if (!whole) continue;
    lines.push_back({*values[0], *values[1], {*values[2], *values[3], *values[4]}});
  }
  return lines;
}

void TAccountNotes::Write(const std::vector<TLine>& lines) const {
  const std::string fresh = Path + ".new";
  {
    std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
    if (!file) return;
    // Only the owner may read or write the file, set before any note goes into it.
    chmod(fresh.c_str(), S_IRUSR | S_IWUSR);
    for (const TLine& line : lines) {
      file << Hex(line.Server) << ' ' << Hex(line.Name) << ' ' << Hex(line.Note.Account) << ' ' << Hex(line.Note.Role)
           << ' ' << Hex(line.Note.Params) << '\n';
    }
    if (!file) return;
  }
  // The old file is replaced only after the new one was written without error and closed at the
  // end of the block above.
  std::rename(fresh.c_str(), Path.c_str());
}

std::optional<TAccountNote> TAccountNotes::Find(const std::string& name) const {
  for (const TLine& line : Read()) {
    if (line.Server == Server && line.Name == name) return line.Note;
  }
  return std::nullopt;
}

void TAccountNotes::Keep(const std::string& name, const TAccountNote& note) {
  for (const std::string* field : {&name, &note.Account, &note.Role, &note.Params}) {
    // A field longer than Read accepts would make the kept line unreadable, so such a note is not
    // kept.
    if (field->size() > MostFieldBytes) return;
  }
  std::vector<TLine> lines = Read();
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const TLine& line) { return line.Server == Server && line.Name == name; }),
              lines.end());
  lines.push_back({Server, name, note});
  // Keeps the newest MostNotes: with 64 lines, the 65th pushes the first, oldest line out.
  if (lines.size() > MostNotes) lines.erase(lines.begin(), lines.end() - MostNotes);
  Write(lines);
}

}  // namespace quorvine
