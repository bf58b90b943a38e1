// The main of the tests that use the throwaway server: the client library
// reaches it through MYSQL_TCP_PORT, which it reads when it starts. With
// --secure the tests' databases are set up secure (QUORVINE_DB_MODE).
#include <gtest/gtest.h>

#include <string_view>

#include "kit/guarded_application.h"

#include "tests/online/online_fixture.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--secure") qputenv("QUORVINE_DB_MODE", "secure");
  }
  quorvine::TGuardedApplication application(argc, argv);
  try {
    qputenv("MYSQL_TCP_PORT", quorvine::testing::TestServer().Port.toUtf8());
  } catch (const std::exception&) {
    // Listing the tests needs no server; running them reports it missing.
  }
  return RUN_ALL_TESTS();
}
