/*
 * Turns numbers into display texts with a decimal comma and moves losses below 1 bar to millibar,
 * in place, so the switch has to come before the loss texts are made.
 */
#include "run/calc_state.h"

std::string display_text(Real x, int decimals, int capacity) {
  return replace_char(format_real(x, digit_count(x) + decimals, decimals, capacity), '.', ',');
}

std::string reynolds_text(Real reynolds) {
  std::string text = reynolds <= 9999 ? format_real(reynolds, digit_count(reynolds), 0, Reynolds_Text_Capacity)
                                      : format_real(reynolds, 9, -1, Reynolds_Text_Capacity);
  if (auto blank = text.find(' '); blank != std::string::npos) text.erase(blank, 1);
  return replace_char(text, '.', ',');
}

void switch_to_millibar(Loss_Result& result, bool second_loss) {
  // The first loss alone picks the unit for both: 0.5 and 2 bar become 500 and 2000 mbar.
  result.in_millibar = result.loss_1 < 1.0;
  if (!result.in_millibar) return;
  result.loss_1 *= 1000;
  if (second_loss) result.loss_2 *= 1000;
}
