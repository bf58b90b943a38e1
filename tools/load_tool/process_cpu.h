// CPU time of a process, read from /proc: the database server's share of a
// run, and the tool's own.
#pragma once

#include <optional>

namespace quorvine::load {

// User plus system CPU seconds of process pid so far; none when it cannot
// be read.
std::optional<double> ProcessCpuSeconds(int pid);

// True when process pid is a MariaDB or MySQL server.
bool IsDatabaseServer(int pid);

}  // namespace quorvine::load
