// The referee's entry points fed random and mutated inputs: random bytes,
// games cut short, grown past their bounds, with bytes changed or tokens
// repeated, huge numbers, and stored hashes asking for huge costs. Every
// answer must keep the functions' promises, and nothing may crash (the
// sanitizer build runs this too). A fixed number of inputs here; set
// QUORVINE_FUZZ_SECONDS to run for that long instead and print the rate.
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
  RunBudget(TFuzzBudget::FromEnvironment(1500), "quorvine_play and quorvine_outcome", [&] {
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

TEST(RefereeFuzz, PasswordCheckRefusesHostileHashes) {
  ASSERT_GE(sodium_init(), 0);
  char stored[crypto_pwhash_STRBYTES] = {};
  ASSERT_EQ(crypto_pwhash_str(stored, "pw", 2, LeastPasswordPasses, LeastPasswordMemoryKiB * 1024), 0);
  TUdfCall ok(TRefereeFunction::PasswordOk);
  TInputMaker maker(7);
  const std::string limits = std::string(stored).substr(0, std::string(stored).find(",p="));
  RunBudget(TFuzzBudget::FromEnvironment(400), "quorvine_password_ok", [&] {
    std::string hash = stored;
    switch (maker.Number(0, 2)) {
      case 0:  // limits far out of bounds, the rest intact
        hash = "$argon2id$v=19$m=" + std::to_string(maker.Number(0, 1 << 30)) + maker.Bytes(maker.Number(0, 12)) +
               ",t=" + std::to_string(maker.Number(11, 1 << 30)) + hash.substr(limits.size());
        break;
      case 1:  // bytes changed before the salt, where the costs stand
        hash = maker.Mutated(limits) + hash.substr(limits.size());
        break;
      default:
        hash = maker.Bytes(maker.Number(0, 200));
        break;
    }
    const TUdfValue answer = ok.Call({hash, maker.Number(0, 1) ? "pw" : maker.Bytes(maker.Number(0, 40))});
    // Out of bounds, or not a hash at all: no hashing, NULL. A cost within
    // the bounds that a mutation left well-formed may be checked.
    if (!ReadPasswordParams(hash)) {
      ASSERT_FALSE(answer) << hash;
    }
    ASSERT_TRUE(!answer || *answer == "0" || *answer == "1");
  });
}

}  // namespace
}  // namespace quorvine
