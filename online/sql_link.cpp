#include "online/sql_link.h"

#include <errmsg.h>
#include <mysql.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quorvine {
namespace {

// Seconds before a connection attempt counts as failed (a statement whose
// answer does not come fails after TConnectParams::ReadTimeoutSeconds). The
// window does not wait for either: statements run on a thread of their own
// and the reconnect dialog shows long before.
constexpr unsigned ConnectTimeoutSeconds = 5;
constexpr unsigned long FieldBufferStart = 256;

struct TLibrary {
  TLibrary() { mysql_library_init(0, nullptr, nullptr); }
  ~TLibrary() { mysql_library_end(); }
};

[[noreturn]] void ThrowFrom(MYSQL_STMT* statement) {
  // An error that arrives among the rows of an answer read as it comes
  // (a value out of range met while sorting, say) is the connection's.
  if (mysql_stmt_errno(statement) == 0 && statement->mysql && mysql_errno(statement->mysql) != 0) {
    throw TSqlError(mysql_errno(statement->mysql), mysql_error(statement->mysql));
  }
  throw TSqlError(mysql_stmt_errno(statement), mysql_stmt_error(statement));
}

struct TStatementCloser {
  void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
};
using TStatement = std::unique_ptr<MYSQL_STMT, TStatementCloser>;

// Binds the parameters and executes the statement.
void BindAndExecute(MYSQL_STMT* statement, const TSqlParams& params) {
  if (mysql_stmt_param_count(statement) != params.size()) {
    throw TSqlError(0, "statement and parameters do not match");
  }
  std::vector<MYSQL_BIND> binds(params.size());
  std::vector<unsigned long> lengths(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    MYSQL_BIND& bind = binds[i];
    if (const auto* text = std::get_if<std::string>(&params[i])) {
      bind.buffer_type = MYSQL_TYPE_STRING;
      bind.buffer = const_cast<char*>(text->data());
      bind.buffer_length = lengths[i] = static_cast<unsigned long>(text->size());
      bind.length = &lengths[i];
    } else {
      bind.buffer_type = MYSQL_TYPE_LONGLONG;
      bind.buffer = const_cast<std::int64_t*>(&std::get<std::int64_t>(params[i]));
    }
  }
  if (!params.empty() && mysql_stmt_bind_param(statement, binds.data())) ThrowFrom(statement);
  if (mysql_stmt_execute(statement)) ThrowFrom(statement);
}

// What the rows of one statement's answer have taken so far, against the
// bounds of the link.
class TAnswerBudget {
 public:
  // Counts one more row of bytes field bytes; throws SqlResultTooLarge
  // when that goes past a bound.
  void Take(std::size_t bytes) {
    ++Rows;
    Bytes += bytes;
    if (Rows > SqlMaxResultRows) {
      throw TSqlError(SqlResultTooLarge,
                      "the server's answer holds more than " + std::to_string(SqlMaxResultRows) + " rows");
    }
    if (Bytes > SqlMaxResultBytes) {
      throw TSqlError(SqlResultTooLarge,
                      "the server's answer holds more than " + std::to_string(SqlMaxResultBytes >> 20) + " MiB");
    }
  }

