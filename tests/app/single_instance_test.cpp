// The single-instance lock between real processes, and the exit of a copy
// whose start-up fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "shell/single_instance.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

// Each test gets a fresh program folder and its own runtime folder, so the lock of the copies it
// starts lies in a temporary folder and cannot meet another test's copies or a running program.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // Starts a copy of the program; returns once it has either shown its
  // window or ended.
  std::unique_ptr<QProcess> Start(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The lock lies under XDG_RUNTIME_DIR when that folder exists, as the LockPath tests below
    // show.
    environment.insert("XDG_RUNTIME_DIR", Runtime.path());
    environment.insert("QUORVINE_TEST_FOLDER", Folder.Path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(QUORVINE_PROBE), arguments);
    EXPECT_TRUE(process->waitForStarted(30000));
    const QDeadlineTimer deadline(60000);
    // Waits until the copy prints its start marker or a message, or ends; Output is polled because
    // it keeps what was already read.
    while (process->state() == QProcess::Running && !Output(*process).contains("started") &&
           !Output(*process).contains("message:")) {
      if (deadline.hasExpired()) {
        ADD_FAILURE() << "the copy neither showed its window nor ended within 60 s";
        break;
      }
      process->waitForReadyRead(1000);
    }
    return process;
  }

  // readAllStandardOutput drains the buffer, so Seen keeps everything read so far for each
  // process; each call appends the new part and returns the whole text.
  QString Output(QProcess& process) {
    Seen[&process] += QString::fromUtf8(process.readAllStandardOutput());
    return Seen[&process];
  }

  // Ends a running copy by closing its input; returns its exit code.
  int Stop(QProcess& process) {
    // With its input closed, the probe's read returns 0 and it closes its windows, which ends the
    // program.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return process.exitCode();
  }

  // For copies expected to end by themselves; the last Output call picks up what was printed
  // before the end.
  int Finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(60000));
    Output(process);
    return process.exitCode();
  }

  TProgramFolder Folder;
  QTemporaryDir Runtime;
  std::map<QProcess*, QString> Seen;
};

// Lowercase "-nomutex" and "-NoMutex" in second place are refused alike, so only the exact word as
// the first argument bypasses the lock; a refused copy still exits with 0.
TEST_F(SingleInstanceTest, ASecondCopyIsRefusedUnlessTheFirstParameterIsNoMutex) {
  auto first = Start({});
  ASSERT_TRUE(Output(*first).contains("started"));

  for (const QStringList& arguments : {QStringList(), QStringList({"-nomutex"}), QStringList({"-x", "-NoMutex"})}) {
    auto second = Start(arguments);
    EXPECT_EQ(Finish(*second), 0);
    EXPECT_TRUE(Output(*second).contains(QString::fromUtf8(
        "message: Cant run twice / Nemohu spustit hru dvakrát | Game is already running / Hra již běží")))
        << Output(*second).toStdString();
  }

  // A copy with -NoMutex runs beside the first without any message.
  auto beside = Start({"-NoMutex"});
  EXPECT_FALSE(Output(*beside).contains("message:"));
  EXPECT_EQ(Stop(*beside), 0);
  EXPECT_EQ(Stop(*first), 0);

  // The lock went with the first copy.
  auto next = Start({});
  EXPECT_FALSE(Output(*next).contains("message:"));
  EXPECT_EQ(Stop(*next), 0);
}

TEST_F(SingleInstanceTest, ACrashLeavesNoStaleLock) {
  auto first = Start({});
  ASSERT_TRUE(Output(*first).contains("started"));
  // SIGKILL leaves the program no chance to clean up, yet the next copy must start without the
  // refusal message.
  first->kill();
  first->waitForFinished(30000);
  auto next = Start({});
  EXPECT_FALSE(Output(*next).contains("message:"));
  EXPECT_EQ(Stop(*next), 0);
}

// The end of the session: the window closes, the process ends and the lock
// goes with it.
TEST_F(SingleInstanceTest, SigtermEndsTheProgramAndFreesTheLock) {
  auto first = Start({});
  ASSERT_TRUE(Output(*first).contains("started"));
  // A zero exit code with NormalExit shows that SIGTERM is handled as a regular end of the
  // program, not a death by signal.
  ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGTERM), 0);
  EXPECT_EQ(Finish(*first), 0);
  EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
  auto next = Start({});
  EXPECT_FALSE(Output(*next).contains("message:"));
  EXPECT_EQ(Stop(*next), 0);
}

TEST_F(SingleInstanceTest, AFailedStartShowsTheErrorAndEndsWithoutTheWindow) {
  // Without this data file start-up fails: the copy exits with 1, the message names the file, and
  // the start marker never appears.
  Folder.Remove("Docs/index.dat");
  auto copy = Start({});
  EXPECT_EQ(Finish(*copy), 1);
  EXPECT_TRUE(Output(*copy).contains("Docs/index.dat")) << Output(*copy).toStdString();
  EXPECT_FALSE(Output(*copy).contains("started"));
}

// Two lock objects in one process exclude each other as two processes do, and Release lets the
// second one take the lock.
TEST(SingleInstance, TheLockIsHeldWithinOneProcessToo) {
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  TSingleInstance first;
  TSingleInstance second;
  EXPECT_EQ(first.Acquire("DravonelChessApp"), TSingleInstance::TResult::Acquired);
  EXPECT_EQ(second.Acquire("DravonelChessApp"), TSingleInstance::TResult::HeldElsewhere);
  first.Release();
  EXPECT_EQ(second.Acquire("DravonelChessApp"), TSingleInstance::TResult::Acquired);
  EXPECT_EQ(TSingleInstance::LockPath("DravonelChessApp"), runtime.path() + "/DravonelChessApp");
  qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, EachUserHasALockOfTheirOwn) {
  // Without a runtime folder the lock lies in the shared temporary folder,
  // named with the user's number.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  // An unset runtime folder and one that does not exist both fall back to the temporary folder
  // with "-" and the user id appended.
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(TSingleInstance::LockPath("DravonelChessApp"),
            QDir::tempPath() + QStringLiteral("/DravonelChessApp-%1").arg(getuid()));
  qputenv("XDG_RUNTIME_DIR", "/no/such/folder");
  EXPECT_EQ(TSingleInstance::LockPath("DravonelChessApp"),
            QDir::tempPath() + QStringLiteral("/DravonelChessApp-%1").arg(getuid()));
  // Restores the variable as it was found; isNull tells unset apart from set but empty.
  if (runtime.isNull()) {
    qunsetenv("XDG_RUNTIME_DIR");
  } else {
    qputenv("XDG_RUNTIME_DIR", runtime);
  }
}

}  // namespace
}  // namespace quorvine::testing
