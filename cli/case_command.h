// SPDX-License-Identifier: MIT
// zavrolin-calc --case FILE [--total]: the reports of a saved case in window
// order, or the total of its pipe run, as the screen shows them.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

// True when the arguments name --case or --total: they are then a case
// command and take no other option.
bool is_case_command(std::span<const std::string> args);

// Exit status 0 with the output, 1 when the total is no number (the run's
// message goes to err, nothing to out), 2 for a usage error or a case that
// cannot be read (its message goes to err).
int run_case_command(std::span<const std::string> args, std::ostream& out, std::ostream& err);