 private:
  std::size_t Rows = 0;
  std::size_t Bytes = 0;
};

// The names of the columns of the executed statement's current result set.
std::vector<std::string> ColumnNames(MYSQL_STMT* statement) {
  std::vector<std::string> names;
  MYSQL_RES* metadata = mysql_stmt_result_metadata(statement);
  if (!metadata) return names;
  const unsigned count = mysql_num_fields(metadata);
  const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
  names.reserve(count);
  for (unsigned i = 0; i < count; ++i) names.emplace_back(fields[i].name, fields[i].name_length);
  mysql_free_result(metadata);
  return names;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Reads the rows of an executed reading statement as text, one by one as
// they arrive (nothing is stored by the library first); each row is counted
// against budget before its long fields are fetched. Rows are kept only
// when rows is given.
void ReadRows(MYSQL_STMT* statement, unsigned columns, TAnswerBudget& budget,
              std::vector<std::vector<std::string>>* rows) {
  std::vector<std::string> buffers(columns, std::string(FieldBufferStart, '\0'));
  std::vector<unsigned long> lengths(columns);
  std::vector<my_bool> nulls(columns);
  std::vector<MYSQL_BIND> binds(columns);
  for (unsigned i = 0; i < columns; ++i) {
    binds[i].buffer_type = MYSQL_TYPE_STRING;
    binds[i].buffer = buffers[i].data();
    binds[i].buffer_length = FieldBufferStart;
    binds[i].length = &lengths[i];
    binds[i].is_null = &nulls[i];
  }
  if (mysql_stmt_bind_result(statement, binds.data())) ThrowFrom(statement);
  for (;;) {
    const int status = mysql_stmt_fetch(statement);
    if (status == MYSQL_NO_DATA) break;
    if (status == 1) ThrowFrom(statement);
    std::size_t bytes = 0;
    for (unsigned i = 0; i < columns; ++i) bytes += nulls[i] ? 0 : lengths[i];
    budget.Take(bytes);
    if (!rows) continue;
    auto& row = rows->emplace_back(columns);
    for (unsigned i = 0; i < columns; ++i) {
      if (nulls[i]) continue;
      if (lengths[i] <= FieldBufferStart) {
        row[i].assign(buffers[i].data(), lengths[i]);
        continue;
      }
      // A long field: fetch it whole.
      std::string whole(lengths[i], '\0');
      MYSQL_BIND bind{};
      bind.buffer_type = MYSQL_TYPE_STRING;
      bind.buffer = whole.data();
      bind.buffer_length = lengths[i];
      if (mysql_stmt_fetch_column(statement, &bind, i, 0)) ThrowFrom(statement);
      row[i] = std::move(whole);
    }
  }
}

// Ends the connection at once, without reading what the server is still
// sending: the socket is shut first, so that closing (the library's and the
// statements') reads nothing more of a flood.
void CutConnection(MYSQL* db) {
  const my_socket socket = mysql_get_socket(db);
  if (socket != static_cast<my_socket>(-1)) ::shutdown(static_cast<int>(socket), SHUT_RDWR);
}

// The system's trusted authorities (Debian's and its derivatives' places).
constexpr const char* SystemCaFile = "/etc/ssl/certs/ca-certificates.crt";
constexpr const char* SystemCaFolder = "/etc/ssl/certs";

// Makes the connection of db encrypted or nothing: the library refuses a
// server that offers no encryption (never falling back to plain text), a
// certificate not signed by an authority of ca (a PEM file, or the
// system's store) and a certificate that does not name the host.
void RequireTls(MYSQL* db, const std::string& ca) {
  const my_bool on = 1;
  mysql_optionsv(db, MYSQL_OPT_SSL_ENFORCE, &on);
  mysql_optionsv(db, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
  if (ca != TlsSystemStore) {
    mysql_optionsv(db, MYSQL_OPT_SSL_CA, ca.c_str());
  } else if (::access(SystemCaFile, R_OK) == 0) {
    mysql_optionsv(db, MYSQL_OPT_SSL_CA, SystemCaFile);
  } else {
    mysql_optionsv(db, MYSQL_OPT_SSL_CAPATH, SystemCaFolder);
  }
}

// Rows a statement of the link's own (a server variable, a status) may
// answer; more are none of a real server's.
constexpr unsigned long long OwnStatementRows = 100;

// Field column of the first row of a text statement; none when the
// statement fails or gives no such field. Rows are read as they arrive; an
// answer of more than OwnStatementRows rows cuts the connection.
std::optional<std::string> FirstRowField(MYSQL* db, const char* sql, unsigned column) {
  if (mysql_query(db, sql)) return std::nullopt;
  MYSQL_RES* result = mysql_use_result(db);
  if (!result) return std::nullopt;
  std::optional<std::string> value;
  unsigned long long rows = 0;
  while (const MYSQL_ROW row = mysql_fetch_row(result)) {
    if (rows++ == 0 && column < mysql_num_fields(result) && row[column]) value = row[column];
    if (rows > OwnStatementRows) {
      CutConnection(db);
      value.reset();
      break;
    }
  }
  mysql_free_result(result);
  return value;
}

// The server's answer to a variable it does not have (a server without
// Galera's variables).
constexpr unsigned UnknownSystemVariable = 1193;

// On a node of a Galera cluster: false when the node is not ready for
// statements (joining, or cut off from the cluster's majority). Otherwise
// every read and every update or delete of the session first waits until
// the node has applied what the cluster committed before it, so that no
// decision is taken on rows another node has already changed. On a single
// server nothing changes.
bool PrepareClusterSession(MYSQL* db) {
  const std::optional<std::string> clustered = FirstRowField(db, "SELECT @@wsrep_on", 0);
  if (!clustered) return mysql_errno(db) == UnknownSystemVariable;
  if (*clustered != "1") return true;
  if (FirstRowField(db, "SHOW STATUS LIKE 'wsrep_ready'", 1) != "ON") return false;
  // 1: reads, 2: updates and deletes.
  return mysql_query(db, "SET SESSION wsrep_sync_wait = 3") == 0;
}

// Takes the role (a plain name: letters, digits and "_") and the database.
bool TakeRole(MYSQL* db, const std::string& role, const std::string& database) {
  if (role.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
    return false;
  }
  const std::string statement = "SET ROLE `" + role + "`";
  return mysql_query(db, statement.c_str()) == 0 && mysql_select_db(db, database.c_str()) == 0;
}

// A procedure's call answers its rows and then its own status; all of it
// must be read before the connection takes the next statement. Further
// result sets are read and dropped, within the same budget.
void DrainResults(MYSQL_STMT* statement, TAnswerBudget& budget) {
  while (mysql_stmt_more_results(statement)) {
    const int status = mysql_stmt_next_result(statement);
    if (status > 0) ThrowFrom(statement);
    if (status < 0) break;
    const unsigned columns = mysql_stmt_field_count(statement);
    if (columns > 0) ReadRows(statement, columns, budget, nullptr);
  }
}

}  // namespace

std::optional<std::size_t> TSqlResult::ColumnIndex(std::string_view column) const {
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    if (Columns[i] == column) return i;
  }
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    if (SameIgnoringAsciiCase(Columns[i], column)) return i;
  }
  return std::nullopt;
}

const std::string& TSqlResult::Value(std::size_t row, std::string_view column) const {
  static const std::string none;
  const std::optional<std::size_t> index = ColumnIndex(column);
  if (!index || row >= Rows.size() || *index >= Rows[row].size()) return none;
  return Rows[row][*index];
}

bool TSqlResult::Has(std::string_view column) const { return ColumnIndex(column).has_value(); }

bool IsConnectionError(unsigned code) {
  // CR_* of the client library.
  if (code >= 2000 && code < 3000) return true;
  switch (code) {
    case 1040:             // too many connections
    case SqlNodeNotReady:  // a cluster node cut off from the majority, or still joining: another node serves
    case 1045:             // access denied (at connecting)
    case 1053:             // the server is shutting down
    case 1129:             // host blocked
    case 1130:             // host not allowed
    case 1152:             // connection aborted
    case 1153:             // packet too large: the server closes the connection
    case 1154:
    case 1155:
    case 1156:
    case 1157:
    case 1158:
    case 1159:
    case 1160:
    case 1161:               // network
    case 1184:               // connection aborted
    case 1203:               // too many connections of the account
    case 1927:               // the connection was killed
    case SqlResultTooLarge:  // the link cut the connection in the middle of an answer
      return true;
    default:
      return false;
  }
}

bool IsTlsError(unsigned code) { return code == CR_SSL_CONNECTION_ERROR; }

void SqlLibraryStart() { static TLibrary library; }

TSqlLink::TSqlLink() { SqlLibraryStart(); }

TSqlLink::~TSqlLink() { Disconnect(); }

void SplitHostPort(const std::string& entry, std::string& host, unsigned& port) {
  host = entry;
  port = 0;
  std::size_t colon = entry.rfind(':');
  if (!entry.empty() && entry.front() == '[') {
    const std::size_t close = entry.find(']');
    if (close == std::string::npos) return;
    host = entry.substr(1, close - 1);
    colon = close + 1 < entry.size() && entry[close + 1] == ':' ? close + 1 : std::string::npos;
  } else if (colon == std::string::npos || entry.find(':') != colon) {
    return;  // no port, or a bare IPv6 address
  } else {
    host = entry.substr(0, colon);
  }
  if (colon == std::string::npos) return;
  const std::string digits = entry.substr(colon + 1);
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(digits) > 65535) {
    host = entry;  // not a port: the whole entry is the host's name
    return;
  }
  port = static_cast<unsigned>(std::stoul(digits));
}

void TSqlLink::Connect() {
  Disconnect();
  const std::size_t hosts = Params.Socket.empty() ? 1 + Params.MoreHosts.size() : 1;
  for (std::size_t tried = 0;; ++tried) {
    const std::size_t index = (HostIndex + tried) % hosts;
    try {
      ConnectTo(index == 0 ? Params.Host : Params.MoreHosts[index - 1]);
      HostIndex = index;
      return;
    } catch (const TSqlError&) {
      if (tried + 1 >= hosts) throw;
    }
  }
}

void TSqlLink::ConnectTo(const std::string& entry) {
  std::string host;
  unsigned port = 0;
  SplitHostPort(entry, host, port);
  MYSQL* db = mysql_init(nullptr);
  if (!db) throw TSqlError(0, "out of memory");
  mysql_optionsv(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_optionsv(db, MYSQL_OPT_CONNECT_TIMEOUT, &ConnectTimeoutSeconds);
  mysql_optionsv(db, MYSQL_OPT_READ_TIMEOUT, &Params.ReadTimeoutSeconds);
  mysql_optionsv(db, MYSQL_OPT_WRITE_TIMEOUT, &Params.ReadTimeoutSeconds);
  // No single packet, a row of an answer included, may be larger than the
  // bound of a whole answer (the library would otherwise take up to 1 GB).
  const std::size_t packetLimit = SqlMaxResultBytes + (std::size_t{1} << 20);
  mysql_optionsv(db, MYSQL_OPT_MAX_ALLOWED_PACKET, &packetLimit);
  if (!Params.TlsCa.empty()) RequireTls(db, Params.TlsCa);
  const char* socket = Params.Socket.empty() ? nullptr : Params.Socket.c_str();
  // Port 0: the library's default. No client flags: affected-row counts are
  // the rows actually changed.
  // An account whose rights come with a role reaches its database only once
  // the role is taken: it connects without one, then takes the role and the
  // database.
  const bool withRole = !Params.Role.empty();
  if (!mysql_real_connect(db, host.c_str(), Params.User.c_str(), Params.Password.c_str(),
                          withRole ? nullptr : Params.Database.c_str(), port, socket, 0) ||
      (withRole && !TakeRole(db, Params.Role, Params.Database)) || !PrepareClusterSession(db)) {
    // A node that answers but is not ready gives no error of its own.
    TSqlError error(mysql_errno(db) ? mysql_errno(db) : SqlNodeNotReady,
                    mysql_errno(db) ? mysql_error(db) : "the cluster node is not ready for statements");
    mysql_close(db);
    throw error;
  }
  Db = db;
}

void TSqlLink::Disconnect() {
  if (Db) mysql_close(Db);
  Db = nullptr;
}

TSqlResult TSqlLink::Execute(const std::string& sql, const TSqlParams& params) {
  if (!Db && !InTx) Connect();
  // A statement on its own is a whole transaction, so the server undoes all
  // of a deadlocked one and running it again is safe. Many clients'
  // housekeeping meets the players' own updates this way. Inside an
  // explicit transaction the server undid the statements before it too:
  // Transaction runs all of them again.
  for (int attempt = 1;; ++attempt) {
    try {
      return ExecuteCounted(sql, params);
    } catch (const TSqlError& error) {
      if (error.Code != SqlDeadlock || InTx || attempt >= SqlDeadlockTries) throw;
      ++DeadlockRetries;
    }
  }
}

static_assert(SqlFaultLost == CR_SERVER_LOST);

TSqlResult TSqlLink::ExecuteCounted(const std::string& sql, const TSqlParams& params) {
  ++Sent;
  if (!Fault || Fault->Statement != Sent) return ExecuteOnce(sql, params);
  const TSqlFaultKind kind = Fault->Kind;
  Fault.reset();
  switch (kind) {
    case TSqlFaultKind::Refused:
      throw TSqlError(SqlFaultRefused, "the statement was refused (a fault armed for a test)");
    case TSqlFaultKind::LostBefore:
      Disconnect();
      throw TSqlError(SqlFaultLost, "lost connection before the statement (a fault armed for a test)");
    case TSqlFaultKind::LostAfter:
      break;
  }
  // The statement's own failure, if it has one, is thrown as it came.
  ExecuteOnce(sql, params);
  Disconnect();
  throw TSqlError(SqlFaultLost, "lost connection after the statement (a fault armed for a test)");
}

void TSqlLink::ArmFault(const TSqlFault& fault) {
  Fault = fault;
  Sent = 0;
}

void TSqlLink::DisarmFault() {
  Fault.reset();
  Sent = 0;
}

TSqlResult TSqlLink::Transaction(const std::function<TSqlResult(TSqlLink&)>& work) {
  if (InTx) throw std::logic_error("a transaction inside a transaction");
  for (int attempt = 1;; ++attempt) {
    Execute("START TRANSACTION");
    InTx = true;
    try {
      TSqlResult result = work(*this);
      Execute("COMMIT");
      InTx = false;
      return result;
    } catch (const TSqlError& error) {
      InTx = false;
      AbandonTransaction(error.Code);
      // The server undid the whole transaction to end the deadlock (or, on
      // a cluster, it lost its certification at COMMIT): nothing of it
      // stays, so it may run again from its start.
      if (error.Code != SqlDeadlock || attempt >= SqlDeadlockTries) throw;
      ++DeadlockRetries;
    } catch (...) {
      InTx = false;
      AbandonTransaction(0);
      throw;
    }
  }
}

void TSqlLink::AbandonTransaction(unsigned code) {
  if (!Db) return;
  if (IsConnectionError(code)) {
    // The server undoes an open transaction when its connection ends.
    Disconnect();
    return;
  }
  try {
    Execute("ROLLBACK");
  } catch (const TSqlError&) {
    Disconnect();
  }
}

TSqlResult TSqlLink::ExecuteOnce(const std::string& sql, const TSqlParams& params) {
  if (!Db) throw TSqlError(CR_SERVER_LOST, "not connected");
  TStatement statement(mysql_stmt_init(Db));
  if (!statement) throw TSqlError(mysql_errno(Db), mysql_error(Db));
  if (mysql_stmt_prepare(statement.get(), sql.data(), static_cast<unsigned long>(sql.size()))) {
    ThrowFrom(statement.get());
  }
  TSqlResult result;
  try {
    BindAndExecute(statement.get(), params);
    TAnswerBudget budget;
    const unsigned columns = mysql_stmt_field_count(statement.get());
    if (columns == 0) {
      result.RowsAffected = static_cast<std::int64_t>(mysql_stmt_affected_rows(statement.get()));
    } else {
      result.Columns = ColumnNames(statement.get());
      ReadRows(statement.get(), columns, budget, &result.Rows);
    }
    DrainResults(statement.get(), budget);
  } catch (const TSqlError& error) {
    if (error.Code == SqlResultTooLarge) {
      // The rest of the answer may never end: it is not read. The
      // statement is closed after the connection, so it reads nothing
      // either.
      CutConnection(Db);
      Disconnect();
    }
    throw;
  }
  return result;
}

}  // namespace quorvine
