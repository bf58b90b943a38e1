// The commands of quorvine-engine, writing to the given streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorvine::tool {

// Runs the command line argv[1..]; returns the exit code (0 success, 2 bad input).
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvine::tool
