// Command line of quorvine-engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvine::tool {

struct Options {
  std::string Command;  // perft, search, bench, help
  std::optional<std::string> Fen;
  bool StartPos = false;
  int Rules = 4;
  int Zone = 7;
  std::vector<std::string> Moves;
  std::optional<int> Depth;
  std::optional<long long> TimeMs;
  bool Divide = false;
};

// Parses argv[1..]; on failure returns nullopt with error set.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace quorvine::tool
