// The referee's entry points fed random and mutated inputs: random bytes,
// games cut short, grown past their bounds, with bytes changed or tokens
// repeated, huge numbers, and stored hashes asking for huge costs or for
// costs about the ceiling of a check, from many threads at once. Every
// answer must keep the functions' promises, and nothing may crash (the
// sanitizer build runs this too). A fixed number of inputs here; set
// QUORVINE_FUZZ_SECONDS to run for that long instead and print the rate.
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "referee/password_work.h"
#include "rules/online_game.h"
#include "rules/online_move.h"
#include "rules/password_limits.h"
#include "tests/referee/udf_call.h"

namespace quorvine {
namespace {

using test::TRefereeFunction;
using test::TUdfCall;
using test::TUdfValue;

// Inputs of one run, and the time the run takes when asked for.
struct TFuzzBudget {
  int Inputs;
  double Seconds = 0;

  static TFuzzBudget FromEnvironment(int inputs) {
    const char* seconds = std::getenv("QUORVINE_FUZZ_SECONDS");
    return seconds != nullptr ? TFuzzBudget{0, std::atof(seconds)} : TFuzzBudget{inputs};
  }
};

// Runs step until the budget is spent; prints the rate of a timed run.
template <typename Step>
void RunBudget(const TFuzzBudget& budget, const char* what, Step step) {
  const auto start = std::chrono::steady_clock::now();
  long long inputs = 0;
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  while (budget.Seconds > 0 ? elapsed() < budget.Seconds : inputs < budget.Inputs) {
    step();
    ++inputs;
    if (::testing::Test::HasFatalFailure()) return;
  }
  if (budget.Seconds > 0)
    std::printf("%s: %lld inputs in %.1f s, %.0f inputs/s\n", what, inputs, elapsed(), inputs / elapsed());
}

class TInputMaker {
 public:
  explicit TInputMaker(unsigned seed) : Random(seed), Board(std::make_unique<TCBoard>()) {}

  // A legal game of up to maxPlies random moves.
  std::string Game(int maxPlies) {
    StartOnlineGame(*Board);
    std::string moves;
    const int plies = Number(0, maxPlies);
    for (int ply = 0; ply < plies; ++ply) {
      const std::optional<std::string> text = RandomMoveText();
      if (!text) break;
      const std::optional<std::string> after = AddOnlineMove(*Board, moves, *text);
      if (!after) break;
      moves = *after;
    }
    return moves;
  }

  // A move text legal after moves, when there is one; else two squares.
  std::string MoveAfter(const std::string& moves) {
    if (PlayOnlineMoves(*Board, moves)) {
      if (const std::optional<std::string> text = RandomMoveText()) return *text;
    }
    return std::to_string(Number(0, 63)) + std::to_string(Number(0, 63));
  }

  // text changed in one of many ways.
  std::string Mutated(std::string text) {
    switch (Number(0, 9)) {
      case 0:
        return text.substr(0, Number(0, static_cast<int>(text.size())));
      case 1:
        return text.insert(Position(text), 1, Byte());
      case 2:
        if (!text.empty()) text[Position(text) % text.size()] = Byte();
        return text;
      case 3:
        if (!text.empty()) text.erase(Position(text) % text.size(), 1);
        return text;
      case 4:
        return text + " " + text.substr(0, Number(0, 4));
      case 5:
        return text.insert(Position(text), std::to_string(Random()) + std::to_string(Random()));
      case 6:
        return Bytes(Number(0, 300));
      case 7:
        while (text.size() <= MaxMovesTextLength) text += text.empty() ? "5236" : " " + text;
        return text.substr(0, MaxMovesTextLength + Number(-2, 2));
      case 8:
        return text + (text.empty() ? "" : " ") + Bytes(Number(1, 5));
      default:
        return text;
    }
  }

  std::string Bytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += Byte();
    return bytes;
  }

  int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }

