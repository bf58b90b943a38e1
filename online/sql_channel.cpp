#include "online/sql_channel.h"

namespace quorvine {

TSqlResult Answer(const std::function<TSqlResult()>& call) {
  TSqlResult result;
  try {
    result = call();
    result.Status = TSqlStatus::Ran;
  } catch (const TSqlError& error) {
    result = TSqlResult{};
    result.ErrorCode = error.Code;
    result.ErrorText = error.what();
    if (error.Code == SqlDuplicateKey) {
      // The server refused a second row with the same key and the
      // connection is fine: the statement changed nothing.
      result.Status = TSqlStatus::Ran;
      result.RowsAffected = 0;
    } else {
      result.Status = IsConnectionError(error.Code) ? TSqlStatus::Lost : TSqlStatus::Refused;
    }
  }
  return result;
}

}  // namespace quorvine
