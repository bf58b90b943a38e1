/*
 * Builds each online test's world: it reads the throwaway server's port and socket from
 * server.env, then creates a uniquely named database either by piping prepared statements to the
 * mariadb client or by running db-setup.sh, and writes Gateway.dat for it. Admin then connects as
 * the system user through the socket, and the destructor drops the database's player accounts,
 * role, database and its own account. OnlineTest joins a main window to a server link that reads
 * the same Gateway.dat. The free helpers drive login, clicks on the board and killed connections,
 * and give a database a quorvine_password_ok function for checking passwords.
 */
#include "tests/online/online_fixture.h"

#include <pwd.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/fen.h"
#include "kit/paint_box.h"
#include "kit/program_error.h"
#include "online/gateway_file.h"
#include "online/password_cost.h"
#include "shell/tform1.h"

namespace quorvine::testing {

TServerInfo ReadServerInfo(const QString& dir) {
  QFile file(dir + QStringLiteral("/server.env"));
  // A missing server.env throws; a key absent from the file leaves its field empty.
  if (!file.open(QIODevice::ReadOnly)) throw TProgramError(QStringLiteral("no server in ") + dir);
  TServerInfo info;
  info.Dir = dir;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // mid(5) and mid(7) skip the "PORT=" and "SOCKET=" prefixes.
    if (line.startsWith("PORT=")) info.Port = QString::fromUtf8(line.mid(5));
    if (line.startsWith("SOCKET=")) info.Socket = QString::fromUtf8(line.mid(7));
  }
  return info;
}

namespace {

std::string SystemUserName() {
  const passwd* user = getpwuid(geteuid());
  // Falls back to "root" when the effective uid has no passwd entry.
  return user != nullptr ? user->pw_name : "root";
}

}  // namespace

TConnectParams ServerAdmin(const TServerInfo& server) {
  return {"localhost", "", SystemUserName(), "", server.Socket.toStdString()};
}

