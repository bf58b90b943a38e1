// A MariaDB server of one test's own (scripts/db-server.sh), for the tests
// that stop, kill, freeze or encrypt their server: in a folder of the
// test's own and on a port of its own. The code under test is told the
// port explicitly (Address(), which Gateway.dat names), never through
// MYSQL_TCP_PORT, which the client library reads once per process: so the
// tests of one binary pass when they run in one process.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QString>
#include <QStringList>

#include "tests/online/online_fixture.h"

namespace quorvine::testing {

class TPrivateServer {
 public:
  // The folder is named after the running test (under
  // QUORVINE_RECONNECT_DB_DIR, which the run's clean-up stops too); options
  // go to every start (--tls).
  explicit TPrivateServer(QStringList options = {});
  // Stops the server if it still runs.
  ~TPrivateServer();
  TPrivateServer(const TPrivateServer&) = delete;
  TPrivateServer& operator=(const TPrivateServer&) = delete;

  // The first start, on a port the script chooses.
  [[nodiscard]] ::testing::AssertionResult Start();
  // Starts it again on its port; a port its killed process has not quite
  // let go yet is tried again, for at most 10 s.
  [[nodiscard]] ::testing::AssertionResult Restart();
  [[nodiscard]] ::testing::AssertionResult Stop();
  // SIGKILL, and waits (at most 20 s) until the process is gone.
  [[nodiscard]] ::testing::AssertionResult Kill();

  const QString& Dir() const { return Folder; }
  const TServerInfo& Info() const { return Server; }
  // "127.0.0.1:PORT", as Gateway.dat names the server.
  QString Address() const { return QStringLiteral("127.0.0.1:") + Server.Port; }
  // The server's process id (0 when it is not known).
  pid_t Pid() const;

 private:
  QString Folder;
  QStringList Options;
  TServerInfo Server;
  bool Started = false;
};

// The fixture of a test with a server of its own: started in SetUp,
// stopped in TearDown, also when the test failed. Tests that own windows or
// links on it release them in their own TearDown before calling this one.
class PrivateServerTest : public ::testing::Test {
 protected:
  explicit PrivateServerTest(QStringList options = {}) : Server(std::move(options)) {}
  void SetUp() override;
  void TearDown() override;

  // A database of the test's own on the server, in mode, Gateway.dat at
  // gatewayPath naming the server's port.
  std::unique_ptr<TTestDatabase> MakeDatabase(const QString& gatewayPath, const QString& mode = TestMode());

  TPrivateServer Server;
};

}  // namespace quorvine::testing
