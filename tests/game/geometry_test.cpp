// Squares and pixels of the board in both orientations.
#include <gtest/gtest.h>

#include "game/board_geometry.h"

namespace quorvine {
namespace {

// Each square is an eighth of the board's side, and the side is the width less CoordinateStrip. By
// the 820 cases the eighth is 100 pixels, so the side is 800 and the strip 20. Square 52 is column
// 4, row 6, giving (400,600). Turned, it is column 3, row 1, giving (300,100), the same origin as
// square 11 unturned.
TEST(BoardGeometry, SquareOriginInBothOrientations) {
  struct TCase {
    int Square, Width;
    bool Turned;
    QPoint Origin;
  };
  // Width 123 leaves a side of 103. Square 9 is column 1, so 103*1/8 truncates to 12; turned it is
  // column 6, so 618/8 truncates to 77.
  const TCase cases[] = {
      {0, 820, false, {0, 0}},      {63, 820, false, {700, 700}}, {63, 820, true, {0, 0}},
      {0, 820, true, {700, 700}},   {52, 820, false, {400, 600}}, {52, 820, true, {300, 100}},
      {11, 820, false, {300, 100}}, {9, 123, false, {12, 12}},    {9, 123, true, {77, 77}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SquareOriginOn(c.Square, c.Width, c.Turned), c.Origin) << c.Square << (c.Turned ? " turned" : "");
  }
}

// A pixel maps back by dividing by the eighth of the side. (99,0) is still square 0 and (100,0)
// starts square 1. At width 20 the side is 0, so no pixel names a square.
TEST(BoardGeometry, SquareAtInBothOrientations) {
  struct TCase {
    int X, Y, Width;
    bool Turned;
    int Square;
  };
  const TCase cases[] = {
      {0, 0, 820, false, 0},
      {799, 799, 820, false, 63},
      {0, 0, 820, true, 63},
      {799, 799, 820, true, 0},
      {450, 650, 820, false, 52},
      {450, 650, 820, true, 11},
      {99, 0, 820, false, 0},
      {100, 0, 820, false, 1},
      // The coordinate strips and the outside name no square.
      {800, 10, 820, false, -1},
      {10, 800, 820, true, -1},
      {819, 819, 820, false, -1},
      {-1, 5, 820, false, -1},
      {5, 5, 20, false, -1},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SquareAtOn(c.X, c.Y, c.Width, c.Turned), c.Square) << c.X << "," << c.Y << (c.Turned ? " turned" : "");
  }
}

// Width 28 leaves a side of 8, one pixel per square, so the origin and the last pixel coincide.
// Width 1001 gives uneven truncated edges that must still meet without gaps.
TEST(BoardGeometry, EveryPixelBelongsToTheSquareDrawnThere) {
  for (int width : {28, 123, 437, 640, 1001}) {
    const int side = width - CoordinateStrip;
    for (bool turned : {false, true}) {
      for (int square = 0; square < 64; ++square) {
        const QPoint origin = SquareOriginOn(square, width, turned);
        // The last pixel of the square is where the next square's origin
        // begins, less one.
        const int column = turned ? 7 - square % 8 : square % 8;
        const int row = turned ? 7 - square / 8 : square / 8;
        const QPoint last(side * (column + 1) / 8 - 1, side * (row + 1) / 8 - 1);
        EXPECT_EQ(SquareAtOn(origin.x(), origin.y(), width, turned), square) << width;
        EXPECT_EQ(SquareAtOn(last.x(), last.y(), width, turned), square) << width;
      }
    }
  }
}

// By these cases a first argument of 0 never turns the board and 1 always does. With 2, the second
// argument decides.
TEST(BoardGeometry, OrientationFollowsTheChoice) {
  EXPECT_FALSE(BoardTurned(0, 0));
  EXPECT_FALSE(BoardTurned(0, 1));
  EXPECT_TRUE(BoardTurned(1, 0));
  EXPECT_TRUE(BoardTurned(1, 1));
  EXPECT_FALSE(BoardTurned(2, 0));
  EXPECT_TRUE(BoardTurned(2, 1));
}

// Square 52, column 4 and row 6 counted from a8, reads as E2.
TEST(BoardGeometry, SquareLabel) {
  EXPECT_EQ(SquareLabelText(52), "[E2]");
  EXPECT_EQ(SquareLabelText(0), "[A8]");
  EXPECT_EQ(SquareLabelText(63), "[H1]");
}

}  // namespace
}  // namespace quorvine
