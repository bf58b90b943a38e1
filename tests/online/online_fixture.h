// A database of its own for each test on the throwaway server that ctest
// starts: created by the set-up script (tables, the game's account,
// Gateway.dat) and dropped afterwards. Admin reaches it as the server's
// root, to prepare and inspect rows.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>

#include "online/sql_link.h"
#include "shell/tform2.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {

struct TServerInfo {
  QString Port;
  QString Socket;
  // The server's folder, when it is known.
  QString Dir = {};
};

// The port, socket and folder of a server started by scripts/db-server.sh
// in dir.
TServerInfo ReadServerInfo(const QString& dir);
// The server's administrator (the system user who made it) through its
// socket, without a database: to set up and inspect.
TConnectParams ServerAdmin(const TServerInfo& server);
// Runs a script of scripts/ and returns its exit code; its output goes to
// the test's.
int RunScript(const QString& script, const QStringList& arguments);

// The mode the tests' databases are set up in: "secure" or "open", from the
// environment variable QUORVINE_DB_MODE (open when unset). ctest runs the
// online suite once in each.
QString TestMode();
bool SecureRun();

class TTestDatabase {
 public:
  // Sets up a fresh database and its account on the server in mode,
  // writing Gateway.dat to gatewayPath. Gateway.dat names host ("host" or
  // "host:port"), by default 127.0.0.1 on the client library's default port.
  // On the test run's server, with the statements its start prepared
  // (start-test-server.sh); on any other, with scripts/db-setup.sh.
  TTestDatabase(const TServerInfo& server, const QString& gatewayPath, const QString& mode = TestMode(),
                const QString& host = {});
  ~TTestDatabase();

  std::string Name;
  TSqlLink Admin;

  TSqlResult Run(const std::string& sql, const TSqlParams& params = {}) { return Admin.Execute(sql, params); }
  // The first field of the first row, "" when there is none.
  std::string Value(const std::string& sql, const TSqlParams& params = {});
  long long Count(const std::string& sql, const TSqlParams& params = {});
  // Runs the statements setUp sends through Run as one transaction: the
  // server's housekeeping event (and every client) sees all of their rows
  // or none, never a set-up half made.
  void Together(const std::function<void()>& setUp);

 private:
  // Sets up the database from the statements prepared in the server's
  // folder for mode; false when there are none.
  bool SetUpPrepared(const TServerInfo& server, const QString& gatewayPath, const QString& mode, const QString& host);
  // Sets up the database with scripts/db-setup.sh.
  void SetUpByScript(const TServerInfo& server, const QString& gatewayPath, const QString& mode, const QString& host);
};

// Enters online play in form and logs in as name with the password
// "secret" (registering the name when it is new); the timers are stopped,
// so that the test runs the refresh itself. A failure when not logged in.
[[nodiscard]] ::testing::AssertionResult LoginWithoutTimers(TForm1& form, const QString& name);

// The square of a name such as "e4" (0 = a8 ... 63 = h1).
int Sq(const char* name);
// A press on a square of the form's board, where the mouse would give it.
void PressSquare(TForm1& form, int square);
// Plays from-to on whichever of the two boards is to move, and lets the
// other client's refresh bring the move over. A failure when the move
// could not be played.
[[nodiscard]] ::testing::AssertionResult PlayOnTheBoardToMove(TForm1& a, TForm1& b, const char* from, const char* to);

// Cuts the link's connection from the server's side (as root), so that its
// next statement finds the connection lost.
[[nodiscard]] ::testing::AssertionResult KillConnection(TTestDatabase& db, TForm2& link);

// The protocol's login and logout as the tests make them: true when done.
bool LogIn(TForm2& link, const QString& name, const QString& password, const QString& room, bool newAccount);
bool LogOut(TForm2& link, bool white);

// The server of the test run (started by the ctest fixture).
TServerInfo TestServer();

// Whether the server has the referee plugin's function quorvine_password_ok.
bool RefereeOnServer(TTestDatabase& db);
// quorvine_password_ok(stored, password) called directly on link, as any
// account may: "1", "0" or "NULL". The plugin answers NULL at once while
// other calls (of other tests' databases too) hold every one of its slots,
// so a NULL is asked again, 0.05 s apart, until 30 s have passed.
std::string PasswordCheck(TSqlLink& link, const std::string& stored, const std::string& password);
// Lets the secure database db check the passwords of its accounts of the
// open days, as on a server with the referee plugin: the row db-setup.sh
// writes there. On a server without the plugin, a stored function of the
// database takes the function's name and knows the pairs of old hashes and
// passwords given.
void GiveReferee(TTestDatabase& db, const std::vector<std::pair<std::string, std::string>>& hashesAndPasswords);

// A main window and the server link on a throwaway program folder whose
// Gateway.dat names a database of the test's own.
class OnlineTest : public ::testing::Test {
 protected:
  OnlineTest();
  ~OnlineTest() override;

  // The settings of Gateway.dat, for connections of the game's account.
  TConnectParams GameParams() const;
  // The four housekeeping rules once: by the client on an open server, by
  // the server's own procedure (its event's) on a secure one.
  void RunHousekeeping();
  // Enters online play and logs in (registering) as name with password.
  void EnterAndLogin(const QString& name, const QString& password, bool newAccount = true);

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TTestDatabase> Db;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TForm2> Link;
};

}  // namespace quorvine::testing
