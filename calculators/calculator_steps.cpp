// SPDX-License-Identifier: MIT
#include "calculators/calculator_steps.h"

#include <cmath>
#include <limits>

#include "core/text.h"

namespace calculator_steps {

// Turns field texts into numbers and numbers into outcomes for the calculators. A text is cut to
// its capacity before it is parsed, so characters beyond it can neither change the value nor cause
// an error. Failures come back as an outcome holding a message, successes as plain values or a
// result text.
Input read_input(std::string_view text, std::size_t capacity) {
  Input input;
  input.text = text_left(text, capacity);
  input.parsed = parse_real(input.text);
  return input;
}

Calculator_Outcome unreadable(int field, int error_position) {
  Calculator_Outcome outcome;
  outcome.message = Message{Message_Kind::input_problem, std::string(Unreadable_Entry_Text)};
  outcome.field = field;
  // The conversion counts from 1; the selection from 0.
  outcome.selection = Text_Selection{error_position - 1, error_position};
  return outcome;
}

Calculator_Outcome refused(std::string_view text) {
  Calculator_Outcome outcome;
  outcome.message = Message{Message_Kind::input_problem, std::string(text)};
  return outcome;
}

std::string number_text(Real x, int width, int decimals) {
  // The largest int as the last argument, so that the length limit is never reached.
  constexpr int Never_Cut = std::numeric_limits<int>::max();
  return replace_char(format_real(x, width, decimals, Never_Cut), '.', ',');
}

Calculator_Outcome result_line(std::string_view label, Real x, int width, int decimals) {
  // Checked before formatting, so infinity and NaN end in the message and never reach the result
  // field.
  if (!std::isfinite(x)) return refused(Result_Out_Of_Range_Text);
  Calculator_Outcome outcome;
  outcome.result = std::string(label) + number_text(x, width, decimals);
  return outcome;
}

// An empty return means success, so callers go on only then: a and b are written only when both
// texts parse and keep their old values otherwise.
std::optional<Calculator_Outcome> read_two(std::string_view text_1, std::size_t capacity_1, std::string_view text_2,
                                           std::size_t capacity_2, Real& a, Real& b) {
  const Input first = read_input(text_1, capacity_1);
  const Input second = read_input(text_2, capacity_2);
  if (!first.parsed.ok()) return unreadable(Calculator_Input_1, first.parsed.error_position);
  if (!second.parsed.ok()) return unreadable(Calculator_Input_2, second.parsed.error_position);
  a = first.parsed.value;
  b = second.parsed.value;
  return std::nullopt;
}

}  // namespace calculator_steps
