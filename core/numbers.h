// SPDX-License-Identifier: MIT
// Numbers as the user types and reads them: decimal comma, fixed and exponent
// form; and the straight line through two points.
#pragma once

#include <string>
#include <string_view>

using Real = double;

// π as the formulas of this program take it.
inline constexpr Real Pi = 3.1415926536;

// Acceleration due to gravity in m/s^2, as every formula of the program takes it.
inline constexpr Real Gravity = 9.81;

// The delivery head in m that a pressure difference in bar stands for in a
// medium of the density in kg/m^3: H = Δp / ρ / 9.81 · 100000.
inline constexpr Real delivery_head_metres(Real pressure_bar, Real density) {
  return pressure_bar / density / Gravity * 100000;
}

// The text without blanks (code 32); tabs and everything else stay.
std::string strip_blanks(std::string_view text);

// Every `from` replaced by `to`; length unchanged.
std::string replace_char(std::string_view text, char from, char to);

// Outcome of converting a text: the value, and 0 or the 1-based position of
// the first character that could not be taken (counted after blanks were
// stripped and ',' became '.').
struct Parsed_Real {
  Real value = 0;
  int error_position = 0;
  bool ok() const { return error_position == 0; }
};

// Pure conversion: optional sign, digits with an optional point, optional
// exponent. Locale-independent. Overflow is an error (position length + 1),
// underflow reads as 0.
Parsed_Real parse_real(std::string_view text);

// Digits before the decimal point of |x|, 1 to 11.
int digit_count(Real x);

// x as text with '.' as separator. decimals >= 0: fixed form, rounded half
// away from zero on the decimal digits; decimals < 0: exponent form with
// width - 6 significant digits. Padded with blanks in front up to width;
// cut to capacity, but never into the integer digits or the exponent.
std::string format_real(Real x, int width, int decimals, int capacity);

// y1 + (x - x1) * (y2 - y1) / (x2 - x1).
Real interpolate_linear(Real x, Real x1, Real x2, Real y1, Real y2);
