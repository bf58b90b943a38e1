// Moves written as the engine's move texts, "e2e4 e7e5 e7e8q", for the
// tests of the records; a text that is no move fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fen.h"
#include "engine/types.h"

namespace quorvine {

inline TChessMove MoveOf(std::string_view text) {
  const auto m = ParseMoveText(text);
  EXPECT_TRUE(m) << text;
  return m ? TChessMove{static_cast<std::uint8_t>(m->From), static_cast<std::uint8_t>(m->To),
                        static_cast<std::uint8_t>(m->Promote)}
           : TChessMove{};
}

inline std::vector<TChessMove> MovesOf(std::string_view texts) {
  std::vector<TChessMove> moves;
  std::istringstream in{std::string(texts)};
  for (std::string text; in >> text;) moves.push_back(MoveOf(text));
  return moves;
}

}  // namespace quorvine
