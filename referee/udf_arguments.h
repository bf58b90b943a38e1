// Reading the arguments the server hands a user-defined function: their
// number and kind checked once when a statement is prepared, each value
// read within a bound on every call.
#pragma once

#include <mysql.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvine {

// At preparation: true when there are `count` arguments, each then asked of
// the server as a string; otherwise false with the reason in message (the
// server's buffer of MYSQL_ERRMSG_SIZE bytes), naming `function`.
bool RequireStringArguments(UDF_ARGS* args, unsigned count, const char* function, char* message);

// Argument `index` as bytes; none when it is missing, NULL, or longer than
// maxLength.
std::optional<std::string_view> StringArgument(const UDF_ARGS* args, unsigned index, std::size_t maxLength);

}  // namespace quorvine
