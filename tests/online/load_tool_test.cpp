// quorvine-load against the throwaway server, in the mode of the test run:
// a short run of a few clients prints its summary, and the tool refuses
// what it must not do.
#include <QProcess>
#include <memory>

#include "online/gateway_file.h"
#include "rules/online_game.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

struct TToolRun {
  int ExitCode = -1;
  QString Output;
};

class LoadToolTest : public OnlineTest {
 protected:
  TToolRun RunTool(QStringList arguments, const QString& gateway = QStringLiteral("Gateway.dat")) {
    arguments << "--gateway" << Folder.FilePath(gateway) << "--socket" << TestServer().Socket;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(QUORVINE_LOAD_TOOL), arguments);
    if (!tool.waitForFinished(120000)) return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, QString::fromUtf8(tool.readAll())};
  }
};

TEST_F(LoadToolTest, AShortRunOfAFewClientsPrintsItsSummary) {
  const TToolRun run = RunTool(
      {"--seed", "--accounts", "60", "--chat-lines", "300", "--clients", "6", "--seconds", "4", "--think", "2"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output.toStdString();
  for (const char* line :
       {"6 clients", "statements", "refresh cycle", "housekeeping", "server CPU", "failed statements  0"}) {
    EXPECT_TRUE(run.Output.contains(QLatin1String(line))) << line << "\n" << run.Output.toStdString();
  }
  // The seed: the accounts, a day of chat and the notices; the clients
  // logged in, two games running and the others in the lobby.
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players"), 60);
  EXPECT_GE(Db->Count("SELECT COUNT(*) FROM Chat"), 300);
  EXPECT_EQ(Db->Count(R"(SELECT COUNT(*) FROM Players WHERE Stav<>"offline")"), 6);
  EXPECT_EQ(Db->Count(R"(SELECT COUNT(*) FROM Hry WHERE Stav="hraje")"), 1);
  // The clients were logged in just now.
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players WHERE PoslCas >= CURRENT_TIMESTAMP - INTERVAL 1 MINUTE"), 6);
  // On a secure server each client logged in through the procedures and
  // holds a session of its own.
  EXPECT_TRUE(run.Output.contains(QLatin1String(SecureRun() ? "secure server" : "open server")));
  if (SecureRun()) {
    EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Relace"), 6);
  }
  // The game's first move came within the run (think time 0 to 4 s), and
  // the moves are a game of the rules: a refereeing server takes no other,
  // and one without its referee keeps whatever came.
  EXPECT_EQ(Db->Count(R"(SELECT COUNT(*) FROM Hry WHERE Stav="hraje" AND Tah<>"ZACATEK")"), 1);
  if (SecureRun()) {
    const std::string moves = Db->Value("SELECT COALESCE(Tahy, '-') FROM Partie");
    auto board = std::make_unique<TCBoard>();
    EXPECT_FALSE(moves.empty());
    EXPECT_EQ(PlayOnlineMoves(*board, moves), TGameEnding::None) << moves;
  }
}

TEST_F(LoadToolTest, RefusesOtherServersBoundsAndARealDatabase) {
  Folder.Write(QStringLiteral("Remote.dat"),
               QByteArray::fromStdString(EncodeGateway({"db.example.org", Db->Name, "u", "p"})));
  EXPECT_TRUE(RunTool({}, QStringLiteral("Remote.dat")).Output.contains(QLatin1String("refusing host db.example.org")));
  struct TCase {
    QStringList Arguments;
    const char* Message;
  };
  const TCase cases[] = {
      {{"--clients", "20001"}, "--clients takes a number from 1 to 20000"},
      {{"--seconds", "601"}, "--seconds takes a number from 1 to 600"},
      {{"--rate", "0"}, "--rate takes a number from 1"},
      {{"--clients", "many"}, "--clients takes a number"},
      {{"--host", "x"}, "unknown option --host"},
      {{"--mode", "closed"}, "--mode takes secure or open"},
  };
  for (const TCase& c : cases) {
    const TToolRun run = RunTool(c.Arguments);
    EXPECT_EQ(run.ExitCode, 2) << c.Message;
    EXPECT_TRUE(run.Output.contains(QLatin1String(c.Message))) << run.Output.toStdString();
  }
  // A database with players of its own is neither seeded nor loaded. (Alice
  // is seen just now: a secure server's event lets go of a player unseen
  // for 10 minutes.)
  Db->Run(R"(INSERT INTO Players VALUES ("alice","h","online","Public",CURRENT_TIMESTAMP,0,0,0,0,0))");
  for (const QStringList& arguments : {QStringList{"--seed", "--seconds", "1"}, QStringList{"--seconds", "1"}}) {
    const TToolRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, 2) << run.Output.toStdString();
  }
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players"), 1);
  EXPECT_EQ(Db->Value("SELECT Stav FROM Players"), "online");
}

}  // namespace
}  // namespace quorvine::testing
