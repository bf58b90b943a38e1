/*
 * Runs a MariaDB server of the test's own through scripts/db-server.sh, in a folder named after
 * the running test. Start records what the script reports through ReadServerInfo, Restart starts
 * it again on that same port, Stop and the destructor end it, and Kill sends SIGKILL to the
 * process id found in server.env. PrivateServerTest starts one in SetUp, stops it in TearDown, and
 * builds test databases from its info and address. Started keeps the destructor from stopping a
 * server that never started or was already stopped.
 */
#include "tests/online/private_server.h"

#include <signal.h>

#include <QFile>
#include <chrono>

#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

// A short folder of the running test's own: the socket's path must stay
// within about 100 characters, and no two tests (nor a test's two
// parameters) may share one.
QString TestFolder() {
  // current_test_info is null outside a running test, so both names fall back to "none".
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QString::fromLatin1(test ? test->name() : "none");
  const QString whole = QString::fromLatin1(test ? test->test_suite_name() : "none") + u'.' + name;
  // Only ten characters of the test's name go into the path; a parameterised name's slash would
  // make a subfolder, so "Tls/2" becomes "Tls_2".
  QString shortName = name.left(10);
  shortName.replace(u'/', u'_');
  // The seeded hash of the whole "suite.test" name, cut to 32 bits and padded to eight hex digits,
  // keeps apart tests whose first ten characters agree, and gives one test the same folder in
  // every run.
  return QStringLiteral(QUORVINE_RECONNECT_DB_DIR "-%1-%2")
      .arg(shortName)
      .arg(qHash(whole, 0) & 0xffffffffu, 8, 16, QLatin1Char('0'));
}

::testing::AssertionResult ScriptRan(int code, const QString& what) {
  if (code == 0) return ::testing::AssertionSuccess();
  // The message allows that -1 may also mean the script did not end within 120 s.
  return ::testing::AssertionFailure() << what.toStdString() << " failed (exit code " << code
                                       << (code == -1 ? ", or no end within 120 s)" : ")");
}

}  // namespace

// The folder is fixed here, so it names the test that is running when the object is built.
TPrivateServer::TPrivateServer(QStringList options) : Folder(TestFolder()), Options(std::move(options)) {}

TPrivateServer::~TPrivateServer() {
  // A destructor cannot report failure, so Stop's result is dropped.
  if (Started) (void)Stop();
}

::testing::AssertionResult TPrivateServer::Start() {
  const auto started = ScriptRan(RunScript(QStringLiteral("db-server.sh"), QStringList{"start", Folder} + Options),
                                 QStringLiteral("starting the server in ") + Folder);
  if (!started) return started;
  // A failed start leaves Started false, so the destructor will not run the stop script.
  Started = true;
  Server = ReadServerInfo(Folder);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TPrivateServer::Restart() {
  // Copied first because ReadServerInfo overwrites Server after the start.
  const QString port = Server.Port;
  ::testing::AssertionResult started = ::testing::AssertionFailure();
  // Each try passes the old port to the script, every 500 ms for up to 10 s; started keeps the
  // last try's result for the failure message.
  const auto done = WaitUntil(
      [&] {
        started = ScriptRan(RunScript(QStringLiteral("db-server.sh"), QStringList{"start", Folder, port} + Options),
                            QStringLiteral("starting the server again on port ") + port);
        return static_cast<bool>(started);
      },
      std::chrono::seconds(10), "the server's start on its port " + port.toStdString(), std::chrono::milliseconds(500));
  if (!done) return ::testing::AssertionFailure() << done.message() << "; the last try: " << started.message();
  Started = true;
  Server = ReadServerInfo(Folder);
  if (Server.Port != port) {
    return ::testing::AssertionFailure() << "the server came back on port " << Server.Port.toStdString()
                                         << " instead of " << port.toStdString();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TPrivateServer::Stop() {
  // Cleared before the script runs, so a stop that fails is not tried again by the destructor.
  Started = false;
  return ScriptRan(RunScript(QStringLiteral("db-server.sh"), {"stop", Folder}),
                   QStringLiteral("stopping the server in ") + Folder);
}

::testing::AssertionResult TPrivateServer::Kill() {
  const pid_t pid = Pid();
  if (pid <= 0) return ::testing::AssertionFailure() << "no process id of the server in " << Folder.toStdString();
  if (::kill(pid, SIGKILL) != 0) return ::testing::AssertionFailure() << "the server " << pid << " cannot be killed";
  // Waiting on /proc/PID is how the process's end is seen; this depends on Linux's /proc.
  const QString process = QStringLiteral("/proc/%1").arg(pid);
  return WaitUntil([&] { return !QFile::exists(process); }, std::chrono::seconds(20),
                   "the killed server " + std::to_string(pid) + " to be gone", std::chrono::milliseconds(100));
}

pid_t TPrivateServer::Pid() const {
  QFile file(Folder + QStringLiteral("/server.env"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // The first "PID=" line wins; a value that is not a number converts to 0, the same as no file.
    if (line.startsWith("PID=")) return static_cast<pid_t>(line.mid(4).toLongLong());
  }
  return 0;
}

// A failed start aborts the test here, yet gtest still calls TearDown.
void PrivateServerTest::SetUp() { ASSERT_TRUE(Server.Start()); }

void PrivateServerTest::TearDown() { EXPECT_TRUE(Server.Stop()); }

std::unique_ptr<TTestDatabase> PrivateServerTest::MakeDatabase(const QString& gatewayPath, const QString& mode) {
  return std::make_unique<TTestDatabase>(Server.Info(), gatewayPath, mode, Server.Address());
}

}  // namespace quorvine::testing
