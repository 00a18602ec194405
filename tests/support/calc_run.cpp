// SPDX-License-Identifier: MIT
#include "support/calc_run.h"

#include <sstream>

#include "cli/command_line.h"

// Runs the command line inside the process, with string streams collecting its standard output and
// error.
Calc_Outcome calc(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = run_command_line(args, out, err);
  return {status, out.str(), err.str()};
}
