// quorvine_play and quorvine_outcome: a game's moves text replayed by the
// program's rules (rules/online_game.h) on a board of the statement's own.
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "referee/referee_functions.h"
#include "referee/udf_arguments.h"
#include "rules/online_game.h"

namespace quorvine {
namespace {

// What a function of a statement keeps between its calls: its last answer,
// which outlives the call until the next, and is no longer than the
// arguments it was made from. The board is the call's own, made and freed
// within it (a few hundred bytes on the stack, its move list and undo stack
// a few kilobytes on the heap): a statement may name the functions any
// number of times, and a board kept by each of them would let a short
// statement claim much. So the boards in use are at most one for each
// server thread inside a call.
struct TRefereeCall {
  std::string Answer;
};

bool StartCall(UDF_INIT* initid, UDF_ARGS* args, unsigned count, const char* function, char* message) {
  if (!RequireStringArguments(args, count, function, message)) return false;
  initid->ptr = reinterpret_cast<char*>(new (std::nothrow) TRefereeCall);
  if (initid->ptr == nullptr) {
    std::snprintf(message, 80, "%s: out of memory", function);
    return false;
  }
  initid->maybe_null = 1;
  initid->const_item = 0;
  // The server's own header has max_length as an unsigned long at the same
  // place; the connector's unsigned int writes its low bytes, and the
  // server's value before is far below 2^32.
  initid->max_length = static_cast<unsigned>(MaxMovesTextLength);
  return true;
}

void EndCall(UDF_INIT* initid) {
  delete reinterpret_cast<TRefereeCall*>(initid->ptr);
  initid->ptr = nullptr;
}

TRefereeCall* CallOf(UDF_INIT* initid) { return initid ? reinterpret_cast<TRefereeCall*>(initid->ptr) : nullptr; }

char* NoAnswer(unsigned long* length, char* isNull) {
  *isNull = 1;
  *length = 0;
  return nullptr;
}

char* Answer(TRefereeCall& call, std::optional<std::string> text, unsigned long* length, char* isNull) {
  if (!text) return NoAnswer(length, isNull);
  call.Answer = std::move(*text);
  *isNull = 0;
  *length = call.Answer.size();
  return call.Answer.data();
}

const char* EndingText(TGameEnding ending, const TCBoard& board) {
  switch (ending) {
    case TGameEnding::None:
      return "";
    case TGameEnding::Mate:
      return board.SideToMove == Black ? "white-mates" : "black-mates";
    case TGameEnding::Stalemate:
      return "stalemate";
    case TGameEnding::Repetition:
      return "repetition";
    case TGameEnding::FiftyMoves:
      return "fifty-moves";
  }
  return "";
}

std::optional<std::string> Play(UDF_ARGS* args) {
  const std::optional<std::string_view> moves = StringArgument(args, 0, MaxMovesTextLength);
  const std::optional<std::string_view> move = StringArgument(args, 1, MaxOnlineMoveTextLength);
  if (!moves || !move) return std::nullopt;
  TCBoard board;
  return AddOnlineMove(board, *moves, *move);
}

std::optional<std::string> Outcome(UDF_ARGS* args) {
  const std::optional<std::string_view> moves = StringArgument(args, 0, MaxMovesTextLength);
  if (!moves) return std::nullopt;
  TCBoard board;
  const std::optional<TGameEnding> ending = PlayOnlineMoves(board, *moves);
  if (!ending) return std::nullopt;
  return std::string(EndingText(*ending, board));
}

}  // namespace
}  // namespace quorvine

using namespace quorvine;

my_bool quorvine_play_init(UDF_INIT* initid, UDF_ARGS* args, char* message) {
  try {
    return StartCall(initid, args, 2, "quorvine_play", message) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

void quorvine_play_deinit(UDF_INIT* initid) { EndCall(initid); }

char* quorvine_play(UDF_INIT* initid, UDF_ARGS* args, char*, unsigned long* length, char* isNull, char* error) {
  TRefereeCall* call = CallOf(initid);
  try {
    if (call != nullptr) return Answer(*call, Play(args), length, isNull);
  } catch (...) {
  }
  *error = 0;
  return NoAnswer(length, isNull);
}

my_bool quorvine_outcome_init(UDF_INIT* initid, UDF_ARGS* args, char* message) {
  try {
    return StartCall(initid, args, 1, "quorvine_outcome", message) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

void quorvine_outcome_deinit(UDF_INIT* initid) { EndCall(initid); }

char* quorvine_outcome(UDF_INIT* initid, UDF_ARGS* args, char*, unsigned long* length, char* isNull, char* error) {
  TRefereeCall* call = CallOf(initid);
  try {
    if (call != nullptr) return Answer(*call, Outcome(args), length, isNull);
  } catch (...) {
  }
  *error = 0;
  return NoAnswer(length, isNull);
}
