// SPDX-License-Identifier: MIT
// zavrolin-calc: pressure loss of one pipe element from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return run_command_line(args, std::cout, std::cerr);
}
