// SPDX-License-Identifier: MIT
// zavrolin-calc --calculator NAME [--input TEXT]...: one calculator of the
// "Be&rechnen" menu, its inputs read as its dialog reads its fields.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct Run_Inputs;

// What is wrong with the calculator options (an unknown name, more inputs
// than the calculator has, inputs without a calculator), or nothing.
std::optional<std::string> calculator_usage_problem(const std::optional<std::string>& name,
                                                    std::span<const std::string> inputs);

// Runs the calculator over the inputs; an input not given takes the dialog's
// starting text, read quietly from the windows' texts and answers in
// run_inputs. The result field's text goes to out (a line end added when it
// has none) with exit status 0; a message is added to messages ("caption:
// text") with status 1; a silent zero guard prints nothing, status 1. With
// json, out receives {"result", "message", "field", "selection"} instead and
// the calculator's own message is not added. What the quiet read showed (the
// surface question, a refused branch flow) is added to messages first.
int run_calculator_command(const std::string& name, std::span<const std::string> inputs, bool json,
                           const Run_Inputs& run_inputs, std::ostream& out, std::vector<std::string>& messages);
