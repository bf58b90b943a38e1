// One connection to the MariaDB/MySQL server and the statements run on it:
// every statement is prepared, its values are bound parameters, and the rows
// of a reading statement are read once, as text, and kept. No Qt here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct st_mysql;

namespace quorvine {

// A bound value: a text (UTF-8) or an integer.
using TSqlValue = std::variant<std::string, std::int64_t>;
using TSqlParams = std::vector<TSqlValue>;

// What became of one statement. Only Ran is an answer: "no row" or "no row
// changed" means something only then.
enum class TSqlStatus {
  Skipped,  // not sent: the link was busy with another statement or reconnecting
  Ran,      // the server answered: its rows (perhaps none) or its changed-row count (perhaps 0)
  Refused,  // the server refused it for its content (too long, out of range…); the connection is fine
  Lost,     // the connection failed; whether the server carried it out is not known
};

struct TSqlResult {
  // The rows of a reading statement, each field as text ("" for NULL).
  std::vector<std::vector<std::string>> Rows;
  // Rows a writing statement actually changed; -1 when none was run.
  std::int64_t RowsAffected = -1;
  TSqlStatus Status = TSqlStatus::Skipped;
  // The server's or the library's error number and text when it did not run.
  unsigned ErrorCode = 0;
  std::string ErrorText;

  bool Ran() const { return Status == TSqlStatus::Ran; }
};

class TSqlError : public std::runtime_error {
 public:
  TSqlError(unsigned code, const std::string& message) : std::runtime_error(message), Code(code) {}
  // The server's or the client library's error number.
  const unsigned Code;
};

// The server's answer to a row whose unique key is taken.
inline constexpr unsigned SqlDuplicateKey = 1062;
// The server's answer to a statement it chose to undo to end a deadlock.
inline constexpr unsigned SqlDeadlock = 1213;
// Tries of one statement that keeps losing deadlocks.
inline constexpr int SqlDeadlockTries = 5;

// True when an error number means that the connection failed (the client
// library's errors, a server going down, a killed connection), false when
// the server refused one statement and the connection is fine.
bool IsConnectionError(unsigned code);

struct TConnectParams {
  std::string Host;
  std::string Database;
  std::string User;
  std::string Password;
  // A Unix socket to use instead of TCP (set-up and tests only); empty for
  // the game, which reaches the server on the client library's default port
  // (MYSQL_TCP_PORT when set).
  std::string Socket;
};

class TSqlLink {
 public:
  TSqlLink();
  ~TSqlLink();
  TSqlLink(const TSqlLink&) = delete;
  TSqlLink& operator=(const TSqlLink&) = delete;

  TConnectParams Params;

  bool Connected() const { return Db != nullptr; }
  // Connects with Params; throws TSqlError when the server cannot be reached
  // or refuses the login.
  void Connect();
  void Disconnect();
  // Runs one statement with its parameters (one per '?'); throws TSqlError.
  // A statement the server undid to end a deadlock changed nothing and is
  // run again, up to SqlDeadlockTries times in all. (So every statement must
  // be a transaction of its own, as all of the program's are: after a
  // deadlock inside an explicit transaction the whole of it is undone.)
  TSqlResult Execute(const std::string& sql, const TSqlParams& params = {});

  // Statements run again after a deadlock, since the connection was made.
  std::int64_t DeadlockRetries = 0;

 private:
  TSqlResult ExecuteOnce(const std::string& sql, const TSqlParams& params);

  st_mysql* Db = nullptr;
};

// The client library's start and end for this process; TSqlLink calls the
// first itself, the second runs when the process ends normally.
void SqlLibraryStart();

}  // namespace quorvine
