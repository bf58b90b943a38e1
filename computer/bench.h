// The engine's speed signature: a fixed set of positions searched to a
// fixed depth.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace quorvine {

inline constexpr int DefaultBenchDepth = 6;

// The bench positions (FEN, searched under the program's rules).
const std::vector<std::string_view>& BenchPositions();

struct BenchTotals {
  std::int64_t Nodes = 0;
  std::int64_t Milliseconds = 0;
};

// Searches every bench position to depth and reports each one's node count
// and the totals; the last line is "nps <N>".
BenchTotals RunBenchmark(int depth, std::ostream& out);

}  // namespace quorvine
