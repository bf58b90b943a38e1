/*
 * Calls the referee's UDF functions the way the server does. The constructor builds UDF_ARGS with
 * every argument typed INT_RESULT and marked maybe-null, then calls the matching _init and records
 * whether it accepted. Call builds fresh UDF_ARGS from optional strings for each invocation, while
 * the destructor runs _deinit only after a successful _init. RunAtOnce starts calls on threads
 * together and ends the program if one blocks. OnlineText and OnlineGame turn coordinate moves
 * into square-number text.
 */
#include "tests/referee/udf_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/fen.h"
#include "referee/referee_functions.h"

namespace quorvine::test {
namespace {

// Outcome is prepared with one argument; Play and PasswordOk with two.
unsigned CountOf(TRefereeFunction function) { return function == TRefereeFunction::Outcome ? 1 : 2; }

}  // namespace

TUdfCall::TUdfCall(TRefereeFunction function, unsigned argumentCount)
    : Function(function), Types(argumentCount, INT_RESULT), MaybeNull(argumentCount, 1) {
  UDF_ARGS args{};
  args.arg_count = argumentCount;
  args.arg_type = Types.data();
  // _init sees no values, only null pointers and zero lengths; these vectors live just for this
  // call.
  std::vector<char*> none(argumentCount, nullptr);
  std::vector<unsigned long> lengths(argumentCount, 0);
  args.args = none.data();
  args.lengths = lengths.data();
  args.maybe_null = MaybeNull.data();
  // Starting at 1 makes a function the switch does not handle count as refused.
  my_bool failed = 1;
  switch (Function) {
    case TRefereeFunction::Play:
      failed = quorvine_play_init(&Init, &args, InitMessage);
      break;
    case TRefereeFunction::Outcome:
      failed = quorvine_outcome_init(&Init, &args, InitMessage);
      break;
    case TRefereeFunction::PasswordOk:
      failed = quorvine_password_ok_init(&Init, &args, InitMessage);
      break;
  }
  Ready = failed == 0;
  // The server converts every argument to the kind _init asked for.
  if (Ready) {
    for (Item_result type : Types) EXPECT_EQ(type, STRING_RESULT);
  }
}

TUdfCall::TUdfCall(TRefereeFunction function) : TUdfCall(function, CountOf(function)) {
  EXPECT_TRUE(Ready) << InitMessage;
}

TUdfCall::~TUdfCall() {
  // A refused _init gets no _deinit, since Init was never set up.
  if (!Ready) return;
  switch (Function) {
    case TRefereeFunction::Play:
      quorvine_play_deinit(&Init);
      break;
    case TRefereeFunction::Outcome:
      quorvine_outcome_deinit(&Init);
      break;
    case TRefereeFunction::PasswordOk:
      quorvine_password_ok_deinit(&Init);
      break;
  }
}

TUdfValue TUdfCall::Call(const std::vector<TUdfValue>& arguments) {
  // Each value in a buffer of its own, as exactly as long as it is, so that
  // the sanitizers see any read past its end.
  std::vector<std::vector<char>> buffers;
  std::vector<char*> values;
  std::vector<unsigned long> lengths;
  for (const TUdfValue& argument : arguments) {
    // A NULL argument still gets an empty buffer, so buffers, values and lengths keep the same
    // indices.
    buffers.emplace_back(argument ? argument->begin() : std::string::const_iterator(),
                         argument ? argument->end() : std::string::const_iterator());
    values.push_back(argument ? buffers.back().data() : nullptr);
    lengths.push_back(argument ? argument->size() : 0);
  }
  // A value of no bytes still has an address, as the server gives it.
  static char empty = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i)
    if (arguments[i] && arguments[i]->empty()) values[i] = &empty;
  UDF_ARGS args{};
  args.arg_count = static_cast<unsigned>(arguments.size());
  args.arg_type = Types.data();
  args.args = values.data();
  args.lengths = lengths.data();
  args.maybe_null = MaybeNull.data();
  char isNull = 0, error = 0;
  // The integer answer comes back as text, e.g. 1 becomes "1".
  if (Function == TRefereeFunction::PasswordOk) {
    const long long ok = quorvine_password_ok(&Init, &args, &isNull, &error);
    EXPECT_EQ(error, 0);
    if (isNull) return std::nullopt;
    return std::to_string(ok);
  }
  unsigned long length = 0;
  // The answer may point into Result or elsewhere; length, not a terminator, bounds it.
  const char* answer = Function == TRefereeFunction::Play
                           ? quorvine_play(&Init, &args, Result, &length, &isNull, &error)
                           : quorvine_outcome(&Init, &args, Result, &length, &isNull, &error);
  EXPECT_EQ(error, 0);
  if (isNull) return std::nullopt;
  return std::string(answer, length);
}

void RunAtOnce(const std::vector<std::function<void()>>& calls) {
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = calls.size();
  // Each thread spins on go until all have been created, so the calls start close together.
  std::atomic<bool> go = false;
  std::vector<std::thread> threads;
  for (const auto& call : calls) {
    // Each thread copies its call; the other locals are captured by reference and outlive every
    // thread, since all are joined.
    threads.emplace_back([&, call] {
      while (!go) std::this_thread::yield();
      call();
      const std::lock_guard lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  go = true;
  std::unique_lock lock(mutex);
  // With the predicate, wait_for returns false only if the deadline passes while running is above
  // zero.
  if (!finished.wait_for(lock, RunDeadline, [&] { return running == 0; })) {
    std::fprintf(stderr, "%zu of %zu threads still ran after %lld s: a call blocked\n", running, calls.size(),
                 static_cast<long long>(RunDeadline.count()));
    std::abort();
  }
  lock.unlock();
  for (std::thread& thread : threads) thread.join();
}

std::string OnlineText(const std::string& coordinates) {
  // For "e2e4" the squares of "e2" and "e4" are joined; an unknown name fails the test and yields
  // 0.
  const std::optional<int> from = SquareFromName(coordinates.substr(0, 2));
  const std::optional<int> to = SquareFromName(coordinates.substr(2, 2));
  EXPECT_TRUE(from && to) << coordinates;
  return std::to_string(from.value_or(0)) + std::to_string(to.value_or(0));
}

std::string OnlineGame(const std::vector<std::string>& moves) {
  std::string text;
  // Moves are joined by single spaces, with none before the first.
  for (const std::string& move : moves) text += (text.empty() ? "" : " ") + OnlineText(move);
  return text;
}

}  // namespace quorvine::test
