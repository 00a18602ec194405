// SPDX-License-Identifier: MIT
// zavrolin-calc's front end run inside the test, with what it printed.
#pragma once

#include <string>
#include <vector>

struct Calc_Outcome {
  int status;
  std::string out;
  std::string err;
};

// run_command_line over args: its exit status, standard output and error.
Calc_Outcome calc(const std::vector<std::string>& args);