 private:
  std::mt19937 Random;
  std::unique_ptr<TCBoard> Board;

  char Byte() {
    static const char Usual[] = "0123456789  $,=";
    return Number(0, 3) == 0 ? static_cast<char>(Number(0, 255)) : Usual[Number(0, sizeof Usual - 2)];
  }
  std::size_t Position(const std::string& text) {
    return static_cast<std::size_t>(Number(0, static_cast<int>(text.size())));
  }

  // The text of a random legal move of the board's position.
  std::optional<std::string> RandomMoveText() {
    std::vector<std::string> texts;
    for (std::uint32_t i = Board->ListStart[0]; i < Board->ListStart[1]; ++i) {
      const TChessMove move = Board->MoveList[i].Move;
      if (Board->IsLegal(move)) texts.push_back(OnlineMoveText(move, Board->SquarePiece[move.From]));
    }
    if (texts.empty()) return std::nullopt;
    return texts[static_cast<std::size_t>(Number(0, static_cast<int>(texts.size()) - 1))];
  }
};

TEST(RefereeFuzz, PlayAndOutcomeKeepTheirPromisesOnAnyBytes) {
  TUdfCall play(TRefereeFunction::Play);
  TUdfCall outcome(TRefereeFunction::Outcome);
  TInputMaker maker(20260101);
  RunBudget(TFuzzBudget::FromEnvironment(300), "quorvine_play and quorvine_outcome", [&] {
    const std::string game = maker.Game(60);
    const bool mutate = maker.Number(0, 2) != 0;
    const TUdfValue moves = maker.Number(0, 50) == 0 ? TUdfValue() : TUdfValue(mutate ? maker.Mutated(game) : game);
    const std::string legal = maker.MoveAfter(moves.value_or(""));
    const TUdfValue move = maker.Number(0, 50) == 0 ? TUdfValue() : TUdfValue(mutate ? maker.Mutated(legal) : legal);
    const TUdfValue ending = outcome.Call({moves});
    const TUdfValue after = play.Call({moves, move});
    if (!mutate && moves) {
      ASSERT_TRUE(ending) << *moves;
    }
    if (after) {
      // Only a running game takes a move, and the answer is that game
      // with the move added, which is a game itself.
      ASSERT_EQ(ending, "") << *moves;
      ASSERT_EQ(*after, moves->empty() ? *move : *moves + " " + *move);
      ASSERT_TRUE(outcome.Call({after}));
    }
    ASSERT_EQ(play.Call({moves, move}), after);
  });
}

// Limits about the ceiling of a check: memory about the ceiling's, or about
// its work for some number of passes.
std::string LimitsNearTheCeiling(TInputMaker& maker) {
  const int passes = maker.Number(static_cast<int>(LeastPasswordPasses), static_cast<int>(MostPasswordPasses));
  const unsigned long long edge =
      maker.Number(0, 1) ? MostCheckedPasswordMemoryKiB : MostCheckedPasswordWork / static_cast<unsigned>(passes);
  const long long memory = static_cast<long long>(edge) + maker.Number(-8, 16);
  return "$argon2id$v=19$m=" + std::to_string(memory) + ",t=" + std::to_string(passes) + ",p=1$";
}

struct THostileHash {
  std::string Text;
  bool Whole = false;  // limits of the form, salt and hash intact
};

// One stored hash of the fuzz: the real hash of "pw" at the lowest cost
// changed in one of many ways.
THostileHash HostileHash(TInputMaker& maker, const std::string& stored, const std::string& limits) {
  const std::string rest = stored.substr(limits.size());
  switch (maker.Number(0, 3)) {
    case 0:  // limits far out of bounds, the rest intact
      return {"$argon2id$v=19$m=" + std::to_string(maker.Number(0, 1 << 30)) + maker.Bytes(maker.Number(0, 12)) +
              ",t=" + std::to_string(maker.Number(11, 1 << 30)) + stored.substr(limits.find(",p="))};
    case 1:  // bytes changed before the salt, where the costs stand
      return {maker.Mutated(limits) + rest};
    case 2:  // limits within the bounds about the ceiling, the rest intact
      return {LimitsNearTheCeiling(maker) + rest, true};
    default:
      return {maker.Bytes(maker.Number(0, 200))};
  }
}

