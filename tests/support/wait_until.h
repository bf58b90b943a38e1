// Waiting in tests: every wait has a deadline, and a wait that reaches it
// is a failure that says what was waited for and how long.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace quorvine::testing {

// Runs the event loop (timers, queued calls) until done() holds, asking it
// every poll; a failure naming what when limit has passed first. Check it
// with ASSERT_TRUE (or EXPECT_TRUE where the test may go on).
[[nodiscard]] ::testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                                   const std::string& what,
                                                   std::chrono::milliseconds poll = std::chrono::milliseconds(20));

}  // namespace quorvine::testing
