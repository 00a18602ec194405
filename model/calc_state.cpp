// SPDX-License-Identifier: MIT
#include "model/calc_state.h"

#include "core/zeta_operations.h"

// Turns results into report texts with a decimal comma and parses field texts for a run. The width
// handed to format_real is built from the digit count plus the decimals. switch_to_millibar
// changes only numbers and the unit flag, so it has to run before the loss texts are made.
std::string display_text(Real x, int decimals, int capacity) {
  return replace_char(format_real(x, digit_count(x) + decimals, decimals, capacity), '.', ',');
}

std::string velocity_display_text(Real velocity) { return display_text(velocity, 2, Velocity_Text_Capacity); }
std::string lambda_display_text(Real lambda) { return display_text(lambda, 4, Lambda_Text_Capacity); }
std::string loss_display_text(Real loss) { return display_text(loss, 3, Loss_Text_Capacity); }

std::string reynolds_text(Real reynolds) {
  // The limit is tested before rounding, so 9999.5 already takes the exponent form.
  std::string text = reynolds <= 9999 ? format_real(reynolds, digit_count(reynolds), 0, Reynolds_Text_Capacity)
                                      : format_real(reynolds, 9, -1, Reynolds_Text_Capacity);
  // In the exponent form 1.23E+04 fills eight of the nine places, which leaves one blank to
  // remove.
  if (auto blank = text.find(' '); blank != std::string::npos) text.erase(blank, 1);
  return replace_char(text, '.', ',');
}

void switch_to_millibar(Loss_Result& result, bool second_loss) {
  // Call this once per result: 0.5 bar becomes 500, and a second call would take that for bar and
  // clear the flag.
  result.in_millibar = result.loss_1 < 1.0;
  if (!result.in_millibar) return;
  result.loss_1 *= 1000;
  if (second_loss) result.loss_2 *= 1000;
}

std::string zeta_display_text(Element_Selection s, bool first, Real zeta) {
  const bool one_decimal = s.group <= 3;
  if (const std::optional<Real> fixed = zeta_constant(s, first); fixed && one_decimal) {
    // As written: the fewest decimals, at least one, that read back as the value (0,25, not 0,3).
    for (int decimals = 1; decimals < Zeta_Text_Capacity; ++decimals) {
      std::string text = display_text(*fixed, decimals, Zeta_Text_Capacity);
      if (parse_real(text).value == *fixed) return text;
    }
  }
  // A fixed value that no text with one to four decimals reads back as also ends here, rounded.
  return replace_char(format_real(zeta, one_decimal ? 3 : 4, one_decimal ? 1 : 2, Zeta_Text_Capacity), '.', ',');
}

Real parse_real(std::string_view text, Calc_State& state) {
  const Parsed_Real parsed = parse_real(text);
  // The position is overwritten by every call while a failure sticks, so it belongs to the field
  // parsed last.
  state.parse_error_position = static_cast<std::int16_t>(parsed.error_position);
  if (!parsed.ok()) state.parse_ok = false;
  return parsed.value;
}
