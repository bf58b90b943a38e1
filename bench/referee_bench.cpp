// The cost of one call of the referee's quorvine_play as a server makes it:
// a game of 40 moves (80 plies) replayed and one move added.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "referee/referee_functions.h"
#include "rules/online_game.h"
#include "rules/online_move.h"

namespace quorvine {
namespace {

// The text of a random legal move of the board's position, if any.
std::optional<std::string> RandomMove(TCBoard& board, std::mt19937& random) {
  std::vector<std::string> texts;
  for (std::uint32_t i = board.ListStart[0]; i < board.ListStart[1]; ++i) {
    const TChessMove move = board.MoveList[i].Move;
    if (board.IsLegal(move) && OnlineMoveIsSendable(board, move))
      texts.push_back(OnlineMoveText(move, board.SquarePiece[move.From]));
  }
  if (texts.empty()) return std::nullopt;
  return texts[random() % texts.size()];
}

// A running game of `plies` random legal plies and a legal move after it.
std::pair<std::string, std::string> RunningGame(int plies) {
  auto board = std::make_unique<TCBoard>();
  for (unsigned seed = 1;; ++seed) {
    std::mt19937 random(seed);
    std::string moves;
    for (int ply = 0; ply <= plies; ++ply) {
      if (PlayOnlineMoves(*board, moves) != TGameEnding::None) break;
      const std::optional<std::string> move = RandomMove(*board, random);
      if (!move) break;
      if (ply == plies) return {moves, *move};
      moves = *AddOnlineMove(*board, moves, *move);
    }
  }
}

void PlayOnAFortyMoveGame(benchmark::State& state) {
  const auto [moves, move] = RunningGame(80);
  std::vector<char*> values = {const_cast<char*>(moves.data()), const_cast<char*>(move.data())};
  std::vector<unsigned long> lengths = {moves.size(), move.size()};
  std::vector<Item_result> types = {STRING_RESULT, STRING_RESULT};
  std::vector<char> maybeNull = {1, 1};
  UDF_ARGS args{2, types.data(), values.data(), lengths.data(), maybeNull.data()};
  UDF_INIT init{};
  char message[MYSQL_ERRMSG_SIZE] = {};
  if (quorvine_play_init(&init, &args, message) != 0) {
    state.SkipWithError(message);
    return;
  }
  char result[256];
  unsigned long length = 0;
  char isNull = 0, error = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvine_play(&init, &args, result, &length, &isNull, &error));
  }
  if (isNull) state.SkipWithError("the move was refused");
  quorvine_play_deinit(&init);
}
BENCHMARK(PlayOnAFortyMoveGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvine
