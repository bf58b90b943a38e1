// One connection to the MariaDB/MySQL server and the statements run on it:
// every statement is prepared, its values are bound parameters, and the rows
// of a reading statement are read once, as text, and kept, within bounds.
// No Qt here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
  // The names of the columns of Rows as the server gives them (a column's
  // alias when it has one); for a procedure's call, those of its first
  // result set, the one kept in Rows. Empty for a writing statement.
  std::vector<std::string> Columns;
  // Rows a writing statement actually changed; -1 when none was run.
  std::int64_t RowsAffected = -1;
  TSqlStatus Status = TSqlStatus::Skipped;
  // The server's or the library's error number and text when it did not run.
  unsigned ErrorCode = 0;
  std::string ErrorText;

  bool Ran() const { return Status == TSqlStatus::Ran; }

  // The field of row `row` in the column named `column` (compared exactly,
  // then ignoring ASCII case); "" when there is no such row or column.
  const std::string& Value(std::size_t row, std::string_view column) const;
  // Whether there is such a column.
  bool Has(std::string_view column) const;

 private:
  // The index of the column named column, as Value finds it; none when
  // there is no such column.
  std::optional<std::size_t> ColumnIndex(std::string_view column) const;
};

class TSqlError : public std::runtime_error {
 public:
  TSqlError(unsigned code, const std::string& message) : std::runtime_error(message), Code(code) {}
  // The server's or the client library's error number.
  const unsigned Code;
};

// The server's answer to an account it does not know, or a wrong password.
inline constexpr unsigned SqlAccessDenied = 1045;
// The server's answer to a row whose unique key is taken.
inline constexpr unsigned SqlDuplicateKey = 1062;
// The server's answer to a statement it chose to undo to end a deadlock; a
// Galera node gives the same answer to a write that lost a certification
// conflict against another node's.
inline constexpr unsigned SqlDeadlock = 1213;
// A Galera node's answer to statements while it is not part of the
// cluster's majority or still joining.
inline constexpr unsigned SqlNodeNotReady = 1047;
// Tries of one statement, or of one transaction, that keeps losing
// deadlocks.
inline constexpr int SqlDeadlockTries = 5;

// The most a statement's answer may hold, over all its result sets: rows,
// and bytes of the fields' texts. Far above what the game reads (the ladder
// of tens of thousands of accounts, a chat page of 1000 lines of up to 1000
// characters), far below what would exhaust the machine. Rows are read one
// by one as they arrive; the first one past a bound ends the statement with
// SqlResultTooLarge.
inline constexpr std::size_t SqlMaxResultRows = 200000;
inline constexpr std::size_t SqlMaxResultBytes = std::size_t{64} << 20;
// The link's own error for an answer past those bounds. The rest of the
// answer is never read: the link has already closed the connection (so
// this counts as a connection error, and the next statement connects
// again). Whether a procedure's call had written something before it
// answered is not known. The number lies outside the server's and the
// client library's numbers.
inline constexpr unsigned SqlResultTooLarge = 19001;

// True when an error number means that the connection failed (the client
// library's errors, a server going down, a killed connection), false when
// the server refused one statement and the connection is fine.
bool IsConnectionError(unsigned code);

// The read timeout of a connection unless its settings name another.
inline constexpr unsigned DefaultReadTimeoutSeconds = 30;

struct TConnectParams {
  std::string Host;
  std::string Database;
  std::string User;
  std::string Password;
  // A Unix socket to use instead of TCP (set-up and tests only); empty for
  // the game, which reaches the server on the client library's default port
  // (MYSQL_TCP_PORT when set).
  std::string Socket;
  // Further servers holding the same database, the nodes of a cluster: a
  // connection goes to the first of Host and these that answers and is
  // ready. Each host, Host included, may name its port ("host:port",
  // "[v6 address]:port"); without one the default port is used.
  std::vector<std::string> MoreHosts = {};
  // The role that gives the account its rights ("" for none): taken right
  // after connecting, before the database is chosen.
  std::string Role = {};
  // Encryption: "" for none (a server on this machine or a trusted
  // network); otherwise the connection must be encrypted and the server's
  // certificate must be signed by a trusted authority and name the host
  // connected to. TlsSystemStore trusts the system's authorities; any
  // other value is the path of a file of trusted certificates (PEM).
  std::string TlsCa = {};
  // The seconds a statement's answer (or the sending of a statement) is
  // waited for before the connection counts as lost.
  unsigned ReadTimeoutSeconds = DefaultReadTimeoutSeconds;
};

// The value of TConnectParams::TlsCa that trusts the system's authorities.
inline constexpr const char* TlsSystemStore = "system";

// True when an error number means that no encrypted connection with a
// verified server could be made (an untrusted or wrong certificate, a
// server without encryption), as opposed to a server not reached.
bool IsTlsError(unsigned code);

// The host and port of "host", "host:port" or "[address]:port"; port 0
// when none is given. A bare IPv6 address is a host without a port.
void SplitHostPort(const std::string& entry, std::string& host, unsigned& port);

// A fault the link makes itself, for tests of what the program does when a
// step is cut off between two of its statements.
enum class TSqlFaultKind {
  // Statement K is never sent; the connection is closed and a connection
  // error thrown.
  LostBefore,
  // Statement K runs and takes effect; then the connection is closed and a
  // connection error thrown (the answer is lost).
  LostAfter,
  // Statement K is not sent; a refusal (a server error, the connection
  // kept) is thrown.
  Refused,
};
struct TSqlFault {
  // K: counting every statement Execute sends from when the fault is
  // armed, START TRANSACTION and COMMIT of Transaction included, from 1.
  int Statement = 1;
  TSqlFaultKind Kind = TSqlFaultKind::LostBefore;
};
// The connection error of a fault: the client library's "lost connection"
// (CR_SERVER_LOST). A refusal is the server's answer to a procedure's
// SIGNAL (ER_SIGNAL_EXCEPTION).
inline constexpr unsigned SqlFaultLost = 2013;
inline constexpr unsigned SqlFaultRefused = 1644;

class TSqlLink {
 public:
  TSqlLink();
  ~TSqlLink();
  TSqlLink(const TSqlLink&) = delete;
  TSqlLink& operator=(const TSqlLink&) = delete;

  TConnectParams Params;

  bool Connected() const { return Db != nullptr; }
  // Connects with Params: to the host last connected to, else to the next
  // of Host and MoreHosts in turn that answers. A node of a Galera cluster
  // that is not ready for statements counts as not answering; on a node
  // every statement reads the cluster's writes before it (causal reads).
  // Throws TSqlError, the last host's error, when none can be used.
  void Connect();
  // The index of the host connected to (or last tried with success): 0 for
  // Host, n for MoreHosts[n - 1].
  std::size_t HostInUse() const { return HostIndex; }
  void Disconnect();
  // Runs one statement with its parameters (one per '?'); throws TSqlError.
  // Without a connection (none made yet, or closed after a failure) it
  // connects first, except inside a transaction, whose connection is gone
  // with it. A statement the server undid to end a deadlock changed nothing
  // and is run again, up to SqlDeadlockTries times in all; inside a
  // transaction the deadlock is thrown instead, as the server undid the
  // whole of it (see Transaction).
  TSqlResult Execute(const std::string& sql, const TSqlParams& params = {});

  // Runs work as one transaction: START TRANSACTION, work (which runs its
  // statements through Execute on this link), COMMIT. Inside it a deadlock
  // is not retried statement by statement: the whole transaction is rolled
  // back and work runs again from its start, up to SqlDeadlockTries times in
  // all (a deadlock at COMMIT, a cluster's lost certification, is the same).
  // An error of work (TSqlError) rolls back (when the connection is still
  // there) and is thrown on; a failed COMMIT is thrown as it came (on a lost
  // connection nobody knows whether it committed). Any other exception of
  // work rolls back too and goes on, so work may throw to undo what it did.
  // After a connection error the link closes the connection, so that
  // nothing more runs in that transaction. work must let the link's errors
  // through.
  // work's return value is returned.
  TSqlResult Transaction(const std::function<TSqlResult(TSqlLink&)>& work);
  bool InTransaction() const { return InTx; }

  // Arms a fault (replacing any armed one); it fires once, then is gone.
  // The count of statements starts again from 0.
  void ArmFault(const TSqlFault& fault);
  // Takes the armed fault away, if any, and sets the count to 0.
  void DisarmFault();
  // Statements sent (or that would have been sent) since the fault was armed,
  // also when none is armed: a test first runs a step with an unarmed count
  // to learn how many statements it has. Every try counts: a statement run
  // again after a deadlock, the whole of a transaction run again, and the
  // ROLLBACK after a failure inside a transaction.
  int StatementsSinceArmed() const { return Sent; }

  // Statements run again after a deadlock, and transactions run again from
  // their start, since the connection was made.
  std::int64_t DeadlockRetries = 0;

 private:
  // One try of a statement, counted, with the armed fault when it is the
  // one.
  TSqlResult ExecuteCounted(const std::string& sql, const TSqlParams& params);
  TSqlResult ExecuteOnce(const std::string& sql, const TSqlParams& params);
  // Connects to one host; throws TSqlError.
  void ConnectTo(const std::string& entry);

  // Ends a transaction that failed with error code (0: not the link's
  // error): rolls it back, or closes the connection when it is lost or the
  // rollback fails (the server then undoes it).
  void AbandonTransaction(unsigned code);

  st_mysql* Db = nullptr;
  std::size_t HostIndex = 0;
  bool InTx = false;
  std::optional<TSqlFault> Fault;
  int Sent = 0;
};

// The client library's start and end for this process; TSqlLink calls the
// first itself, the second runs when the process ends normally.
void SqlLibraryStart();

}  // namespace quorvine
