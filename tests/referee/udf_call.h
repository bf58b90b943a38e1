// A function of the referee called as the server calls it: prepared once
// (its _init with the number of arguments), called with UDF_ARGS built
// from the values given (nullopt for SQL NULL), and ended (its _deinit)
// with the object.
#pragma once

#include <mysql.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvine::test {

enum class TRefereeFunction { Play, Outcome, PasswordOk };

using TUdfValue = std::optional<std::string>;

class TUdfCall {
 public:
  // Prepares the function for `argumentCount` arguments; Prepared() tells
  // whether its _init accepted them.
  explicit TUdfCall(TRefereeFunction function, unsigned argumentCount);
  explicit TUdfCall(TRefereeFunction function);
  ~TUdfCall();
  TUdfCall(const TUdfCall&) = delete;
  TUdfCall& operator=(const TUdfCall&) = delete;

  bool Prepared() const { return Ready; }
  const char* Message() const { return InitMessage; }

  // The answer: a string function's text, or quorvine_password_ok's number
  // as "0" or "1"; nullopt for NULL. The arguments' count must be the
  // prepared one.
  TUdfValue Call(const std::vector<TUdfValue>& arguments);

 private:
  TRefereeFunction Function;
  UDF_INIT Init{};
  std::vector<Item_result> Types;
  std::vector<char> MaybeNull;
  char InitMessage[MYSQL_ERRMSG_SIZE] = {};
  char Result[256] = {};
  bool Ready = false;
};

// What RunAtOnce waits at most: far beyond what the tests' calls need (no
// call waits for another), so reaching it means one blocked.
inline constexpr std::chrono::seconds RunDeadline{60};

// Runs each call on a thread of its own, all let go at once, and waits for
// them until RunDeadline. A thread that has not returned by then cannot be
// stopped, so the run ends the test program with the reason.
void RunAtOnce(const std::vector<std::function<void()>>& calls);

// The online move text of a coordinate move ("e2e4" -> "5236").
std::string OnlineText(const std::string& coordinates);
// A moves text of coordinate moves ({"e2e4", "e7e5"} -> "5236 1228").
std::string OnlineGame(const std::vector<std::string>& moves);

}  // namespace quorvine::test
