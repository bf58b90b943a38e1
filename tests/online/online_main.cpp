// The main of the tests that use the throwaway server: the client library
// reaches it through MYSQL_TCP_PORT, which it reads when it starts.
#include <gtest/gtest.h>

#include "kit/guarded_application.h"

#include "tests/online/online_fixture.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  quorvine::TGuardedApplication application(argc, argv);
  try {
    qputenv("MYSQL_TCP_PORT", quorvine::testing::TestServer().Port.toUtf8());
  } catch (const std::exception&) {
    // Listing the tests needs no server; running them reports it missing.
  }
  return RUN_ALL_TESTS();
}
