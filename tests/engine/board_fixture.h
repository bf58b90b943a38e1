// Helpers shared by the engine tests.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/fen.h"
#include "engine/tcboard.h"

namespace quorvine::test {

// A board in the given position and rule set.
std::unique_ptr<TCBoard> BoardAt(const std::string& fen, int rules = 4, int zone = 7);

// Texts of the ply-0 segment in generation order.
std::vector<std::string> SegmentTexts(const TCBoard& board);

// Texts of the legal moves of the position (played and taken back).
std::set<std::string> LegalTexts(TCBoard& board);

// Score of the ply-0 entry with the given text; fails the test when absent.
int ScoreOf(const TCBoard& board, const std::string& text);

// Plays a coordinate move text with PlayUserMove (promote 0).
bool Play(TCBoard& board, const std::string& text);

}  // namespace quorvine::test
