// SPDX-License-Identifier: MIT
// The command-line front end: the same run as the screen, with the user's
// answers given as options.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

// Exit status: 0 with a report, 1 when the run showed a message and no
// report, 2 on a usage error.
int run_command_line(std::span<const std::string> args, std::ostream& out, std::ostream& err);
