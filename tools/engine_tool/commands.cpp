/*
 * Dispatches a parsed command line to perft, search, bench or help, all writing to the given
 * output stream. Parse errors go to err with a hint to try help. Later errors, such as a bad FEN,
 * an illegal move or a depth out of range, are thrown as Failure and caught in Run, so every bad
 * input gives one err line and exit code 2. Search and bench exist only when
 * QUORVINE_WITH_COMPUTER is defined; otherwise Run reports them as not available.
 */
#include "tools/engine_tool/commands.h"

#include <memory>

#include "engine/fen.h"
#include "engine/perft.h"
#include "engine/tcboard.h"
#include "tools/engine_tool/options.h"

#ifdef QUORVINE_WITH_COMPUTER
#include "computer/bench.h"
#include "computer/search_runner.h"
#endif

namespace quorvine::tool {
namespace {

constexpr const char* Usage =
    "usage:\n"
    "  quorvine-engine perft (--fen \"FEN\" | --startpos) [--rules 0|1|2|4] [--zone 7|8]\n"
    "                        [--moves m1 m2 ...] --depth N [--divide]\n"
    "  quorvine-engine search (--fen \"FEN\" | --startpos) [--rules 0|1|2|4] [--zone 7|8]\n"
    "                        [--moves m1 m2 ...] --depth D [--time MS]\n"
    "  quorvine-engine bench [--depth D]\n"
    "  quorvine-engine help\n";

struct Failure {
  std::string Message;
};

// Sets up the board from the options: position, rule set and played moves.
void SetUp(TCBoard& board, const Options& o) {
  board.RuleSet = static_cast<std::uint8_t>(o.Rules);
  // Any zone other than 8 becomes 7; ParseOptions lets only 7 or 8 through.
  board.PromotionZoneRank = static_cast<std::uint8_t>(o.Zone == 8 ? 8 : 7);
  std::string error;
  // With no --fen, the start position is loaded, which is what --startpos asks for.
  if (!LoadFen(board, o.Fen ? *o.Fen : std::string(StartFen), error)) throw Failure{"bad FEN: " + error};
  for (const std::string& text : o.Moves) {
    const auto move = ParseMoveText(text);
    if (!move) throw Failure{"bad move text '" + text + "'"};
    // Under rule set 1 a q accepts whatever promotion code the rules give.
    const int promote = (o.Rules == 1 && move->Promote == Queen) ? 0 : move->Promote;
    // GamePly is checked before each move, so the played moves never exceed MaxGamePlies; the
    // first failure throws and stops the setup.
    if (board.GamePly >= MaxGamePlies) throw Failure{"too many moves"};
    if (!board.PlayUserMove(move->From, move->To, promote)) throw Failure{"illegal move '" + text + "'"};
  }
}

int RunPerft(const Options& o, std::ostream& out) {
  // Depth is read without a presence check because ParseOptions requires --depth for perft and
  // search. Only the range is checked here.
  if (*o.Depth < 1 || *o.Depth > MaxPerftDepth) throw Failure{"--depth must be 1 to " + std::to_string(MaxPerftDepth)};
  auto board = std::make_unique<TCBoard>();
  SetUp(*board, o);
  // The plies already played plus the search depth must fit the undo capacity, so a long --moves
  // list can make an otherwise valid depth too large.
  if (board->GamePly + *o.Depth > UndoCapacity) throw Failure{"--depth too large after the moves played"};
  std::uint64_t nodes = 0;
  // PerftDivide calls back once per root move with that move's count; the total is printed after
  // those lines.
  if (o.Divide)
    nodes =
        PerftDivide(*board, *o.Depth, [&](TChessMove m, std::uint64_t n) { out << MoveToText(m) << ' ' << n << '\n'; });
  else
    nodes = Perft(*board, *o.Depth);
  out << "nodes " << nodes << '\n';
  return 0;
}

#ifdef QUORVINE_WITH_COMPUTER
int RunSearch(const Options& o, std::ostream& out) {
  if (*o.Depth < 1 || *o.Depth > MaxPlies) throw Failure{"--depth must be 1 to " + std::to_string(MaxPlies)};
  auto board = std::make_unique<TCBoard>();
  SetUp(*board, o);
  // Without --time, -1 is passed.
  const SearchResult result = RunSearchCommand(*board, *o.Depth, o.TimeMs ? static_cast<std::int32_t>(*o.TimeMs) : -1);
  for (const std::string& line : result.Lines) out << line << '\n';
  // A Best.From below 64 marks a real move; otherwise the line reads "none".
  out << "bestmove " << (result.Best.From < 64 ? MoveToText(result.Best) : std::string("none")) << '\n';
  return 0;
}

int RunBench(const Options& o, std::ostream& out) {
  // Bench is the one command where ParseOptions does not require --depth, so a default is used
  // here.
  const int depth = o.Depth.value_or(DefaultBenchDepth);
  if (depth < 1 || depth > MaxPlies) throw Failure{"--depth must be 1 to " + std::to_string(MaxPlies)};
  RunBenchmark(depth, out);
  return 0;
}
#endif

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto options = ParseOptions(args, error);
  if (!options) {
    err << "quorvine-engine: " << error << " (try: quorvine-engine help)\n";
    return 2;
  }
  try {
    // The comma expression writes the usage text and then returns 0.
    if (options->Command == "help") return out << Usage, 0;
    if (options->Command == "perft") return RunPerft(*options, out);
#ifdef QUORVINE_WITH_COMPUTER
    if (options->Command == "search") return RunSearch(*options, out);
    if (options->Command == "bench") return RunBench(*options, out);
#endif
    // Reached for search and bench in a build without QUORVINE_WITH_COMPUTER.
    err << "quorvine-engine: " << options->Command << " is not available in this build\n";
    return 2;
  } catch (const Failure& f) {
    err << "quorvine-engine: " << f.Message << '\n';
    return 2;
  }
}

}  // namespace quorvine::tool
