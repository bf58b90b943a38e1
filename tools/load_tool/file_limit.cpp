#include "tools/load_tool/file_limit.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tools/load_tool/options.h"

namespace quorvine::load {
namespace {

// Standard streams, the tool's own connections (its statements, root's,
// the entering's) and the reads of /proc, with room to spare.
constexpr int OwnFiles = 32;

}  // namespace

int FilesNeeded(int clients, int threads, bool secure) { return (secure ? clients : 0) + threads + OwnFiles; }

long RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    throw TUsageError(std::string("cannot read the limit of open files: ") + std::strerror(errno));
  }
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // Kept as it was when the system refuses.
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  constexpr rlim_t Most = 1 << 30;
  return static_cast<long>(limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > Most ? Most : limit.rlim_cur);
}

void CheckFilesFit(int needed, long limit) {
  if (needed <= limit) return;
  throw TUsageError("the clients need " + std::to_string(needed) + " open files (a connection each) but this process " +
                    "may open " + std::to_string(limit) +
                    ": raise the hard limit (ulimit -Hn as root, prlimit, systemd's LimitNOFILE) or run fewer "
                    "--clients");
}

}  // namespace quorvine::load
