// SPDX-License-Identifier: MIT
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "model/calc_state.h"

namespace {

// NaN is unequal even to itself, so the tests with it compare a count or a text, not a number.
constexpr Real Nan = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

// ---------------------------------------------------------------- texts

TEST(Numbers_Text, StripBlanksRemovesOnlyCode32) {
  EXPECT_EQ(strip_blanks(" 1 000 "), "1000");
  // The tab survives stripping, which is why the parser later refuses "\t1" at position 1.
  EXPECT_EQ(strip_blanks("\t1\t"), "\t1\t");
  EXPECT_EQ(strip_blanks(""), "");
  EXPECT_EQ(strip_blanks("   "), "");
}

TEST(Numbers_Text, ReplaceCharKeepsLength) {
  // Both commas change, so a second separator stays visible as an error and is not hidden by the
  // replacement.
  EXPECT_EQ(replace_char("1,5,2", ',', '.'), "1.5.2");
  EXPECT_EQ(replace_char("980.804", '.', ','), "980,804");
  EXPECT_EQ(replace_char("abc", ',', '.'), "abc");
  EXPECT_EQ(replace_char("", ',', '.'), "");
}

// ---------------------------------------------------------------- parse_real

struct Parse_Case {
  const char* text;
  Real expected;
  const char* why;
};

// Blanks are dropped wherever they stand, so "1 000" reads as 1000. A value too small for a double
// is a success with the result 0, whereas one too large is an error.
TEST(Numbers_Parse, ReadsValidNumbers) {
  const Parse_Case cases[] = {
      {"1,5", 1.5, "decimal comma"},
      {"1.5", 1.5, "decimal point"},
      {" 1,5 ", 1.5, "blanks around"},
      {"1 000", 1000, "blank as thousands gap"},
      {"2e3", 2000, "lower-case exponent"},
      {"2E3", 2000, "upper-case exponent"},
      {"-0,5", -0.5, "negative values are numbers here"},
      {"+3", 3, "explicit plus sign"},
      {"12.", 12, "digits before the point only"},
      {",5", 0.5, "digits after the comma only"},
      {"-,5", -0.5, "sign and fraction only"},
      {"1,5E-3", 0.0015, "comma and negative exponent"},
      {"1e+2", 100, "exponent with plus sign"},
      {"007", 7, "leading zeros"},
      {"999,8", 999.8, "density of water"},
      {"1e-999", 0, "underflow reads as 0"},
      {"-1e-999", 0, "negative underflow reads as 0"},
      {"0e999999", 0, "zero with a huge exponent is zero"},
      {"1e308", 1e308, "largest power of ten a double holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": '" + c.text + "'");
    const Parsed_Real parsed = parse_real(c.text);
    EXPECT_TRUE(parsed.ok());
    // Positions count from 1, which leaves 0 free to mean that the whole text was taken.
    EXPECT_EQ(parsed.error_position, 0);
    EXPECT_DOUBLE_EQ(parsed.value, c.expected);
  }
}

struct Parse_Error_Case {
  const char* text;
  // Counted from 1 in the text without its blanks: "1 2a" becomes "12a" and fails at 3. If the
  // text ends too early or the value overflows, no single character is at fault and the position
  // is length + 1, so "1E" gives 3.
  int position;
  const char* why;
};

// The longest valid start decides the position: in "0x10" the zero is taken and the x at 2 is
// refused. In "1000e306" the first digit stands for 10^(3 + 306) = 10^309, above the range of a
// double, so its 8 characters give position 9.
TEST(Numbers_Parse, ReportsFirstCharacterNotTaken) {
  const Parse_Error_Case cases[] = {
      {"", 1, "empty text"},
      {"   ", 1, "only blanks are empty after stripping"},
      {"1,5,2", 4, "second decimal separator"},
      {"12a", 3, "letter after digits"},
      {"1E", 3, "exponent without digits: length + 1"},
      {"1e+", 4, "exponent sign without digits"},
      {"-", 2, "sign alone: length + 1"},
      {",", 2, "separator alone"},
      {"e5", 1, "exponent without mantissa"},
      {"abc", 1, "no number at all"},
      {"--1", 2, "two signs"},
      {"1,5e3,2", 6, "fraction in the exponent"},
      {"1 2a", 3, "position counts after blanks are stripped"},
      {"\t1", 1, "a tab is not a blank"},
      {"inf", 1, "no words for infinity"},
      {"nan", 1, "no words for not-a-number"},
      {"0x10", 2, "no hexadecimal"},
      {"1e309", 6, "overflow: length + 1"},
      {"-1e309", 7, "negative overflow"},
      {"1000e306", 9, "overflow by the mantissa's digits"},
      {"1e99999999999999999999", 23, "overflow with an exponent too long for any integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": '" + c.text + "'");
    const Parsed_Real parsed = parse_real(c.text);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error_position, c.position);
    // A failed conversion returns 0 and never the part read so far, so "12a" does not yield 12.
    EXPECT_EQ(parsed.value, 0);
  }
}

// Looking at the exponent alone would refuse 310. The mantissa's first non-zero digit stands four
// places after the separator, and 310 - 4 = 306 fits.
TEST(Numbers_Parse, SmallMantissaWithLargeExponentIsNoOverflow) {
  // 0.0001e310 = 1e306: the power of ten of the first digit decides.
  const Parsed_Real parsed = parse_real("0,0001e310");
  EXPECT_TRUE(parsed.ok());
  EXPECT_DOUBLE_EQ(parsed.value, 1e306);
}

TEST(Numbers_Parse, TakesAtMost255Characters) {
  // The 256th character is not looked at.
  const std::string digits(255, '1');
  const Parsed_Real parsed = parse_real(digits + "x");
  EXPECT_TRUE(parsed.ok());
  EXPECT_DOUBLE_EQ(parsed.value, std::stod(digits));

  // Here the x is the 255th character, the last one looked at, so it is reported; the y behind it
  // is not reached.
  const Parsed_Real wrong = parse_real(std::string(254, '1') + "xy");
  EXPECT_EQ(wrong.error_position, 255);
}

TEST(Numbers_Parse, TextEndsAtTerminatingZero) {
  // The explicit length of 7 takes the zero and the letters after it into the view. Without it
  // string_view itself would stop at the zero and the parser would never meet one.
  const Parsed_Real parsed = parse_real(std::string_view("2,5\0xyz", 7));
  EXPECT_TRUE(parsed.ok());
  EXPECT_DOUBLE_EQ(parsed.value, 2.5);
}

// parse_ok works as a latch: a caller can convert several texts and look at the flag once at the
// end, provided it set the flag before the first. The position belongs to the latest conversion
// only, so a later success wipes out the place of an earlier error.
TEST(Numbers_Parse, FailureClearsParseOkAndLaterSuccessDoesNotSetIt) {
  Calc_State state;
  EXPECT_DOUBLE_EQ(parse_real("1,5", state), 1.5);
  EXPECT_TRUE(state.parse_ok);
  EXPECT_EQ(state.parse_error_position, 0);

  EXPECT_EQ(parse_real("12a", state), 0);
  EXPECT_FALSE(state.parse_ok);
  EXPECT_EQ(state.parse_error_position, 3);

  EXPECT_DOUBLE_EQ(parse_real("7", state), 7);
  EXPECT_FALSE(state.parse_ok) << "only the callers set parse_ok back";
  EXPECT_EQ(state.parse_error_position, 0) << "every conversion writes the position";
}

// A process locale with a decimal comma must not change reading or writing.
struct Comma_Numpunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // A byte of value 3, not the digit '3': it asks for groups of three, so a stream with this
  // locale writes 1234 as 1.234.
  std::string do_grouping() const override { return "\3"; }
};

// Changes the C++ locale and the C locale, because streams follow the first while functions such
// as strtod and printf follow the second. Both are global to the process, so they have to be put
// back for the tests that follow.
class Numbers_Locale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The new locale owns the facet and deletes it with its last copy, so there is no delete here.
    // The call returns the previous global locale, which TearDown needs.
    saved_ = std::locale::global(std::locale(std::locale::classic(), new Comma_Numpunct));
    // A null name only asks for the current setting. The text is copied at once, because a later
    // setlocale call may overwrite it.
    const char* c_locale = std::setlocale(LC_NUMERIC, nullptr);
    saved_c_ = c_locale ? c_locale : "C";
    // Takes the first German locale the system has. If none is installed, the C locale stays as it
    // was and only the C++ facet puts the code to the test.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
      if (std::setlocale(LC_NUMERIC, name)) break;
  }
  void TearDown() override {
    // The C++ locale comes first: setting a named global locale also sets the C locale, and would
    // overwrite an LC_NUMERIC restored before it.
    std::locale::global(saved_);
    std::setlocale(LC_NUMERIC, saved_c_.c_str());
  }

 private:
  std::locale saved_;
  std::string saved_c_;
};

