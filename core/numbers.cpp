// SPDX-License-Identifier: MIT
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Texts from edit controls are taken up to this many characters.
constexpr std::size_t Max_Text_Length = 255;

// Decimals of the fixed form above this count as this.
constexpr int Max_Decimals = 11;

// Significant digits of the exponent form.
constexpr int Min_Significant = 2;
constexpr int Max_Significant = 11;

// Decimal digits taken from a double before rounding. Rounding works on
// these digits, so 2.675 rounds to 2.68 although the double lies below it.
constexpr int Decimal_Digits = 15;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// |x| as 15 significant decimal digits d0 d1 ... d14 and the power of ten
// of d0. Zero gives all zeros and exponent 0.
struct Decimal_Digits_Of {
  std::array<char, Decimal_Digits> digits{};
  int exponent = 0;
};

Decimal_Digits_Of decimal_digits(Real magnitude) {
  // "d.dddddddddddddde+xxx" fits easily.
  std::array<char, 40> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific,
                                 Decimal_Digits - 1)
                       .ptr;
  Decimal_Digits_Of d;
  d.digits[0] = buffer[0];
  std::copy_n(buffer.data() + 2, Decimal_Digits - 1, d.digits.data() + 1);
  const char* e = buffer.data() + 1 + Decimal_Digits;  // the 'e'
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, d.exponent);
  return d;
}

// Adds one unit in the last place of a digit string; "999" becomes "1000".
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The integer N with N · 10^-decimals = |x| rounded half away from zero to
// `decimals` places, as a digit string without leading zeros.
std::string rounded_units(Real magnitude, int decimals) {
  const Decimal_Digits_Of d = decimal_digits(magnitude);
  // Digits at the places 10^exponent down to 10^-decimals.
  const int kept = d.exponent + decimals + 1;
  std::string units;
  if (kept < 0) {
    units = "0";
  } else if (kept == 0) {
    units = d.digits[0] >= '5' ? "1" : "0";
  } else {
    const int taken = std::min(kept, Decimal_Digits);
    units.assign(d.digits.data(), static_cast<std::size_t>(taken));
    units.append(static_cast<std::size_t>(kept - taken), '0');
    if (kept < Decimal_Digits && d.digits[static_cast<std::size_t>(kept)] >= '5') increment(units);
  }
  const auto first = units.find_first_not_of('0');
  return first == std::string::npos ? "0" : units.substr(first);
}

std::string fixed_form(Real x, int decimals) {
  std::string units = rounded_units(std::abs(x), decimals);
  const auto needed = static_cast<std::size_t>(decimals) + 1;
  if (units.size() < needed) units.insert(0, needed - units.size(), '0');
  std::string text = x < 0 ? "-" : "";
  const std::size_t integer_digits = units.size() - static_cast<std::size_t>(decimals);
  text.append(units, 0, integer_digits);
  if (decimals > 0) {
    text += '.';
    text.append(units, integer_digits);
  }
  return text;
}

std::string exponent_form(Real x, int significant) {
  Decimal_Digits_Of d = decimal_digits(std::abs(x));
  std::string mantissa(d.digits.data(), static_cast<std::size_t>(significant));
  if (d.digits[static_cast<std::size_t>(significant)] >= '5') {
    increment(mantissa);
    if (mantissa.size() > static_cast<std::size_t>(significant)) {
      // 9.995 became 10.00: one digit fewer, one power of ten more.
      mantissa.pop_back();
      ++d.exponent;
    }
  }
  std::string text = x < 0 ? "-" : " ";
  text += mantissa[0];
  text += '.';
  text.append(mantissa, 1);
  text += 'E';
  text += d.exponent < 0 ? '-' : '+';
  const int power = std::abs(d.exponent);
  if (power < 10) text += '0';
  text += std::to_string(power);
  return text;
}

}  // namespace

std::string strip_blanks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text)
    if (c != ' ') result += c;
  return result;
}

std::string replace_char(std::string_view text, char from, char to) {
  std::string result(text);
  std::replace(result.begin(), result.end(), from, to);
  return result;
}

