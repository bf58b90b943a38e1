/*
 * Turns Forsyth-Edwards text into a board position, and coordinate texts into squares and moves.
 * LoadFen checks every field into locals and a scratch placement. Only when all of them pass does
 * it copy them into the board and call PositionChanged, so a failure leaves the board untouched.
 */
#include "engine/fen.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "engine/types.h"

namespace quorvine {
namespace {

// Runs of whitespace separate fields, so leading, trailing or doubled spaces yield no empty field.
std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> fields;
  std::istringstream in{std::string(text)};
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

// The digits must fill the whole text, nine at most, and land in 0..max: "12x" fails because
// from_chars stops before the x, and "+5" fails because from_chars takes no plus sign.
bool ParseNumber(std::string_view text, long max, long& value) {
  if (text.empty() || text.size() > 9) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= max;
}

struct Placement {
  std::uint8_t Color[64];
  std::uint8_t Piece[64];
};

// Rank 8 is row 0. On success each of the 64 squares was written exactly once, since columns only
// advance and every slash and the end demand a full row.
bool ParsePlacement(std::string_view text, Placement& p, std::string& error) {
  constexpr std::string_view letters = "pnbrqk";
  int row = 0, column = 0, count[2] = {0, 0};
  for (char c : text) {
    if (c == '/') {
      // The eighth slash pushes row to 8 and fails.
      if (column != 8 || ++row > 7) return error = "each rank must hold exactly 8 squares", false;
      column = 0;
    } else if (c >= '1' && c <= '8') {
      for (int n = c - '0'; n > 0; --n, ++column) {
        if (column >= 8) return error = "a rank holds more than 8 squares", false;
        p.Color[row * 8 + column] = NoColor;
        p.Piece[row * 8 + column] = NoPiece;
      }
    } else {
      // Setting bit 0x20 lowers an uppercase letter, so "K" and "k" both find index 5; the
      // letter's place in the string is the piece code.
      const auto piece = letters.find(static_cast<char>(c | 0x20));
      if (piece == std::string_view::npos) return error = std::string("unknown piece letter '") + c + "'", false;
      if (column >= 8) return error = "a rank holds more than 8 squares", false;
      const std::uint8_t colour = (c >= 'a') ? Black : White;
      if (++count[colour] > MaxPiecesPerSide) return error = "a side has more than 16 pieces", false;
      p.Color[row * 8 + column] = colour;
      p.Piece[row * 8 + column] = static_cast<std::uint8_t>(piece);
      ++column;
    }
  }
  if (row != 7 || column != 8) return error = "the placement must describe 8 ranks of 8 squares", false;
  return true;
}

// A letter's place in KQkq is its flag bit, so "Kq" gives 1 | 8 = 9; a repeated letter fails.
bool ParseCastling(std::string_view text, std::uint8_t& rights) {
  rights = 0;
  if (text == "-") return true;
  constexpr std::string_view letters = "KQkq";
  for (char c : text) {
    const auto i = letters.find(c);
    if (i == std::string_view::npos || (rights & (1u << i))) return false;
    rights |= static_cast<std::uint8_t>(1u << i);
  }
  return !text.empty();
}

}  // namespace

std::optional<int> SquareFromName(std::string_view name) {
  if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8') return std::nullopt;
  // Rank 8 maps to row 0: "e4" gives (8 - 4) * 8 + 4 = 36.
  return (8 - (name[1] - '0')) * 8 + (name[0] - 'a');
}

bool LoadFen(TCBoard& board, std::string_view fen, std::string& error) {
  const std::vector<std::string> f = SplitFields(fen);
  if (f.size() < 4 || f.size() > 6) return error = "a FEN has 4 to 6 fields", false;
  Placement placement;
  if (!ParsePlacement(f[0], placement, error)) return false;
  if (f[1] != "w" && f[1] != "b") return error = "the side to move must be w or b", false;
  std::uint8_t rights = 0;
  if (!ParseCastling(f[2], rights)) return error = "bad castling field '" + f[2] + "'", false;
  std::optional<int> ep = NoSquare;
  // ep is assigned inside the condition, so it keeps NoSquare only for a dash.
  if (f[3] != "-" && !(ep = SquareFromName(f[3]))) return error = "bad en-passant field '" + f[3] + "'", false;
  long clock = 0, fullmove = 1;
  if (f.size() > 4 && !ParseNumber(f[4], 255, clock)) return error = "bad halfmove clock '" + f[4] + "'", false;
  if (f.size() > 5 && !ParseNumber(f[5], 999999999, fullmove))
    return error = "bad fullmove number '" + f[5] + "'", false;

  // Nothing has been written to the board before this point.
  std::copy(std::begin(placement.Color), std::end(placement.Color), board.SquareColor);
  std::copy(std::begin(placement.Piece), std::end(placement.Piece), board.SquarePiece);
  board.SideToMove = f[1] == "w" ? White : Black;
  board.CastleRights = rights;
  board.EpSquare = static_cast<std::uint8_t>(*ep);
  board.HalfmoveClock = static_cast<std::uint8_t>(clock);
  for (auto& colour : board.CapturedPool) std::fill(std::begin(colour), std::end(colour), 0);
  board.PositionChanged();
  return true;
}

std::optional<MoveText> ParseMoveText(std::string_view text) {
  if (text.size() != 4 && text.size() != 5) return std::nullopt;
  const std::optional<int> from = SquareFromName(text.substr(0, 2)), to = SquareFromName(text.substr(2, 2));
  if (!from || !to) return std::nullopt;
  MoveText m{*from, *to, 0};
  if (text.size() == 5) {
    constexpr std::string_view letters = " nbrq";
    const auto code = letters.find(text[4]);
    // Index 0 is the space, so a blank fifth character is refused; "e7e8q" gives from 12, to 4,
    // promote 4.
    if (code == std::string_view::npos || code == 0) return std::nullopt;
    m.Promote = static_cast<int>(code);
  }
  return m;
}

}  // namespace quorvine
