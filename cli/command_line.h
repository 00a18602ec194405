// SPDX-License-Identifier: MIT
// The command-line front end: the same run as the screen, with the user's
// answers given as options.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/friction.h"
#include "model/calc_state.h"
#include "model/element_records.h"
#include "model/input_field.h"
#include "model/run_inputs.h"

// Exit status: 0 with a report, 1 when the run showed a message and no
// report, 2 on a usage error, Write_Failed_Status when what it wrote to out
// did not all arrive (then standard error says why).
inline constexpr int Write_Failed_Status = 3;
int run_command_line(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The checks of one value of an element option (--element, --field,
// --choice, --medium, --flow, --density, --viscosity, --roughness,
// --branch-flow, --friction) as the command line makes them: what the usage
// error says, or nothing.
std::optional<std::string> option_value_problem(std::string_view option, std::string_view value);
// The friction law --friction names: "standard" or "colebrook".
std::optional<Friction_Law> friction_law_named(std::string_view name);
// More fields than the element has.
std::optional<std::string> field_count_problem(Element_Selection selection, std::size_t fields);
// The medium field an option stands for.
std::optional<Medium_Field> medium_option(std::string_view option);

// The inputs of one calculation as the options give them: a field or medium
// text not given keeps its starting text, the choice answers the surface
// question too, and each prompt is answered with its text.
Run_Inputs calculation_inputs(Element_Selection selection, std::span<const std::string_view> fields, bool first_option,
                              const std::array<std::optional<std::string_view>, Medium_Field_Count>& medium,
                              std::string_view roughness, std::string_view branch_flow);

// The element calculation of one command line, without printing: what a
// usage error says (printed after "zavrolin-calc: "), or the messages the run
// showed ("caption: text", line breaks as '\n', as standard error gets them)
// and its report and results. --help, --version, --json and --calculator
// are left to the caller.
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
