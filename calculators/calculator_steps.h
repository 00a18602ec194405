// SPDX-License-Identifier: MIT
// The steps every calculator's "&Berechnen" shares: reading a field, the
// messages, the result text.
#pragma once

#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "calculators/calculators.h"
#include "core/numbers.h"

namespace calculator_steps {

// The calculators take π in full double precision; the loss formulas keep Pi.
inline constexpr Real Full_Pi = std::numbers::pi;

// The field's text cut to the characters the calculator takes.
struct Input {
  std::string text;
  Parsed_Real parsed;
};
Input read_input(std::string_view text, std::size_t capacity);

// "Falsche oder keine Eingabe ..." with the character at the 1-based error
// position selected in field.
Calculator_Outcome unreadable(int field, int error_position);

// A message after which the focus stays in the dialog, nothing selected.
Calculator_Outcome refused(std::string_view text);

// x with a decimal comma, padded in front to width, never cut short.
std::string number_text(Real x, int width, int decimals);

// label + the number, or the out-of-range message when x is not finite.
Calculator_Outcome result_line(std::string_view label, Real x, int width, int decimals);

// Both fields read, in order: the message of field 1 when it is unreadable
// (whatever field 2 holds), else that of field 2. Nothing when both read.
std::optional<Calculator_Outcome> read_two(std::string_view text_1, std::size_t capacity_1, std::string_view text_2,
                                           std::size_t capacity_2, Real& a, Real& b);

}  // namespace calculator_steps
