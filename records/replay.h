// Reading a saved game step by step, and the folder of saved games.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/game_record.h"

namespace quorvine {

enum class ReplayAction {
  Restart,  // the game had ended: the read position is back at the first entry
  Leave,    // nothing (or only part of an entry) is left: back to the menu
  Resign,   // the side to move resigned
  Draw,     // a draw was agreed
  Move,     // play Move
};

struct ReplayEvent {
  ReplayAction Action = ReplayAction::Leave;
  RecordedMove Move;
};

// The next step of a replay from the record's read position.
ReplayEvent NextReplayEvent(TGameRecord& record, bool gameOver);

// A saved game as the folder holds it. Both names are the file system's
// own bytes, which need not be valid UTF-8.
struct TSavedGame {
  std::string Name;      // the file name less its extension, as the list shows it
  std::string FileName;  // the whole file name, to open it by
};

// The saved games in folder: regular files whose name ends in ".gam" in any
// letter case, in the order the folder lists them. A missing folder lists
// nothing.
std::vector<TSavedGame> ListSavedGames(const std::string& folder);

// Why a name typed at the save prompt cannot be used, or nullopt when it
// can: a name must stay inside the folder of saved games. The empty name is
// allowed (it saves ".gam").
std::optional<std::string> SaveNameProblem(const std::string& name);

}  // namespace quorvine