// The promises of one answer to a hostile hash: out of the bounds, above the
// ceiling or no hash at all, NULL, without hashing; 0 or 1 otherwise, or
// NULL for a malformed hash; a whole hash within the ceiling is checked,
// but where threads check at once (not alone) it may find every slot taken.
::testing::AssertionResult KeptPromises(const THostileHash& hash, const TUdfValue& answer, bool alone) {
  const std::optional<TPasswordParams> params = ReadPasswordParams(hash.Text);
  const bool checkable = params && WithinCheckCeiling(*params);
  if (!checkable && answer) return ::testing::AssertionFailure() << "checked " << hash.Text;
  if (answer && *answer != "0" && *answer != "1") return ::testing::AssertionFailure() << "answered " << *answer;
  if (alone && checkable && hash.Whole && !answer)
    return ::testing::AssertionFailure() << "a whole hash within the ceiling went unchecked: " << hash.Text;
  return ::testing::AssertionSuccess();
}

TEST(RefereeFuzz, PasswordCheckRefusesHostileHashes) {
  ASSERT_GE(sodium_init(), 0);
  char stored[crypto_pwhash_STRBYTES] = {};
  ASSERT_EQ(crypto_pwhash_str(stored, "pw", 2, LeastPasswordPasses, LeastPasswordMemoryKiB * 1024), 0);
  const std::string hash = stored;
  const std::string limits = hash.substr(0, hash.find("p=1$") + 4);
  TUdfCall ok(TRefereeFunction::PasswordOk);
  TInputMaker maker(7);
  RunBudget(TFuzzBudget::FromEnvironment(100), "quorvine_password_ok", [&] {
    const THostileHash hostile = HostileHash(maker, hash, limits);
    const TUdfValue answer = ok.Call({hostile.Text, maker.Number(0, 1) ? "pw" : maker.Bytes(maker.Number(0, 40))});
    ASSERT_TRUE(KeptPromises(hostile, answer, true));
  });
}

// The same from several threads at once, half of the calls with the honest
// hash, so that the checks contend for the slots: every promise holds, but
// that a checkable hash may find every slot taken; and every slot comes back.
TEST(RefereeFuzz, PasswordChecksOnManyThreadsKeepTheirPromises) {
  ASSERT_GE(sodium_init(), 0);
  char stored[crypto_pwhash_STRBYTES] = {};
  ASSERT_EQ(crypto_pwhash_str(stored, "pw", 2, LeastPasswordPasses, LeastPasswordMemoryKiB * 1024), 0);
  const std::string hash = stored;
  const std::string limits = hash.substr(0, hash.find("p=1$") + 4);
  const TFuzzBudget budget = TFuzzBudget::FromEnvironment(40);
  std::vector<std::function<void()>> threads;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    threads.emplace_back([&, seed] {
      TUdfCall ok(TRefereeFunction::PasswordOk);
      TInputMaker maker(seed);
      RunBudget(budget, "quorvine_password_ok on one of 4 threads", [&] {
        const THostileHash hostile = maker.Number(0, 1) ? THostileHash{hash, true} : HostileHash(maker, hash, limits);
        const TUdfValue answer = ok.Call({hostile.Text, "pw"});
        EXPECT_TRUE(KeptPromises(hostile, answer, false));
        if (hostile.Text == hash) {
          EXPECT_NE(answer, "0");
        }
      });
    });
  }
  test::RunAtOnce(threads);
  EXPECT_EQ(PasswordCheckSlots().Taken(), 0u);
}

}  // namespace
}  // namespace quorvine
