// SPDX-License-Identifier: MIT
// The JSON documents of the command line, written by the one JSON library:
// one member a line, indented by two, a member's value on its line
// (", " between items, ": " after a name); texts in UTF-8 as they are,
// control characters escaped.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calculators/calculators.h"
#include "model/calc_state.h"
#include "run/system_curve.h"

// A run's results by the result schema, then "report".
std::string result_json(const Loss_Result& result, const Zeta_Results& zeta, std::string_view report);

// "result", "message" ({"caption", "text"}), "field", "selection" ([start, end]),
// each null when the outcome has none.
std::string calculator_json(const Calculator_Outcome& outcome);

// A system curve: "design_flow", "static_head", "points" (each "flow",
// "head" and "pump_head", null where broken or without a pump, and "loss"),
// "breaks", "unusable" (the windows left out, and why), "pump" ({"a", "b",
// "c", "largest_deviation"} or null), "operating_points" and "message"
// (No_Operating_Point_Text where a pump meets the curve nowhere, else null).
std::string curve_json(const Curve_Plan& plan, const System_Curve& curve, const std::optional<Pump_Fit>& pump,
                       std::span<const Operating_Point> points);
