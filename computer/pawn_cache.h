// What the evaluation reads from the pawns alone, kept per pawn structure:
// a search meets few structures and evaluates each of them many times.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvine {

struct TPawnFigures {
  // Each side's rearmost pawn per file (files 1..8; 0 and 9 are borders):
  // the row, or 0 (white) and 7 (black) when the file has none.
  std::uint8_t Row[2][10] = {};
  // 100 a pawn.
  std::int32_t Material[2] = {};
  // The sum of the pawns' own terms: table, doubled, isolated, backward
  // and passed.
  std::int32_t Score[2] = {};
  // What the pawns add to the safety of each side's king by the king's
  // column: the shields of the wing a king stands on, or the open files
  // about a king in the centre.
  std::int16_t Shelter[2][8] = {};
};

// A table of the figures of the structures last met, by the two sides' pawn
// sets, which an entry keeps whole: an entry serves only its own structure.
// One cache per evaluator: it is scratch of one thread.
class TPawnCache {
 public:
  TPawnCache();

  const TPawnFigures& Figures(std::uint64_t whitePawns, std::uint64_t blackPawns);

 private:
  struct TEntry {
    std::uint64_t Pawns[2];
    TPawnFigures Figures;
  };
  std::vector<TEntry> Entries;
};

// The figures of one structure, computed afresh.
TPawnFigures ComputePawnFigures(std::uint64_t whitePawns, std::uint64_t blackPawns);

}  // namespace quorvine
