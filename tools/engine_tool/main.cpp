// quorvine-engine: perft, search and bench on the command line.
#include <iostream>

#include "tools/engine_tool/commands.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return quorvine::tool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
