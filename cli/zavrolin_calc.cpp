// SPDX-License-Identifier: MIT
// zavrolin-calc: pressure loss of one pipe element from the command line.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/standard_output.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Standard output through a buffer that can say why a write failed.
  Descriptor_Buffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  // Tied as std::cout was: a batch from standard input shows what it has
  // computed before it waits for more rows, and a message comes after what
  // was written before it.
  std::cin.tie(&out);
  std::cerr.tie(&out);
  const int status = run_command_line(args, out, std::cerr);
  // out ends with main, before the standard streams are flushed at exit.
  std::cin.tie(&std::cout);
  std::cerr.tie(&std::cout);
  return status;
}
