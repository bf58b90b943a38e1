/*
 * These tests fix the text form of moves, where squares run from a8 as 0 to h1 as 63, rank 8
 * first, and MoveToText, SquareFromName and ParseMoveText must agree on it.
 */
#include <gtest/gtest.h>

#include "engine/fen.h"
#include "engine/tcboard.h"

namespace quorvine {
namespace {

TEST(MoveText, CoordinatesAndPromotionLetters) {
  struct Case {
    TChessMove Move;
    const char* Text;
  };
  // The text ignores legality, so e4e4 still prints. Promotion codes 1, 2 and 3 print n, b and r;
  // 4, 5 and 255 all print q; and 0 adds no letter.
  const Case cases[] = {
      {{0, 63, 0}, "a8h1"},   {{52, 36, 0}, "e2e4"},  {{14, 6, 4}, "g7g8q"}, {{49, 57, 4}, "b2b1q"},
      {{36, 36, 3}, "e4e4r"}, {{36, 36, 1}, "e4e4n"}, {{8, 0, 2}, "a7a8b"},  {{8, 0, 5}, "a7a8q"},
      {{8, 0, 255}, "a7a8q"}, {{60, 62, 0}, "e1g1"},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveToText(c.Move), c.Text);
}

TEST(MoveText, SquareNames) {
  const std::pair<const char*, int> squares[] = {{"a8", 0}, {"h8", 7}, {"e4", 36}, {"a1", 56}, {"h1", 63}};
  for (const auto& [name, square] : squares) EXPECT_EQ(SquareFromName(name), square) << name;
  // A square name is exactly two characters, a lowercase file a to h and a digit 1 to 8.
  for (const char* bad : {"", "e", "e44", "i4", "e0", "e9", "E4", "4e"}) EXPECT_FALSE(SquareFromName(bad)) << bad;
}

TEST(MoveText, ParsingIsTheInverse) {
  for (const char* text : {"a8h1", "e2e4", "g7g8q", "e4e4r", "b7b8n", "c2c1b"}) {
    const auto m = ParseMoveText(text);
    ASSERT_TRUE(m) << text;
    EXPECT_EQ(MoveToText({static_cast<std::uint8_t>(m->From), static_cast<std::uint8_t>(m->To),
                          static_cast<std::uint8_t>(m->Promote)}),
              text);
  }
  for (const char* bad : {"", "e2", "e2e9", "i2e4", "e2e4k", "e2e4qq", "E2E4"}) EXPECT_FALSE(ParseMoveText(bad)) << bad;
}

}  // namespace
}  // namespace quorvine
