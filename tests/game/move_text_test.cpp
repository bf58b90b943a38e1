// The move list's notation.
#include <gtest/gtest.h>

#include "game/move_text.h"

namespace quorvine {
namespace {

// Piece 0 writes a space for its missing letter and shows its from square only on a capture. The
// other pieces write their letter, Czech J S V D or English N B R Q, then an optional x and the
// destination. Piece 6 has no letter and no space.
TEST(MoveListText, LettersCapturesAndSquares) {
  struct Case {
    int Piece, From, To;
    bool Captured, Czech;
    const char* Text;
  };
  const Case cases[] = {
      {0, 52, 36, false, true, " e4"},  {0, 28, 19, true, false, " e5xd6"}, {1, 62, 45, false, true, "Jf3"},
      {1, 62, 45, false, false, "Nf3"}, {2, 61, 34, true, true, "Sxc4"},    {2, 61, 34, true, false, "Bxc4"},
      {3, 56, 48, false, true, "Va2"},  {4, 3, 39, false, true, "Dh4"},     {5, 60, 62, false, false, "Kg1"},
      {0, 12, 4, false, false, " e8"},  // a promotion carries no mark
      {6, 0, 63, false, false, "h1"},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveListText(c.Piece, c.From, c.To, c.Captured, c.Czech).toStdString(), c.Text);
}

}  // namespace
}  // namespace quorvine
