// SPDX-License-Identifier: MIT
// The command-line front end: the same run as the screen, with the user's
// answers given as options.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/calc_state.h"
#include "model/element_records.h"

// Exit status: 0 with a report, 1 when the run showed a message and no
// report, 2 on a usage error.
int run_command_line(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The element calculation of one command line, without printing: what a
// usage error says (printed after "zavrolin-calc: "), or the messages the run
// showed ("caption: text", line breaks as '\n', as standard error gets them)
// and its report and results. --help, --version, --json and --calculator
// are left to the caller. The batch runs every row through it.
struct Single_Run {
  std::optional<std::string> usage_error;
  std::vector<std::string> messages;
  std::optional<std::string> report;
  Loss_Result result;
  Zeta_Results zeta;
};
Single_Run run_single(std::span<const std::string> args);

// "G.K" of an element in the catalogue, or nothing.
std::optional<Element_Selection> element_code(std::string_view text);
