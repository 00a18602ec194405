// SPDX-License-Identifier: MIT
// The flags that steer one calculation run, and the results an output window keeps.
#pragma once

#include <cstdint>
#include <string>

#include "core/numbers.h"
#include "model/element_records.h"

struct Calc_State {
  bool parse_ok = true;
  std::int16_t parse_error_position = 0;
  bool inputs_ok = true;
  bool quiet_read = false;
  bool checks_ok = true;
  bool run_aborted = false;
};

// Results of one calculation; members an element does not compute stay zero.
struct Loss_Result {
  Real velocity_1 = 0;
  Real velocity_2 = 0;
  Real reynolds_1 = 0;
  Real reynolds_2 = 0;
  Real lambda = 0;
  Real loss_1 = 0;
  Real loss_2 = 0;
  bool in_millibar = false;
  bool laminar = false;
  std::string velocity_1_text, velocity_2_text;
  std::string reynolds_1_text, reynolds_2_text;
  std::string lambda_text;
  std::string loss_1_text, loss_2_text;
};

// Zeta values of the last run, held once for the whole program.
struct Zeta_Results {
  Real zeta = 0;
  Real zeta_branch = 0;
  std::string zeta_text;
  std::string zeta_branch_text;
};

// Capacities of the display texts.
inline constexpr int Velocity_Text_Capacity = 10;
inline constexpr int Reynolds_Text_Capacity = 9;
inline constexpr int Lambda_Text_Capacity = 10;
inline constexpr int Loss_Text_Capacity = 10;
inline constexpr int Zeta_Text_Capacity = 5;

// parse_real for a field of a run, writing `parse_error_position` and clearing `parse_ok` on failure
// (never setting it back to true).
Real parse_real(std::string_view text, Calc_State& state);

// A result with n decimals and a decimal comma, without leading blanks.
std::string display_text(Real x, int decimals, int capacity);

// The results as the report shows them: a velocity with two decimals, the
// friction factor with four, a loss (in the result's unit) with three.
std::string velocity_display_text(Real velocity);
std::string lambda_display_text(Real lambda);
std::string loss_display_text(Real loss);

// Below 1 bar the loss is shown in millibar; the second loss of a branch
// piece follows the first. Exactly 1 bar stays in bar.
void switch_to_millibar(Loss_Result& result, bool second_loss);

// One of the result's losses (loss_1 or loss_2) in bar, whichever unit the
// result shows it in.
inline Real loss_in_bar(const Loss_Result& result, Real loss) { return result.in_millibar ? loss / 1000 : loss; }

// A zeta value as the report shows it: the fixed values (zeta_constant) of
// groups 2 and 3 as written, the others of groups 2 and 3 with one decimal,
// groups 4 to 9 with two, in at most five characters (800 shows as 800,0).
std::string zeta_display_text(Element_Selection selection, bool first_option, Real zeta);

// Up to 9999 the whole number, above that 1,23E+04.
std::string reynolds_text(Real reynolds);