int RunScript(const QString& script, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QStringLiteral(QUORVINE_SOURCE_DIR "/scripts/") + script, arguments);
  // Waits at most 120000 ms; a timeout records a test failure and returns -1, and a crash also
  // returns -1, so only a normal exit yields the script's own code.
  if (!process.waitForFinished(120000)) {
    ADD_FAILURE() << script.toStdString() << " did not end within 120 s";
    return -1;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString TestMode() {
  // Any value other than exactly "secure", including an unset variable, gives "open".
  return qEnvironmentVariable("QUORVINE_DB_MODE") == QLatin1String("secure") ? QStringLiteral("secure")
                                                                             : QStringLiteral("open");
}

bool SecureRun() { return TestMode() == QLatin1String("secure"); }

::testing::AssertionResult KillConnection(TTestDatabase& db, TForm2& link) {
  // The id is read over the link's own connection, and the KILL is sent through Admin, so it is
  // the link's connection that dies.
  const TSqlResult id = link.Run("SELECT CONNECTION_ID();");
  if (id.Status != TSqlStatus::Ran || id.Rows.empty()) {
    return ::testing::AssertionFailure() << "the link's connection id was not read: " << id.ErrorText;
  }
  db.Run("KILL CONNECTION " + id.Rows.at(0).at(0));
  return ::testing::AssertionSuccess();
}

bool LogIn(TForm2& link, const QString& name, const QString& password, const QString& room, bool newAccount) {
  return link.Protocol().Login(Utf8(name), Utf8(password), Utf8(room), newAccount) == TOutcome::Done;
}

bool LogOut(TForm2& link, bool white) { return link.Protocol().Logout(white) == TOutcome::Done; }

TServerInfo TestServer() { return ReadServerInfo(QStringLiteral(QUORVINE_TEST_DB_DIR)); }

bool RefereeOnServer(TTestDatabase& db) {
  return db.Count("SELECT COUNT(*) FROM mysql.func WHERE name='quorvine_password_ok'") > 0;
}

std::string PasswordCheck(TSqlLink& link, const std::string& stored, const std::string& password) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const std::string answer =
        link.Execute("SELECT COALESCE(quorvine_password_ok(?, ?), 'NULL')", {stored, password}).Rows.at(0).at(0);
    // COALESCE turns SQL NULL into the text "NULL" so that it can be compared; the first answer
    // that is not "NULL" is returned, and after 30 s whatever came last is returned.
    if (answer != "NULL" || std::chrono::steady_clock::now() > end) return answer;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void GiveReferee(TTestDatabase& db, const std::vector<std::pair<std::string, std::string>>& hashesAndPasswords) {
  // The setting is written whether or not the plugin is present, so both paths leave the same row.
  db.Run("REPLACE INTO Promenne VALUES ('Rozhodci', 'server')");
  if (RefereeOnServer(db)) return;
  // Hashes and test passwords hold no quotes.
  std::string pairs = "('', '')";
  for (const auto& [hash, password] : hashesAndPasswords) pairs += ", ('" + hash + "', '" + password + "')";
  db.Run(
      "CREATE FUNCTION quorvine_password_ok(stored TEXT, password TEXT) RETURNS INT DETERMINISTIC "
      "RETURN IF(stored IS NULL OR password IS NULL, NULL, (stored, password) IN (" +
      pairs + "))");
}

TTestDatabase::TTestDatabase(const TServerInfo& server, const QString& gatewayPath, const QString& mode,
                             const QString& host) {
  // Tests make many accounts: their passwords are hashed at the lowest cost
  // that the program accepts, which leaves what is checked the same.
  SetPasswordCost(LowestPasswordCost());
  // The process id and a counter shared by every fixture in the process keep names apart, both
  // across tests and across test processes running at once: pid 4242 gives qv_4242_0, then
  // qv_4242_1.
  static std::atomic<int> made = 0;
  Name = "qv_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
  // db-setup.sh runs only when SetUpPrepared finds no prepared files; a failure in either path
  // throws instead of falling back.
  if (!SetUpPrepared(server, gatewayPath, mode, host)) SetUpByScript(server, gatewayPath, mode, host);
  // The private server's administrator is the system user who made it.
  Admin.Params = ServerAdmin(server);
  Admin.Params.Database = Name;
  // Admin connects only after set-up, because the database it names does not exist before then.
  Admin.Connect();
}

void TTestDatabase::SetUpByScript(const TServerInfo& server, const QString& gatewayPath, const QString& mode,
                                  const QString& host) {
  const QString name = QString::fromStdString(Name);
  QStringList arguments = {"--socket", server.Socket, "--database", name,     "--user",
                           name,       "--gateway",   gatewayPath,  "--tool", QStringLiteral(QUORVINE_GATEWAY_TOOL),
                           "--mode",   mode};
  if (!host.isEmpty()) arguments << "--host" << host;
  const int code = RunScript(QStringLiteral("db-setup.sh"), arguments);
  if (code != 0) throw TProgramError(QStringLiteral("the set-up script failed"));
}

bool TTestDatabase::SetUpPrepared(const TServerInfo& server, const QString& gatewayPath, const QString& mode,
                                  const QString& host) {
  // Without the server's folder there are no prepared statements to use.
  if (server.Dir.isEmpty()) return false;
  QFile statementsFile(server.Dir + QStringLiteral("/setup-") + mode + QStringLiteral(".sql"));
  QFile passwordFile(server.Dir + QStringLiteral("/names-gateway.dat"));
  if (!statementsFile.open(QIODevice::ReadOnly) || !passwordFile.open(QIODevice::ReadOnly)) return false;
  const std::vector<std::string> names = DecodeGateway(passwordFile.readAll().toStdString());
  // The password used below is the fourth decoded line, so fewer than four lines is an error.
  if (names.size() < 4) throw TProgramError(QStringLiteral("no password in names-gateway.dat"));
  QByteArray statements = statementsFile.readAll();
  // Every occurrence of the template name becomes this database's name.
  statements.replace("qvsetuptemplate", QByteArray::fromStdString(Name));

  QProcess client;
  client.setProcessChannelMode(QProcess::ForwardedChannels);
  // --no-defaults keeps option files out of the run; the statements go in on stdin, and closing
  // the write channel ends the input so the client can exit.
  client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + server.Socket,
                                           QStringLiteral("-u"), QString::fromStdString(SystemUserName())});
  client.write(statements);
  client.closeWriteChannel();
  if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
    throw TProgramError(QStringLiteral("the prepared set-up statements failed"));
  }

  const std::string gatewayHost = host.isEmpty() ? std::string("127.0.0.1") : host.toStdString();
  QFile gateway(gatewayPath);
  // Opening truncates any old file, and the permissions are set to owner-only before the password
  // is written.
  if (!gateway.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      !gateway.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    throw TProgramError(QStringLiteral("cannot write ") + gatewayPath);
  }
  // The database's account shares the database's name, which is why Name fills both the second and
  // third fields.
  gateway.write(QByteArray::fromStdString(EncodeGateway({gatewayHost, Name, Name, names[3]})));
  return true;
}

