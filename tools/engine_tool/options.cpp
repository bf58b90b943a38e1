/*
 * Turns the argument list into Options in one pass: the first argument is the command, then each
 * option consumes its own values, and the first error is reported through error with nullopt. The
 * ranges here belong to the parser only; the per-command depth limits are checked in commands.cpp.
 * Checks that need the whole line come after the loop and are skipped for help and bench.
 */
#include "tools/engine_tool/options.h"

#include <charconv>

namespace quorvine::tool {
namespace {

bool ToNumber(const std::string& text, long long& value) {
  // Eighteen digits always fit a long long, so longer text is refused before conversion. The end
  // check refuses trailing text such as the "e3" of "2e3".
  if (text.empty() || text.size() > 18) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Ends a --moves list at the next argument starting with "--" and longer than two characters, so a
// lone "--" is taken as move text.
bool IsOption(const std::string& arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (args.empty()) return error = "no command given (perft, search, bench or help)", std::nullopt;
  o.Command = args[0];
  if (o.Command != "perft" && o.Command != "search" && o.Command != "bench" && o.Command != "help")
    return error = "unknown command '" + o.Command + "'", std::nullopt;

  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // value advances i past the value it takes, so the loop never reads that value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return error = a + " needs a value", false;
      out = args[++i];
      return true;
    };
    auto number = [&](long long& out, long long min, long long max) {
      std::string text;
      if (!value(text)) return false;
      // For example, "--depth two" gives "bad value 'two' for --depth".
      if (!ToNumber(text, out) || out < min || out > max) return error = "bad value '" + text + "' for " + a, false;
      return true;
    };
    long long n = 0;
    std::string text;
    // A repeated option overwrites the earlier value, except --moves, whose lists are appended.
    if (a == "--fen") {
      if (!value(text)) return std::nullopt;
      o.Fen = text;
    } else if (a == "--startpos") {
      o.StartPos = true;
    } else if (a == "--rules") {
      // The fixed message replaces number's own one, and 3 lies inside 0 to 4 but is refused.
      if (!number(n, 0, 4) || n == 3) return error = "--rules takes 0, 1, 2 or 4", std::nullopt;
      o.Rules = static_cast<int>(n);
    } else if (a == "--zone") {
      if (!number(n, 7, 8)) return error = "--zone takes 7 or 8", std::nullopt;
      o.Zone = static_cast<int>(n);
    } else if (a == "--depth") {
      // Depths such as 0 or -3 pass here and are refused later by the command, still with exit
      // code 2.
      if (!number(n, -1000000000, 1000000000)) return std::nullopt;
      o.Depth = static_cast<int>(n);
    } else if (a == "--time") {
      if (!number(n, 0, 999999000)) return std::nullopt;
      o.TimeMs = n;
    } else if (a == "--divide") {
      o.Divide = true;
    } else if (a == "--moves") {
      while (i + 1 < args.size() && !IsOption(args[i + 1])) o.Moves.push_back(args[++i]);
    } else {
      return error = "unknown option '" + a + "'", std::nullopt;
    }
  }
  if (o.Command == "help" || o.Command == "bench") return o;
  // has_value() == StartPos is true both when neither is given and when both are.
  if (o.Fen.has_value() == o.StartPos) return error = "give exactly one of --fen and --startpos", std::nullopt;
  if (!o.Depth) return error = "--depth is required", std::nullopt;
  return o;
}

}  // namespace quorvine::tool
