// The cost of one call of the referee's functions as a server makes it:
// quorvine_play on a game of 40 moves (80 plies) and of 150 moves, replayed
// and one move added; quorvine_outcome of the game before the first move
// (mostly the call's own board); quorvine_password_ok checking a hash at
// the ceiling of its cost, and refusing one far above it and one while
// every slot is taken, both without hashing.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "referee/password_work.h"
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

// A function's arguments as the server hands them over.
class TBenchArguments {
 public:
  explicit TBenchArguments(std::vector<std::string> values) : Values(std::move(values)) {
    for (std::string& value : Values) {
      Pointers.push_back(value.data());
      Lengths.push_back(value.size());
    }
    Types.assign(Values.size(), STRING_RESULT);
    MaybeNull.assign(Values.size(), 1);
    Args = {static_cast<unsigned>(Values.size()), Types.data(), Pointers.data(), Lengths.data(), MaybeNull.data()};
  }
  UDF_ARGS* Get() { return &Args; }

 private:
  std::vector<std::string> Values;
  std::vector<char*> Pointers;
  std::vector<unsigned long> Lengths;
  std::vector<Item_result> Types;
  std::vector<char> MaybeNull;
  UDF_ARGS Args{};
};

using TInit = my_bool (*)(UDF_INIT*, UDF_ARGS*, char*);
using TDeinit = void (*)(UDF_INIT*);
using TStringFunction = char* (*)(UDF_INIT*, UDF_ARGS*, char*, unsigned long*, char*, char*);

void StringCalls(benchmark::State& state, TInit init, TStringFunction function, TDeinit deinit,
                 std::vector<std::string> values) {
  TBenchArguments args(std::move(values));
  UDF_INIT initid{};
  char message[MYSQL_ERRMSG_SIZE] = {};
  if (init(&initid, args.Get(), message) != 0) {
    state.SkipWithError(message);
    return;
  }
  char result[256];
  unsigned long length = 0;
  char isNull = 0, error = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(function(&initid, args.Get(), result, &length, &isNull, &error));
  }
  if (isNull) state.SkipWithError("the call answered NULL");
  deinit(&initid);
}

void PlayOnAFortyMoveGame(benchmark::State& state) {
  const auto [moves, move] = RunningGame(80);
  StringCalls(state, quorvine_play_init, quorvine_play, quorvine_play_deinit, {moves, move});
}
BENCHMARK(PlayOnAFortyMoveGame)->Unit(benchmark::kMicrosecond);

void PlayOnAHundredAndFiftyMoveGame(benchmark::State& state) {
  const auto [moves, move] = RunningGame(300);
  StringCalls(state, quorvine_play_init, quorvine_play, quorvine_play_deinit, {moves, move});
}
BENCHMARK(PlayOnAHundredAndFiftyMoveGame)->Unit(benchmark::kMicrosecond);

void OutcomeBeforeTheFirstMove(benchmark::State& state) {
  StringCalls(state, quorvine_outcome_init, quorvine_outcome, quorvine_outcome_deinit, {""});
}
BENCHMARK(OutcomeBeforeTheFirstMove)->Unit(benchmark::kMicrosecond);

// A text hash of "secret" with the limits given.
std::string StoredHash(unsigned long long memoryKiB, unsigned long long passes) {
  char hash[crypto_pwhash_STRBYTES] = {};
  if (sodium_init() < 0 || crypto_pwhash_str(hash, "secret", 6, passes, memoryKiB * 1024) != 0) return {};
  return hash;
}

// One quorvine_password_ok of "secret" against stored, answering `expected`
// (-1: NULL).
void PasswordCalls(benchmark::State& state, const std::string& stored, long long expected) {
  TBenchArguments args({stored, "secret"});
  UDF_INIT initid{};
  char message[MYSQL_ERRMSG_SIZE] = {};
  if (stored.empty() || quorvine_password_ok_init(&initid, args.Get(), message) != 0) {
    state.SkipWithError("no hash, or the function was not prepared");
    return;
  }
  char isNull = 0, error = 0;
  long long answer = 0;
  for (auto _ : state) {
    answer = quorvine_password_ok(&initid, args.Get(), &isNull, &error);
    benchmark::DoNotOptimize(answer);
  }
  if ((isNull ? -1 : answer) != expected) state.SkipWithError("an unexpected answer");
  quorvine_password_ok_deinit(&initid);
}

void PasswordAtTheCeiling(benchmark::State& state) {
  PasswordCalls(state, StoredHash(MostCheckedPasswordMemoryKiB, MostCheckedPasswordWork / MostCheckedPasswordMemoryKiB),
                1);
}
BENCHMARK(PasswordAtTheCeiling)->Unit(benchmark::kMillisecond)->Iterations(10);

// 256 MiB and 10 passes, the most a new account's key may cost: its limits
// written over a cheap hash, which is never hashed.
void PasswordFarAboveTheCeilingRefused(benchmark::State& state) {
  const std::string cheap = StoredHash(LeastPasswordMemoryKiB, LeastPasswordPasses);
  const std::string limits = "$argon2id$v=19$m=" + std::to_string(LeastPasswordMemoryKiB) + ",t=2,p=1$";
  PasswordCalls(state, "$argon2id$v=19$m=262144,t=10,p=1$" + cheap.substr(limits.size()), -1);
}
BENCHMARK(PasswordFarAboveTheCeilingRefused)->Unit(benchmark::kMicrosecond);

// Every slot taken: a hash at the ceiling is refused unhashed.
void PasswordWhileEverySlotIsTaken(benchmark::State& state) {
  TWorkSlots& slots = PasswordCheckSlots();
  unsigned taken = 0;
  while (slots.TryTake()) ++taken;
  PasswordCalls(state, StoredHash(MostCheckedPasswordMemoryKiB, 2), -1);
  for (; taken > 0; --taken) slots.Give();
}
BENCHMARK(PasswordWhileEverySlotIsTaken)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvine
