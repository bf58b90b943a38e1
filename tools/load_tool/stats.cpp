/*
 * Holds each worker's timings in its own TStats, merges them at the end, and prints one summary.
 * The summary gives statement throughput, latency percentiles per event kind and for lateness, CPU
 * use, deadlock retries and failures by text.
 */
#include "tools/load_tool/stats.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace quorvine::load {
namespace {

// Indexed by TEventKind's value, so the order must follow the enum's.
constexpr const char* KindNames[EventKinds] = {"refresh cycle", "housekeeping", "move (SendMove)", "chat line",
                                               "ladder"};

// printf's formats, checked by the compiler at each call.
[[gnu::format(printf, 1, 2)]] std::string Line(const char* format, ...) {
  char text[256];
  std::va_list values;
  va_start(values, format);
  // vsnprintf cuts the output to 255 characters plus the terminator.
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  return text;
}

// Each Percentile call takes its own copy of values, because it reorders that copy.
std::string Latencies(const char* name, const std::vector<double>& values) {
  if (values.empty()) return Line("%-18s none\n", name);
  return Line("%-18s %7zu  p50 %7.2f ms  p95 %7.2f ms  p99 %7.2f ms  max %8.2f ms\n", name, values.size(),
              Percentile(values, 50), Percentile(values, 95), Percentile(values, 99),
              *std::max_element(values.begin(), values.end()));
}

}  // namespace

void TStats::Merge(const TStats& other) {
  for (int kind = 0; kind < EventKinds; ++kind) {
    Milliseconds[kind].insert(Milliseconds[kind].end(), other.Milliseconds[kind].begin(),
                              other.Milliseconds[kind].end());
  }
  LateMilliseconds.insert(LateMilliseconds.end(), other.LateMilliseconds.begin(), other.LateMilliseconds.end());
  Statements += other.Statements;
  DeadlockRetries += other.DeadlockRetries;
  // Counts add up by error text, so the same failure on several workers prints as one line.
  for (const auto& [text, count] : other.Errors) Errors[text] += count;
}

double Percentile(std::vector<double> values, double percent) {
  if (values.empty()) return 0;
  // Nearest rank: the rank is ceil(percent/100 × n), clamped to 1..n, and nth_element finds that
  // element. For 200 values at 95, the rank is 190, which is index 189. At 0, the clamp gives the
  // smallest value.
  const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * values.size()));
  const std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
  std::nth_element(values.begin(), values.begin() + index, values.end());
  return values[index];
}

void PrintSummary(std::ostream& out, const TStats& stats, const TRunFigures& figures) {
  out << Line("quorvine-load: %d clients, %.1f s, %d connections\n", figures.Clients, figures.Seconds,
              figures.Connections);
  out << Line("statements         %7lld  %.1f per second\n", static_cast<long long>(stats.Statements),
              stats.Statements / figures.Seconds);
  for (int kind = 0; kind < EventKinds; ++kind) out << Latencies(KindNames[kind], stats.Milliseconds[kind]);
  out << Latencies("schedule lateness", stats.LateMilliseconds);
  // A negative figure means unknown. The server's then gets a hint line, and the tool's is left
  // out.
  if (figures.ServerCpuSeconds >= 0) {
    out << Line("server CPU         %.1f s, %.1f %% of one core\n", figures.ServerCpuSeconds,
                100.0 * figures.ServerCpuSeconds / figures.Seconds);
  } else {
    out << "server CPU         unknown (give --server-pid)\n";
  }
  if (figures.ToolCpuSeconds >= 0) {
    out << Line("tool CPU           %.1f s, %.1f %% of one core\n", figures.ToolCpuSeconds,
                100.0 * figures.ToolCpuSeconds / figures.Seconds);
  }
  std::int64_t failed = 0;
  // The total of failed statements sums every text's count before the breakdown by text is
  // printed.
  for (const auto& [text, count] : stats.Errors) failed += count;
  out << Line("deadlocks retried  %lld\n", static_cast<long long>(stats.DeadlockRetries));
  out << Line("failed statements  %lld\n", static_cast<long long>(failed));
  for (const auto& [text, count] : stats.Errors) out << "  " << count << " x " << text << "\n";
}

}  // namespace quorvine::load
