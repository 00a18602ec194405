// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/zeta_operations.h"
#include "element/catalogue.h"
#include "model/calc_state.h"
#include "model/message.h"

// Pins down how results and messages appear to the user: captions and icons, numbers with a
// decimal comma, Reynolds numbers, the choice between bar and millibar, and zeta values. The
// functions are called directly with table rows, without a session. Text is rounded first and then
// cut to a capacity, so the rows sit at the limits where either step changes the outcome. The last
// test goes the other way and parses the zeta texts back into numbers.
TEST(Message_Look, CaptionsFollowTheKind) {
  EXPECT_EQ(message_caption(Message_Kind::input_problem), "Achtung!");
  EXPECT_EQ(message_caption(Message_Kind::laminar_flow), "Achtung");
  EXPECT_EQ(message_caption(Message_Kind::data_error), "Fehler");
  EXPECT_EQ(message_caption(Message_Kind::printer), "Zavrolin");
  EXPECT_EQ(message_icon(Message_Kind::question), Message_Icon::question);
  EXPECT_EQ(message_icon(Message_Kind::printer), Message_Icon::stop);
}

TEST(Display_Text, ResultsWithTheirDecimalsAndACommaWithoutLeadingBlanks) {
  struct Case {
    Real value;
    int decimals;
    const char* text;
    const char* why;
  };
  // The capacity is 10 characters: 1234567.891 would be "1234567,891" with 11, so the last decimal
  // goes. For 1e10 the whole part alone has 11 digits; it is kept in full and the comma dropped,
  // since losing a digit there would change the magnitude.
  const Case cases[] = {
      {0.035368, 2, "0,04", "velocity of the start-up defaults"},
      {980.8038, 3, "980,804", "height difference of the defaults in millibar"},
      {0.042350, 4, "0,0424", "friction factor"},
      {1.0, 3, "1,000", "exactly one bar"},
      {999.9, 3, "999,900", "0.9999 bar in millibar"},
      {-490.402, 3, "-490,402", "a negative height gives a negative loss"},
      {1234567.891, 3, "1234567,89", "the capacity of 10 drops the last decimal"},
      {1e10, 3, "10000000000", "but never a digit before the comma"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(display_text(c.value, c.decimals, Loss_Text_Capacity), c.text);
  }
}

TEST(Reynolds_Text, WholeNumberUpTo9999ThenExponentForm) {
  struct Case {
    Real reynolds;
    const char* text;
  };
  // The limit is compared before rounding: 9999.4 would round to 9999 but is already above it, so
  // it takes the exponent form. In 9.996e9 the mantissa rounds up to 10.00, which must carry into
  // the exponent and give 1,00E+10. Exponents have at least two digits and grow to three for
  // 1e100.
  const Case cases[] = {
      {3536.07, "3536"},   {1768.03, "1768"},    {9999, "9999"},        {9999.4, "1,00E+04"},
      {10000, "1,00E+04"}, {123456, "1,23E+05"}, {353607, "3,54E+05"},  {2320, "2320"},
      {0.4, "0"},          {1e100, "1,00E+100"}, {9.996e9, "1,00E+10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reynolds);
    EXPECT_EQ(reynolds_text(c.reynolds), c.text);
  }
}

TEST(Unit_Switch, MillibarBelowOneBarDecidedByTheFirstLoss) {
  struct Case {
    Real loss_1, loss_2;
    bool second;
    bool in_millibar;
    Real shown_1, shown_2;
    const char* why;
  };
  // loss_1 alone picks the unit, so both losses share one: with 0.5 and 2.0 bar the second becomes
  // 2000, with 2.0 and 0.5 nothing changes. When there is no second loss, loss_2 must stay as it
  // is, so 0.1 does not become 100.
  const Case cases[] = {
      {1.0, 0, false, false, 1.0, 0, "exactly 1 bar stays in bar"},
      {0.9999, 0, false, true, 999.9, 0, "just below 1 bar"},
      {0.5, 2.0, true, true, 500, 2000, "the branch loss follows the main loss"},
      {2.0, 0.5, true, false, 2.0, 0.5, "a small branch loss stays in bar"},
      {-0.3, 0.1, false, true, -300, 0.1, "a single loss leaves loss_2 alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Loss_Result r;
    r.loss_1 = c.loss_1;
    r.loss_2 = c.loss_2;
    switch_to_millibar(r, c.second);
    EXPECT_EQ(r.in_millibar, c.in_millibar);
    EXPECT_DOUBLE_EQ(r.loss_1, c.shown_1);
    EXPECT_DOUBLE_EQ(r.loss_2, c.shown_2);
  }
}

TEST(Zeta_Text, FixedTextsOneOrTwoDecimalsAndTheFiveCharacterCut) {
  struct Case {
    Element_Selection selection;
    bool first;
    Real zeta;
    const char* text;
    const char* why;
  };
  // The element and the first flag decide the number of decimals: 2.1 shows 0,5 for the first
  // value and 0,25 for the second. Five characters fit, so "800,00" is cut to "800,0" while
  // "-0,05" just fits. As a double 0.35 lies slightly below the tie, so rounding the binary value
  // directly would give 0,3 instead of 0,4.
  const Case cases[] = {
      {{2, 1}, true, 0.5, "0,5", "sharp-edged inlet"},
      {{2, 1}, false, 0.25, "0,25", "broken edge"},
      {{2, 2}, true, 0.05, "0,05", "rounded inlet"},
      {{2, 4}, true, 3.0, "3,0", "projecting inlet, sharp-edged"},
      {{2, 4}, false, 1.0, "1,0", "projecting inlet, broken edge"},
      {{3, 4}, true, 0.05, "0,05", "gradual contraction"},
      {{2, 3}, true, 0.81213, "0,8", "angled inlet with one decimal"},
      {{3, 3}, true, 0.35, "0,4", "contraction 2:1, a decimal tie rounds up"},
      {{3, 1}, true, 9, "9,0", "sudden expansion 50 to 100"},
      {{5, 1}, true, 1.3, "1,30", "tee with two decimals"},
      {{5, 5}, true, -0.05, "-0,05", "negative values belong to the branch tables"},
      {{9, 1}, true, 800, "800,0", "the capacity drops the second decimal"},
      {{7, 6}, true, 184.5, "184,5", "butterfly valve at 65 degrees"},
      {{9, 1}, true, 12345, "12345", "never a digit before the comma"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(zeta_display_text(c.selection, c.first, c.zeta), c.text);
  }
}

TEST(Zeta_Text, EveryFixedValueReadsBackFromItsText) {
  int fixed_kinds = 0;
  for (Element_Group g = 1; g <= Group_Count; ++g)
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      const Element_Selection s{g, k};
      // Kinds without a fixed zeta are skipped. The test asks for the first value only, so the
      // loop below relies on such a kind having a second one too.
      if (!zeta_constant(s, true)) continue;
      ++fixed_kinds;
      for (bool first : {true, false}) {
        const Real value = *zeta_constant(s, first);
        const std::string text = zeta_display_text(s, first, value);
        SCOPED_TRACE(std::to_string(g) + "." + std::to_string(k) + (first ? " first" : " second") + ": " + text);
        const Parsed_Real read = parse_real(text);
        EXPECT_TRUE(read.ok());
        // Compared exactly, without a tolerance: the text has to carry all digits of the constant.
        // A 0.25 shown with one decimal would read back as a different number.
        EXPECT_EQ(read.value, value);
      }
    }
  // Guards against an empty pass: if zeta_constant gave nothing, the loop would skip everything
  // and no other expectation would fail.
  EXPECT_EQ(fixed_kinds, 14) << "2.1, 2.2, 2.4, 3.4, 5.1 to 5.4, 6.2, 7.1 to 7.3, 8.1, 8.2";
}
