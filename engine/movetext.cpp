// Coordinate move text.
#include <cstdio>

#include "engine/tcboard.h"

namespace quorvine {

std::string MoveToText(TChessMove move) {
  char text[16];
  const int from = move.From, to = move.To;
  auto file = [](int s) { return static_cast<char>('a' + s % 8); };
  // Square 0 is a8, and the rank counts down as s / 8 grows: square 52 gives file 52 % 8 = 4, 'e',
  // and rank 8 - 6 = 2, so e2.
  auto rank = [](int s) { return 8 - s / 8; };
  if (move.Promote == 0) {
    std::snprintf(text, sizeof text, "%c%d%c%d", file(from), rank(from), file(to), rank(to));
  } else {
    // Codes 1, 2 and 3 give n, b and r; any other nonzero code gives q.
    const char letter = move.Promote == 1 ? 'n' : move.Promote == 2 ? 'b' : move.Promote == 3 ? 'r' : 'q';
    std::snprintf(text, sizeof text, "%c%d%c%d%c", file(from), rank(from), file(to), rank(to), letter);
  }
  return text;
}

}  // namespace quorvine
