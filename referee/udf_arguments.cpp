/*
 * Checks the argument count once, when a statement is prepared, and asks the server to pass every
 * argument as a string. On each call it then hands out one argument as a bounded view of the
 * server's bytes.
 */
#include "referee/udf_arguments.h"

#include <cstdio>

namespace quorvine {

bool RequireStringArguments(UDF_ARGS* args, unsigned count, const char* function, char* message) {
  if (args == nullptr || args->arg_count != count) {
    if (message != nullptr)
      std::snprintf(message, 80, "%s takes %u argument%s", function, count, count == 1 ? "" : "s");
    return false;
  }
  // Asking for strings makes args[i] and lengths[i] hold bytes on every call, whatever type the
  // caller passed, so StringArgument can read them as text.
  for (unsigned i = 0; i < count; ++i) args->arg_type[i] = STRING_RESULT;
  return true;
}

std::optional<std::string_view> StringArgument(const UDF_ARGS* args, unsigned index, std::size_t maxLength) {
  if (args == nullptr || index >= args->arg_count || args->args == nullptr || args->lengths == nullptr)
    return std::nullopt;
  const char* bytes = args->args[index];
  const unsigned long length = args->lengths[index];
  // A SQL NULL arrives as a null pointer. A value longer than maxLength is refused whole, never
  // cut short.
  if (bytes == nullptr || length > maxLength) return std::nullopt;
  return std::string_view(bytes, length);
}

}  // namespace quorvine
