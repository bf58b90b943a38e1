// A finished game as Portable Game Notation (PGN), for other chess
// programs: the seven standard tags, the variant's name, then the moves in
// standard algebraic notation (san_move.h) with their numbers, after a
// comment that states the rules, and the result. Lines stay under 80
// columns.
//
// The board's chess is not standard chess: a pawn always becomes a queen,
// there is no en passant, and a bishop, rook or queen may jump over one
// piece standing on the 3rd to 6th rank. The tag "Variant" names it and the
// comment at the start of the moves says what differs, so that a reader
// that knows only standard chess can tell why a jump looks illegal to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace quorvine {

inline constexpr std::string_view PgnVariantName = "Quorvine jump chess";

enum class TPgnResult { Unfinished, WhiteWins, BlackWins, Draw };

// The tag values; "?" stands for what is not known, "-" for a round of a
// game outside any event.
struct TPgnTags {
  std::string Event = "?";
  std::string Site = "?";
  std::string Date = "????.??.??";  // YYYY.MM.DD
  std::string Round = "-";
  std::string White = "?";
  std::string Black = "?";
};

// A game from the start position: its moves as the engine plays them.
struct TPgnGame {
  TPgnTags Tags;
  std::vector<TChessMove> Moves;
  TPgnResult Result = TPgnResult::Unfinished;
};

// The result's token: "1-0", "0-1", "1/2-1/2" or "*".
std::string_view PgnResultText(TPgnResult result);

// The date in the tag's form; a field out of range is written as "?".
std::string PgnDate(int year, int month, int day);

// The whole game, ending in a line break; none when a move is no legal move
// where it stands.
std::optional<std::string> WritePgn(const TPgnGame& game);

}  // namespace quorvine
