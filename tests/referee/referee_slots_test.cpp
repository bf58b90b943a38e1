// The cap on password checks at once, under many threads: never more
// checks hash at once than there are slots, a call finding none free
// answers NULL at once and never waits, every call answers, and every slot
// comes back.
#include <gtest/gtest.h>
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "referee/password_work.h"
#include "rules/password_limits.h"
#include "tests/referee/udf_call.h"

namespace quorvine {
namespace {

using test::TRefereeFunction;
using test::TUdfCall;
using test::TUdfValue;

constexpr int Threads = 16;

using test::RunAtOnce;
using test::RunDeadline;

// Spins until every thread has tried, or the deadline has passed.
bool AllTried(const std::atomic<int>& tried, int threads) {
  const auto end = std::chrono::steady_clock::now() + RunDeadline / 2;
  while (tried.load() < threads) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

// Each thread takes a slot once and holds it until every thread has tried:
// exactly as many get one as there are slots, and all come back.
TEST(RefereeSlots, AsManyHoldSlotsAsThereAre) {
  for (unsigned size : {1u, 2u, 5u}) {
    TWorkSlots slots(size);
    std::atomic<int> tried = 0, holding = 0, most = 0;
    std::atomic<bool> waited = true;
    std::vector<std::function<void()>> calls(Threads, [&] {
      const TWorkSlot slot(slots);
      if (slot) {
        const int now = ++holding;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
      }
      ++tried;
      if (!AllTried(tried, Threads)) waited = false;
      if (slot) --holding;
    });
    RunAtOnce(calls);
    EXPECT_TRUE(waited) << size;
    EXPECT_EQ(most.load(), static_cast<int>(size));
    EXPECT_EQ(slots.Taken(), 0u) << size;
    // Given back, they are there to take again, and no more.
    for (unsigned i = 0; i < size; ++i) EXPECT_TRUE(slots.TryTake()) << size;
    EXPECT_FALSE(slots.TryTake()) << size;
    for (unsigned i = 0; i < size; ++i) slots.Give();
  }
}

// Threads taking and giving back slots as fast as they can: the slots
// taken never exceed their number, and none is lost.
TEST(RefereeSlots, TakingAndGivingBackLosesNone) {
  TWorkSlots slots(MostPasswordChecksAtOnce);
  std::atomic<int> holding = 0;
  std::atomic<bool> over = false;
  std::vector<std::function<void()>> calls(Threads, [&] {
    for (int i = 0; i < 20000; ++i) {
      const TWorkSlot slot(slots);
      if (!slot) continue;
      if (++holding > static_cast<int>(MostPasswordChecksAtOnce)) over = true;
      --holding;
    }
  });
  RunAtOnce(calls);
  EXPECT_FALSE(over);
  EXPECT_EQ(slots.Taken(), 0u);
}

std::string CheapHash(const std::string& password) {
  char hash[crypto_pwhash_STRBYTES] = {};
  EXPECT_GE(sodium_init(), 0);
  EXPECT_EQ(
      crypto_pwhash_str(hash, password.data(), password.size(), LeastPasswordPasses, LeastPasswordMemoryKiB * 1024), 0);
  return hash;
}

// Every slot of the process taken: calls on many threads each answer NULL
// at once, without hashing; the slots given back, the same call checks.
TEST(RefereeSlots, PasswordChecksBeyondTheCapAnswerAtOnce) {
  const std::string stored = CheapHash("secret");
  TWorkSlots& slots = PasswordCheckSlots();
  ASSERT_EQ(slots.Size(), MostPasswordChecksAtOnce);
  unsigned taken = 0;
  while (slots.TryTake()) ++taken;
  EXPECT_EQ(taken, MostPasswordChecksAtOnce);
  std::vector<TUdfValue> answers(Threads, TUdfValue("unanswered"));
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < Threads; ++i) {
    calls.emplace_back([&, i] {
      TUdfCall ok(TRefereeFunction::PasswordOk);
      answers[i] = ok.Call({stored, "secret"});
    });
  }
  RunAtOnce(calls);
  for (int i = 0; i < Threads; ++i) EXPECT_EQ(answers[i], std::nullopt) << "thread " << i;
  for (; taken > 0; --taken) slots.Give();
  TUdfCall ok(TRefereeFunction::PasswordOk);
  EXPECT_EQ(ok.Call({stored, "secret"}), "1");
}

// Many threads checking at once through the function: each call answers
// the check (1, or 0 for a wrong password) or NULL when every slot was
// taken; at least the first calls check; the checks hashing at once never
// exceed the cap; and every slot comes back.
TEST(RefereeSlots, ManyPasswordChecksAtOnceAllAnswer) {
  const std::string stored = CheapHash("secret");
  TWorkSlots& slots = PasswordCheckSlots();
  std::atomic<bool> storm = true, over = false;
  std::thread watcher([&] {
    while (storm) {
      if (slots.Taken() > slots.Size()) over = true;
      std::this_thread::yield();
    }
  });
  constexpr int Rounds = 3;
  std::vector<std::vector<TUdfValue>> answers(Threads, std::vector<TUdfValue>(Rounds, TUdfValue("unanswered")));
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < Threads; ++i) {
    calls.emplace_back([&, i] {
      TUdfCall ok(TRefereeFunction::PasswordOk);
      for (int round = 0; round < Rounds; ++round) answers[i][round] = ok.Call({stored, i % 2 ? "secret" : "other"});
    });
  }
  RunAtOnce(calls);
  storm = false;
  watcher.join();
  EXPECT_FALSE(over);
  int checked = 0;
  for (int i = 0; i < Threads; ++i) {
    for (const TUdfValue& answer : answers[i]) {
      EXPECT_TRUE(!answer || *answer == (i % 2 ? "1" : "0")) << "thread " << i << ": " << answer.value_or("NULL");
      checked += answer ? 1 : 0;
    }
  }
  EXPECT_GE(checked, 1);
  EXPECT_EQ(slots.Taken(), 0u);
  TUdfCall ok(TRefereeFunction::PasswordOk);
  EXPECT_EQ(ok.Call({stored, "secret"}), "1");
}

}  // namespace
}  // namespace quorvine