TTestDatabase::~TTestDatabase() {
  // Errors never leave the destructor; the inner try lets the database and its account still be
  // dropped when the Konta or Ucty tables are absent, as in an open database.
  try {
    // A secure database's players have database accounts of their own, and
    // a role.
    try {
      for (const auto& row :
           Admin.Execute("SELECT Konto, Hostitel FROM Konta UNION SELECT Konto, Hostitel FROM Ucty").Rows) {
        // UNION removes any account that appears in both tables, so each account is dropped once.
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
  // std::stoll throws on an empty or non-numeric value, so a query that returns no row fails
  // loudly.
  return std::stoll(Value(sql, params));
}

void TTestDatabase::Together(const std::function<void()>& setUp) {
  // setUp sends its statements through Run, which uses Admin, the same connection whose
  // transaction this is, so they all commit together when the callback returns.
  Admin.Transaction([&](TSqlLink&) {
    setUp();
    return TSqlResult{};
  });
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
  // The window's pointer is cleared before the link it points to is destroyed.
  Form->ServerLink = nullptr;
  Link.reset();
}

TConnectParams OnlineTest::GameParams() const {
  const auto lines = DecodeGateway(Folder.Read(QStringLiteral("Gateway.dat")).toStdString());
  // at() throws when Gateway.dat decodes to fewer than four lines.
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

::testing::AssertionResult LoginWithoutTimers(TForm1& form, const QString& name) {
  form.Button1Click();
  form.EName->setText(name);
  form.EPass->setText(QStringLiteral("secret"));
  form.CBNovyUcet->setChecked(true);
  form.BPrihlClick();
  // A login that failed is reported together with the user the session actually holds.
  if (form.Session().UserName() != name) {
    return ::testing::AssertionFailure() << "not logged in as " << name.toStdString() << " (the user is \""
                                         << form.Session().UserName().toStdString() << "\")";
  }
  // The timers are stopped only after a successful login, so the test runs every refresh itself.
  form.Timer2->stop();
  form.TRefresh->stop();
  return ::testing::AssertionSuccess();
}

// value() throws when the name is not a square.
int Sq(const char* name) { return SquareFromName(name).value(); }

void PressSquare(TForm1& form, int square) {
  // The 3-pixel offset puts the press just inside the square's top-left corner.
  const QPoint at = form.SquareOrigin(square) + QPoint(3, 3);
  form.ClickSquare(at.x(), at.y());
}

::testing::AssertionResult PlayOnTheBoardToMove(TForm1& a, TForm1& b, const char* from, const char* to) {
  // Whichever board is enabled moves. A second enabled board is a failure, and if neither is
  // enabled the ply check below catches it.
  TForm1& mover = a.PB->isEnabled() ? a : b;
  TForm1& other = &mover == &a ? b : a;
  if (other.PB->isEnabled()) return ::testing::AssertionFailure() << from << to << ": both boards take moves";
  const int ply = mover.Game().Board().GamePly;
  PressSquare(mover, Sq(from));
  PressSquare(mover, Sq(to));
  // A move counts as played only when the mover's ply advanced by exactly one.
  if (mover.Game().Board().GamePly != ply + 1) return ::testing::AssertionFailure() << from << to << " was not played";
  other.TRefreshTimer();
  return ::testing::AssertionSuccess();
}

}  // namespace quorvine::testing