TEST_F(Numbers_Locale, ConversionIgnoresProcessLocale) {
  EXPECT_DOUBLE_EQ(parse_real("1.5").value, 1.5);
  EXPECT_DOUBLE_EQ(parse_real("1,5").value, 1.5);
  // The point is the decimal separator even where the locale uses it for grouping, so the comma at
  // position 6 is a second separator and an error.
  EXPECT_EQ(parse_real("1.000,5").error_position, 6);
  EXPECT_EQ(format_real(1234.5, 6, 1, 10), "1234.5");
  EXPECT_EQ(format_real(1234, 9, -1, 9), " 1.23E+03");
}

// ---------------------------------------------------------------- digit_count

struct Digit_Case {
  Real x;
  int expected;
  const char* why;
};

// The count is one more than the number of powers from 10 to 1e10 that the magnitude reaches: 500
// reaches 10 and 100, which gives 3. Nothing is rounded first, so 99.999 counts 2 although two
// decimals would print it as 100.00. NaN reaches no power and counts 1.
TEST(Numbers_DigitCount, CountsIntegerDigitsOfMagnitude) {
  const Digit_Case cases[] = {
      {0, 1, "zero"},
      {9.99, 1, "below 10"},
      {-9.99, 1, "the magnitude counts"},
      {10, 2, "exactly 10"},
      {99.999, 2, "just below 100"},
      {500, 3, "three digits"},
      {-500, 3, "negative, three digits"},
      {999999999.5, 9, "just below 1e9"},
      {1e9, 10, "exactly 1e9"},
      {1e10, 11, "exactly 1e10"},
      {1e15, 11, "the count stops at 11"},
      {0.001, 1, "small values"},
      {Nan, 1, "NaN must not crash"},
      {Inf, 11, "infinity is above every power"},
      {-Inf, 11, "negative infinity too"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(digit_count(c.x), c.expected);
  }
}

// ---------------------------------------------------------------- format_real

struct Format_Case {
  Real x;
  // The least length, filled with blanks in front; a longer number is not shortened to it.
  int width;
  // A value of -1 selects the exponent form.
  int decimals;
  // The greatest length in the fixed form. It takes away decimals but no integer digits.
  int capacity;
  const char* expected;
  const char* why;
};

// Rounding works on the decimal digits a person would write. The double for 2.675 lies slightly
// below that value and would give 2.67 if its exact binary value were rounded; the expected text
// is 2.68. Halves go away from zero, and a carry may add a digit, as from 9.995 to 10.00.
TEST(Numbers_Format, FixedForm) {
  const Format_Case cases[] = {
      {0.125, 3, 2, 10, "0.13", "half away from zero, exactly half"},
      {2.675, 1, 2, 10, "2.68", "decimal digits round, not the double below 2.675"},
      {1.005, 1, 2, 10, "1.01", "another double just below the half"},
      {-2.675, 1, 2, 10, "-2.68", "away from zero for negatives"},
      {-0.3, 1, 0, 10, "-0", "a negative rounded to zero keeps its sign"},
      {-0.001, 1, 2, 10, "-0.00", "negative zero with decimals"},
      {0.0, 1, 2, 10, "0.00", "zero"},
      {7, 3, 0, 10, "  7", "padded in front to width"},
      {7, 3, 1, 10, "7.0", "natural length reaches width"},
      {980.8038, 6, 3, 10, "980.804", "density with three decimals"},
      {0.035368, 3, 2, 10, "0.04", "velocity rounded up"},
      {0.004, 3, 2, 10, "0.00", "rounded down to zero"},
      {0.005, 3, 2, 10, "0.01", "half of the last place rounds up"},
      {0.0005, 3, 2, 10, "0.00", "below half of the last place"},
      {9.995, 3, 2, 10, "10.00", "carry into a new integer digit"},
      {999.5, 3, 0, 10, "1000", "carry without decimals"},
      {0.5, 1, 0, 10, "1", "half rounds up without decimals"},
      {-2.5, 1, 0, 10, "-3", "negative half rounds away from zero"},
      {3536.07, 4, 0, 10, "3536", "Reynolds number as an integer"},
      {0.041030, 6, 6, 10, "0.041030", "friction factor, trailing zero kept"},
      {1.0 / 3, 13, 15, 30, "0.33333333333", "decimals above 11 count as 11"},
      {1e20, 21, 0, 30, "100000000000000000000", "large value in fixed form"},
      {1.25e-7, 3, 7, 20, "0.0000001", "small value rounded at the seventh place"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(format_real(c.x, c.width, c.decimals, c.capacity), c.expected);
  }
}

// The width sets the number of significant digits: six places go to the sign or blank, the point
// and an exponent such as E+03, so width 9 leaves 3 and width 17 leaves 11. The number stays
// between 2 and 11, so width 4 still gives two digits and width 30 is filled up with blanks.
TEST(Numbers_Format, ExponentForm) {
  const Format_Case cases[] = {
      {1234, 9, -1, 9, " 1.23E+03", "three significant digits at width 9"},
      {0.5, 9, -1, 9, " 5.00E-01", "negative exponent"},
      {0, 9, -1, 9, " 0.00E+00", "zero"},
      {12345, 9, -1, 9, " 1.23E+04", "Reynolds number above 9999"},
      {353607, 9, -1, 9, " 3.54E+05", "rounded up at the third digit"},
      {-1234, 9, -1, 9, "-1.23E+03", "negative value"},
      {1.235, 9, -1, 9, " 1.24E+00", "decimal digits round, not the double below 1.235"},
      {99999.5, 9, -1, 9, " 1.00E+05", "carry raises the exponent"},
      {9.995, 9, -1, 9, " 1.00E+01", "carry from exponent 0 to 1"},
      {1.5e-5, 9, -1, 9, " 1.50E-05", "small value"},
      {1e100, 9, -1, 9, " 1.00E+100", "three exponent digits stay; never cut"},
      {1e-100, 9, -1, 9, " 1.00E-100", "three negative exponent digits"},
      {1234, 8, -1, 9, " 1.2E+03", "width 8: two significant digits"},
      {1234, 4, -1, 9, " 1.2E+03", "at least two significant digits"},
      {1234, 17, -1, 20, " 1.2340000000E+03", "eleven significant digits"},
      {1234, 30, -1, 40, "              1.2340000000E+03", "at most eleven, padded to width"},
      {1234, 9, -1, 5, " 1.23E+03", "the exponent form is never cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(format_real(c.x, c.width, c.decimals, c.capacity), c.expected);
  }
}

TEST(Numbers_Format, PaddingAndCapacity) {
  const Format_Case cases[] = {
      {251, 4, 2, 5, "251.0", "the end is cut to the capacity"},
      {0.35, 4, 2, 5, "0.35", "a short loss coefficient is not padded beyond its length"},
      {0.5, 5, 2, 5, " 0.50", "padded up to width"},
      {7, 10, 0, 4, "   7", "width counts at most as capacity"},
      {1e10, 14, 3, 10, "10000000000", "integer digits are never cut"},
      {-1e10, 14, 3, 10, "-10000000000", "sign and integer digits are never cut"},
      {123456, 6, 2, 5, "123456", "integer digits beyond the capacity stay"},
      {12.3456, 2, 4, 5, "12.34", "decimals beyond the capacity are lost"},
      {7, 0, 0, 0, "7", "zero capacity keeps the integer digits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(format_real(c.x, c.width, c.decimals, c.capacity), c.expected);
  }
}

// digit_count(x) + n leaves out the decimal point and the sign, so the width is at most the length
// of the text: 7 with two decimals asks for 3 and prints the four characters of 7.00. A carry only
// makes the text longer.
TEST(Numbers_Format, DigitCountWidthNeverAddsBlanks) {
  const Real values[] = {0, 0.004, 0.125, -0.3, 7, 9.995, 99.99, 980.8038, -1234.5, 99999.5, 1e10};
  for (const Real x : values) {
    for (int n = 0; n <= 4; ++n) {
      SCOPED_TRACE(testing::Message() << x << " with " << n << " decimals");
      const std::string text = format_real(x, digit_count(x) + n, n, 40);
      // front() on an empty string is undefined, so the test has to stop here and not merely note
      // the failure.
      ASSERT_FALSE(text.empty());
      EXPECT_NE(text.front(), ' ');
    }
  }
}

// These texts are neither padded to the width nor given an exponent, so a column of results loses
// its alignment at such a value.
TEST(Numbers_Format, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(format_real(Nan, 9, 3, 10), "nan");
  EXPECT_EQ(format_real(Inf, 9, 3, 10), "inf");
  EXPECT_EQ(format_real(-Inf, 9, -1, 9), "-inf");
}

// ---------------------------------------------------------------- interpolation

TEST(Numbers_Interpolate, LinearBetweenTwoPoints) {
  // The arguments are x, x1, x2, y1, y2. Halfway between 0.1 and 0.2 the result is 1.34 + 0.5 ·
  // (1.2 - 1.34) = 1.27, so y may fall while x rises.
  EXPECT_NEAR(interpolate_linear(0.15, 0.1, 0.2, 1.34, 1.2), 1.27, 1e-12);
  EXPECT_DOUBLE_EQ(interpolate_linear(0.1, 0.1, 0.2, 1.34, 1.2), 1.34);
  EXPECT_DOUBLE_EQ(interpolate_linear(0.2, 0.1, 0.2, 1.34, 1.2), 1.2);
}

}  // namespace
