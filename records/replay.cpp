/*
 * Steps through a record one event at a time and lists the saved-game folder. NextReplayEvent
 * returns a marker, a four-byte move or Leave when the bytes run out. ListSavedGames and
 * SaveNameProblem keep the save folder's names within the .gam files of that one folder.
 */
#include "records/replay.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace quorvine {

ReplayEvent NextReplayEvent(TGameRecord& record, bool gameOver) {
  ReplayEvent event;
  if (gameOver) {
    record.Seek(record.FirstEntry());
    event.Action = ReplayAction::Restart;
    return event;
  }
  const auto first = record.ReadByte();
  // With no byte left, the event keeps its default action, Leave.
  if (!first) return event;
  if (*first == ResignMarker || *first == DrawMarker) {
    event.Action = *first == ResignMarker ? ReplayAction::Resign : ReplayAction::Draw;
    return event;
  }
  // A cut-off entry moves the position to the end, so every later call also returns Leave.
  if (record.Remaining() < 3) {
    record.Seek(record.Size());
    return event;
  }
  std::uint8_t entry[4] = {*first, 0, 0, 0};
  // The check above makes sure three bytes remain, so each read has a value.
  for (int i = 1; i < 4; ++i) entry[i] = *record.ReadByte();
  event.Action = ReplayAction::Move;
  event.Move = DecodeMove(entry);
  return event;
}

namespace {

bool HasRecordExtension(const std::string& file) {
  // The name ".gam" alone passes and lists with an empty Name.
  if (file.size() < 4 || file[file.size() - 4] != '.') return false;
  std::string extension = file.substr(file.size() - 3);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "gam";
}

}  // namespace

std::vector<TSavedGame> ListSavedGames(const std::string& folder) {
  std::vector<TSavedGame> games;
  std::error_code ec;
  // Any error stops the listing quietly; a missing folder gives an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().native();
    if (!HasRecordExtension(file)) continue;
    if (!it->is_regular_file(ec)) continue;
    games.push_back({file.substr(0, file.size() - 4), file});
  }
  return games;
}

std::optional<std::string> SaveNameProblem(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos) return "the name must not contain / or \\";
  if (name.find('\0') != std::string::npos) return "the name must not contain a zero character";
  if (name == "..") return "the name must not name a parent folder";
  return std::nullopt;
}

}  // namespace quorvine