Parsed_Real parse_real(std::string_view text) {
  // An edit text ends at its terminating zero and at 255 characters.
  text = text.substr(0, std::min({text.size(), Max_Text_Length, text.find('\0')}));
  // Without its blanks and with a decimal point, in place.
  std::array<char, Max_Text_Length> buffer;
  std::size_t n = 0;
  for (const char c : text)
    if (c != ' ') buffer[n++] = c == ',' ? '.' : c;
  const std::string_view s(buffer.data(), n);
  const auto fail_at = [](std::size_t index) { return Parsed_Real{0, static_cast<int>(index) + 1}; };

  std::size_t i = 0;
  const bool has_sign = i < n && (s[i] == '+' || s[i] == '-');
  if (has_sign) ++i;
  const std::size_t integer_begin = i;
  while (i < n && is_digit(s[i])) ++i;
  const std::size_t integer_end = i;
  std::size_t fraction_begin = i;
  if (i < n && s[i] == '.') {
    ++i;
    fraction_begin = i;
    while (i < n && is_digit(s[i])) ++i;
  }
  const std::size_t fraction_end = i;
  if (integer_begin == integer_end && fraction_begin == fraction_end) return fail_at(i);

  // The exponent, saturated: it only decides overflow against underflow.
  long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool negative = i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t digits_begin = i;
    while (i < n && is_digit(s[i])) {
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000L);
      ++i;
    }
    if (i == digits_begin) return fail_at(i);
    if (negative) exponent = -exponent;
  }
  if (i < n) return fail_at(i);

  // from_chars takes no '+'; it is locale-independent.
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  Real value = 0;
  const auto [end, ec] = std::from_chars(begin, s.data() + n, value, std::chars_format::general);
  if (end != s.data() + n) return fail_at(static_cast<std::size_t>(end - s.data()));
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small: the power of ten of the first significant
    // digit tells which. The digits are not all zero, or there were no range.
    long power = 0;
    const std::size_t first_integer = s.find_first_not_of('0', integer_begin);
    if (first_integer < integer_end) {
      power = static_cast<long>(integer_end - first_integer) - 1;
    } else {
      const std::size_t first_fraction = s.find_first_not_of('0', fraction_begin);
      power = -static_cast<long>(first_fraction - fraction_begin) - 1;
    }
    if (power + exponent > 0) return fail_at(n);  // overflow
    return Parsed_Real{0, 0};                     // underflow reads as 0
  }
  if (ec != std::errc() || !std::isfinite(value)) return fail_at(n);
  return Parsed_Real{value, 0};
}

int digit_count(Real x) {
  const Real magnitude = std::abs(x);
  // NaN fails every comparison and counts as one digit.
  if (!(magnitude >= 10)) return 1;
  Real power = 100;
  for (int digits = 2; digits <= 10; ++digits, power *= 10)
    if (magnitude < power) return digits;
  return 11;
}

std::string format_real(Real x, int width, int decimals, int capacity) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";

  std::string text;
  // Fixed-form text up to here may not be cut: the sign and integer digits.
  std::size_t uncuttable = 0;
  if (decimals >= 0) {
    text = fixed_form(x, std::min(decimals, Max_Decimals));
    uncuttable = std::min(text.find('.'), text.size());
  } else {
    text = exponent_form(x, std::clamp(width - 6, Min_Significant, Max_Significant));
    uncuttable = text.size();
  }

  const auto padded_width = static_cast<std::size_t>(std::max(0, std::min(width, capacity)));
  if (text.size() < padded_width) {
    const std::size_t blanks = padded_width - text.size();
    text.insert(0, blanks, ' ');
    uncuttable += blanks;
  }
  // The end of a long number is cut to the capacity, but a cut into its
  // integer digits would show a smaller number: those always stay.
  const auto cut = std::max(static_cast<std::size_t>(std::max(0, capacity)), uncuttable);
  if (text.size() > cut) text.resize(cut);
  return text;
}

Real interpolate_linear(Real x, Real x1, Real x2, Real y1, Real y2) { return y1 + (x - x1) * (y2 - y1) / (x2 - x1); }
