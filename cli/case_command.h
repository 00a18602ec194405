// SPDX-License-Identifier: MIT
// zavrolin-calc --case FILE [--total | --curve ...]: the reports of a saved
// case in window order, or the total of its pipe run, as the screen shows
// them, or its system curve (cli/curve_command). In a
// report, control characters but tabs and line breaks, and bytes that are
// not UTF-8, are shown as \xHH (the total's texts the case reader checks).
#pragma once

#include <iosfwd>
#include <span>
#include <string>

// True when the arguments name --case, --total or --curve: they are then a
// case command and take no other option but those of the curve.
bool is_case_command(std::span<const std::string> args);

// Exit status 0 with the output, 1 when the total is no number (the run's
// message goes to err, nothing to out) or the curve is not whole, 2 for a
// usage error or a case that cannot be read (its message goes to err).
int run_case_command(std::span<const std::string> args, std::ostream& out, std::ostream& err);
