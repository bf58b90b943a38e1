#include "tests/online/online_fixture.h"

#include <pwd.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <atomic>

#include "kit/paint_box.h"
#include "kit/program_error.h"
#include "online/gateway_file.h"
#include "shell/tform1.h"

namespace quorvine::testing {

TServerInfo ReadServerInfo(const QString& dir) {
  QFile file(dir + QStringLiteral("/server.env"));
  if (!file.open(QIODevice::ReadOnly)) throw TProgramError(QStringLiteral("no server in ") + dir);
  TServerInfo info;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith("PORT=")) info.Port = QString::fromUtf8(line.mid(5));
    if (line.startsWith("SOCKET=")) info.Socket = QString::fromUtf8(line.mid(7));
  }
  return info;
}

namespace {

std::string SystemUserName() {
  const passwd* user = getpwuid(geteuid());
  return user != nullptr ? user->pw_name : "root";
}

}  // namespace

int RunScript(const QString& script, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QStringLiteral(QUORVINE_SOURCE_DIR "/scripts/") + script, arguments);
  if (!process.waitForFinished(120000)) return -1;
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString TestMode() {
  return qEnvironmentVariable("QUORVINE_DB_MODE") == QLatin1String("secure") ? QStringLiteral("secure")
                                                                             : QStringLiteral("open");
}

bool SecureRun() { return TestMode() == QLatin1String("secure"); }

void KillConnection(TTestDatabase& db, TForm2& link) {
  const TSqlResult id = link.Run("SELECT CONNECTION_ID();");
  ASSERT_EQ(id.Status, TSqlStatus::Ran);
  db.Run("KILL CONNECTION " + id.Rows.at(0).at(0));
}

bool LogIn(TForm2& link, const QString& name, const QString& password, const QString& room, bool newAccount) {
  return link.Protocol().Login(Utf8(name), Utf8(password), Utf8(room), newAccount) == TOutcome::Done;
}

bool LogOut(TForm2& link, bool white) { return link.Protocol().Logout(white) == TOutcome::Done; }

TServerInfo TestServer() { return ReadServerInfo(QStringLiteral(QUORVINE_TEST_DB_DIR)); }

TTestDatabase::TTestDatabase(const TServerInfo& server, const QString& gatewayPath, const QString& mode) {
  static std::atomic<int> made = 0;
  Name = "qv_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
  const QString name = QString::fromStdString(Name);
  const int code = RunScript(QStringLiteral("db-setup.sh"),
                             {"--socket", server.Socket, "--database", name, "--user", name, "--gateway",
                              gatewayPath, "--tool", QStringLiteral(QUORVINE_GATEWAY_TOOL), "--mode", mode});
  if (code != 0) throw TProgramError(QStringLiteral("the set-up script failed"));
  // The private server's administrator is the system user who made it.
  Admin.Params = {"localhost", Name, SystemUserName(), "", server.Socket.toStdString()};
  Admin.Connect();
}

TTestDatabase::~TTestDatabase() {
  try {
    // A secure database's sessions have database accounts of their own, and
    // its players a role.
    try {
      for (const auto& row : Admin.Execute("SELECT Konto, Hostitel FROM Konta").Rows) {
        Admin.Execute("DROP USER IF EXISTS '" + row.at(0) + "'@'" + row.at(1) + "'");
      }
      Admin.Execute("DROP ROLE IF EXISTS `" + Name + "_player`");
    } catch (const TSqlError&) {
    }
    Admin.Execute("DROP DATABASE `" + Name + "`");
    Admin.Execute("DROP USER '" + Name + "'@'localhost', '" + Name + "'@'127.0.0.1'");
  } catch (const TSqlError&) {
  }
}

std::string TTestDatabase::Value(const std::string& sql, const TSqlParams& params) {
  const TSqlResult result = Run(sql, params);
  return result.Rows.empty() ? std::string() : result.Rows[0][0];
}

long long TTestDatabase::Count(const std::string& sql, const TSqlParams& params) {
  return std::stoll(Value(sql, params));
}

OnlineTest::OnlineTest() {
  Db = std::make_unique<TTestDatabase>(TestServer(), Folder.FilePath(QStringLiteral("Gateway.dat")));
  Form = Folder.Open(Dialogs, true);
  Link = std::make_unique<TForm2>();
  Link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
  // As entering online play does, so that the tests may drive the link alone.
  Link->ReadServerMode();
  Form->ServerLink = Link.get();
  Form->show();
}

OnlineTest::~OnlineTest() {
  Form->ServerLink = nullptr;
  Link.reset();
}

TConnectParams OnlineTest::GameParams() const {
  const auto lines = DecodeGateway(Folder.Read(QStringLiteral("Gateway.dat")).toStdString());
  return {lines.at(0), lines.at(1), lines.at(2), lines.at(3), ""};
}

void OnlineTest::RunHousekeeping() {
  if (Link->Secure()) {
    Db->Run("CALL q_housekeeping()");
  } else {
    Link->Protocol().KeepHouse();
  }
}

void OnlineTest::EnterAndLogin(const QString& name, const QString& password, bool newAccount) {
  Form->Button1Click();
  Form->EName->setText(name);
  Form->EPass->setText(password);
  Form->CBNovyUcet->setChecked(newAccount);
  Form->BPrihlClick();
}

void LoginWithoutTimers(TForm1& form, const QString& name) {
  form.Button1Click();
  form.EName->setText(name);
  form.EPass->setText(QStringLiteral("secret"));
  form.CBNovyUcet->setChecked(true);
  form.BPrihlClick();
  ASSERT_EQ(form.UserName, name);
  form.Timer2->stop();
  form.TRefresh->stop();
}

int Sq(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

void PressSquare(TForm1& form, int square) {
  const QPoint at = form.SquareOrigin(square) + QPoint(3, 3);
  form.ClickSquare(at.x(), at.y());
}

void PlayOnTheBoardToMove(TForm1& a, TForm1& b, const char* from, const char* to) {
  TForm1& mover = a.PB->isEnabled() ? a : b;
  TForm1& other = &mover == &a ? b : a;
  ASSERT_FALSE(other.PB->isEnabled()) << from << to;
  const int ply = mover.Board.GamePly;
  PressSquare(mover, Sq(from));
  PressSquare(mover, Sq(to));
  ASSERT_EQ(mover.Board.GamePly, ply + 1) << from << to;
  other.TRefreshTimer();
}

}  // namespace quorvine::testing
