// SPDX-License-Identifier: MIT
// Runs a program with arguments and collects what it prints.
#pragma once

#include <string>
#include <vector>

struct Process_Output {
  int exit_status = -1;
  std::string out;
  std::string err;
  long max_rss_kb = 0;  // the program's peak resident memory
};

// With stdout_path, standard output goes to that file (opened for writing,
// not created) and out stays empty.
Process_Output run_process(const std::string& program, const std::vector<std::string>& args,
                           const std::string& stdout_path = {});
