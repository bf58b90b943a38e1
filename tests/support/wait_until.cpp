/*
 * Polls a condition while running Qt's event loop, and turns a wait that outlasts its limit into a
 * test failure message instead of a hang.
 */
#include "tests/support/wait_until.h"

#include <QDeadlineTimer>
#include <QTest>

namespace quorvine::testing {

::testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                     const std::string& what, std::chrono::milliseconds poll) {
  const QDeadlineTimer deadline(limit);
  // done() is checked before the deadline on every pass, so a condition that already holds
  // succeeds even with a zero limit, and done() is asked again after each qWait.
  while (!done()) {
    if (deadline.hasExpired()) {
      return ::testing::AssertionFailure() << "waited " << limit.count() << " ms in vain for " << what;
    }
    QTest::qWait(static_cast<int>(poll.count()));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quorvine::testing
