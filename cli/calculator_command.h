// SPDX-License-Identifier: MIT
// zavrolin-calc --calculator NAME [--input TEXT]...: one calculator of the
// "Be&rechnen" menu, its inputs read as its dialog reads its fields.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

struct Session;
class Run_Host;

// What is wrong with the calculator options (an unknown name, more inputs
// than the calculator has, inputs without a calculator), or nothing.
std::optional<std::string> calculator_usage_problem(const std::optional<std::string>& name,
                                                    std::span<const std::string> inputs);

// Runs the calculator over the inputs; an input not given takes the dialog's
// starting text, read quietly through host from the windows' options. The
// result field's text goes to out (a line end added when it has none) with
// exit status 0; a message goes through host.show_message with status 1; a
// silent zero guard prints nothing, status 1. With json, out receives
// {"result", "message", "field", "selection"} instead and host shows nothing.
int run_calculator_command(const std::string& name, std::span<const std::string> inputs, bool json,
                           Session& session, Run_Host& host, std::ostream& out);
