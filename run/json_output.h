// SPDX-License-Identifier: MIT
// The JSON documents of the command line, written by the one JSON library:
// one member a line, indented by two, a member's value on its line
// (", " between items, ": " after a name); texts in UTF-8 as they are,
// control characters escaped.
#pragma once

#include <string>
#include <string_view>

#include "calculators/calculators.h"
#include "model/calc_state.h"

// A run's results by the result schema, then "report".
std::string result_json(const Loss_Result& result, const Zeta_Results& zeta, std::string_view report);

// "result", "message" ({"caption", "text"}), "field", "selection" ([start, end]),
// each null when the outcome has none.
std::string calculator_json(const Calculator_Outcome& outcome);
