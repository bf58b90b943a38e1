/*
 * Turns a game into PGN text. The tags go through WriteTag, which escapes each value and cuts it
 * short to fit one line. The moves are replayed on a fresh board from the online start position,
 * and PlaySanMove names each move in the position before it and then plays it. TLineFiller wraps
 * the rules comment, the numbered moves and the result at MaxLineLength. The first move that
 * cannot be played makes the whole result empty.
 */
#include "records/pgn_writer.h"

#include <algorithm>

#include "engine/tcboard.h"
#include "records/san_move.h"
#include "rules/online_game.h"

namespace quorvine {
namespace {

// No line is longer than this many characters.
constexpr std::size_t MaxLineLength = 79;

constexpr std::string_view RulesComment =
    "{Quorvine jump chess: standard chess, except that a pawn reaching the last rank always becomes a queen, "
    "there is no en passant capture, and a bishop, rook or queen whose line is blocked by a piece of either "
    "colour standing on the 3rd to 6th rank may also jump over that one piece to the square just beyond it, "
    "if that square is empty or holds an enemy piece.}";

// UTF-8 continuation bytes have the form 10xxxxxx, so counting only the other bytes counts
// characters, not bytes.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

// The value as a tag may hold it: quotes and backslashes escaped, control
// characters as spaces, and cut before the first character that would
// take the tag's line past MaxLineLength.
std::string TagValue(std::string_view value, std::size_t room) {
  std::string out;
  std::size_t used = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (IsContinuationByte(c)) {
      // A continuation byte adds no width; when out is still empty, it is a stray byte with no
      // lead byte and is dropped.
      if (!out.empty()) out += c;  // the rest of a character taken whole
      continue;
    }
    std::string piece(1, static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    if (c == '"' || c == '\\') piece.insert(piece.begin(), '\\');
    // An escaped quote costs two places. For example, with room 4, the value ab"c keeps ab\" and
    // cuts off c.
    if (used + piece.size() > room) break;
    used += piece.size();
    out += piece;
  }
  return out;
}

void WriteTag(std::string& out, std::string_view name, std::string_view value) {
  // The frame is the name plus '[', the space, the two quotes and ']'. For Event that is 10, which
  // leaves 69 for the value.
  const std::size_t frame = name.size() + 5;  // [Name "..."]
  out += '[';
  out += name;
  out += " \"";
  out += TagValue(value, MaxLineLength - frame);
  out += "\"]\n";
}

// Words joined by single spaces, a line break wherever the next word would
// pass MaxLineLength.
class TLineFiller {
 public:
  void Add(std::string_view word) {
    const std::size_t length = Characters(word);
    // A word longer than the limit is still written whole on a line of its own; breaks fall only
    // between words.
    if (lineLength_ > 0 && lineLength_ + 1 + length > MaxLineLength) {
      text_ += '\n';
      lineLength_ = 0;
    }
    if (lineLength_ > 0) {
      text_ += ' ';
      ++lineLength_;
    }
    text_ += word;
    lineLength_ += length;
  }
  void AddWords(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
      // When no space is left, find returns npos and the minimum turns it into the text's end.
      // Runs of spaces give empty words, which are skipped.
      const std::size_t end = std::min(text.find(' ', start), text.size());
      if (end > start) Add(text.substr(start, end - start));
      start = end + 1;
    }
  }
  std::string Finish() { return text_ + '\n'; }

 private:
  std::string text_;
  std::size_t lineLength_ = 0;
};

}  // namespace

std::string_view PgnResultText(TPgnResult result) {
  switch (result) {
    case TPgnResult::WhiteWins:
      return "1-0";
    case TPgnResult::BlackWins:
      return "0-1";
    case TPgnResult::Draw:
      return "1/2-1/2";
    case TPgnResult::Unfinished:
      break;
  }
  return "*";
}

std::string PgnDate(int year, int month, int day) {
  const auto field = [](int value, int low, int high, int width) {
    if (value < low || value > high) return std::string(static_cast<std::size_t>(width), '?');
    std::string digits = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
  };
  return field(year, 1, 9999, 4) + '.' + field(month, 1, 12, 2) + '.' + field(day, 1, 31, 2);
}

std::optional<std::string> WritePgn(const TPgnGame& game) {
  std::string out;
  const TPgnTags& tags = game.Tags;
  WriteTag(out, "Event", tags.Event);
  WriteTag(out, "Site", tags.Site);
  WriteTag(out, "Date", tags.Date);
  WriteTag(out, "Round", tags.Round);
  WriteTag(out, "White", tags.White);
  WriteTag(out, "Black", tags.Black);
  WriteTag(out, "Result", PgnResultText(game.Result));
  WriteTag(out, "Variant", PgnVariantName);
  out += '\n';

  TLineFiller moves;
  moves.AddWords(RulesComment);
  TCBoard board;
  StartOnlineGame(board);
  for (std::size_t i = 0; i < game.Moves.size(); ++i) {
    // PlaySanMove also plays the move, so the board is ready to name the next one.
    const std::optional<std::string> text = PlaySanMove(board, game.Moves[i]);
    if (!text) return std::nullopt;
    // White's move stays on the line of its number.
    moves.Add(i % 2 == 0 ? std::to_string(i / 2 + 1) + ". " + *text : *text);
  }
  moves.Add(PgnResultText(game.Result));
  return out + moves.Finish();
}

}  // namespace quorvine
