// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "core/numbers.h"
#include "core/text.h"
#include "prompts/prompt_rules.h"

namespace {

// The expected messages are compared character for character, including the carriage return that
// breaks the line.
const std::string Roughness_Unreadable = "Falsche oder keine Eingabe im Eingabefeld!\rBitte berichtigen!";
const std::string Roughness_Too_Large =
    "Falsche Eingabe im Eingabefeld!\rDer Rauhigkeitswert muß kleiner sein als der halbe Rohrdurchmesser!";
// Differs from Roughness_Unreadable only in the character before the break, a blank here and an
// exclamation mark there. The exact comparison needs two constants.
const std::string Branch_Unreadable = "Falsche oder keine Eingabe im Eingabefeld \rBitte berichtigen!";
const std::string Branch_Exceeds =
    "Falsche Eingabe im Eingabefeld!\rDer Volumenstrom des abzweigenden Rohres darf den Gesamt-Volumenstrom "
    "nicht überschreiten!";
const std::string Branch_Negative =
    "Falsche Eingabe im Eingabefeld!\rDer Volumenstrom des abzweigenden Rohres darf nicht negativ sein!";

// One typed text with the verdict it should get. Rows with accepted set leave objection and
// selection unchecked; refused rows leave value unchecked, so the 0 there is filler.
struct Case {
  const char* text;
  Real against;  // diameter or total volume flow
  bool accepted;
  Real value;  // when accepted
  std::string objection;
  Text_Selection selection;
  const char* why;
};

// Splits on the expected outcome: an accepted entry must carry the value and no objection, a
// refused one the objection text plus the range to select in the field.
void expect_verdict(const Entry_Verdict& v, const Case& c) {
  EXPECT_EQ(v.accepted, c.accepted);
  if (c.accepted) {
    EXPECT_DOUBLE_EQ(v.value, c.value);
    EXPECT_FALSE(v.objection.has_value());
    return;
  }
  // Guards the dereferences below. A failed ASSERT leaves only this helper, so the calling loop
  // still goes on to its next row.
  ASSERT_TRUE(v.objection.has_value());
  EXPECT_EQ(v.objection->kind, Message_Kind::input_problem);
  EXPECT_EQ(v.objection->text, c.objection);
  EXPECT_EQ(v.selection.start, c.selection.start);
  EXPECT_EQ(v.selection.end, c.selection.end);
}

}  // namespace

TEST(Roughness_Table, RowsAsTheListShowsThem) {
  // Must be an ASSERT, because the indexes below reach up to 41 and a shorter table would be read
  // past its end.
  ASSERT_EQ(Roughness_Table.size(), 42u);
  EXPECT_EQ(Roughness_Table[0].list_text, "Aluminium, gezogen/gepreßt\tneu\t\t\t0,0013 bis 0,0015 mm");
  EXPECT_EQ(Roughness_Table[1].list_text, "Aluminium, gezogen/gepreßt\tgebraucht\t\tbis 0,03 mm ")
      << "the trailing blank belongs to the row";
  EXPECT_EQ(Roughness_Table[10].list_text, "Glas ,gezogen/gepreßt\tneu\t\t\t0,0013 bis 0,0015 mm");
  EXPECT_EQ(Roughness_Table[12].list_text, "Gummidruckschlauck\tneu, glatt\t\t\t0,0016 mm");
  EXPECT_EQ(Roughness_Table[12].value_text, "0,0016");
  EXPECT_EQ(Roughness_Table[24].list_text, "Kupfer, gezogen/gepreßt\tgebraucht\t\tbis 0,03 mm ");
  EXPECT_EQ(Roughness_Table[39].list_text, "Steinzeug\t\t\t\t\t0,25 mm");
  EXPECT_EQ(Roughness_Table[41].list_text, "Ton\t\t\tneu, rohe Tonziegel\t9,0 mm");
  EXPECT_EQ(Roughness_Table[41].value_text, "9,0");
}

TEST(Roughness_Table, EveryValueIsTheRangesUpperEndAndIsAccepted) {
  for (std::size_t i = 0; i < Roughness_Table.size(); ++i) {
    const Roughness_Row& row = Roughness_Table[i];
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_LE(text_length(row.list_text), 67u);
    EXPECT_LE(text_length(row.value_text), std::size_t{Roughness_Text_Capacity});
    // Row 0 shows "0,0013 bis 0,0015 mm": taking the lower end would search for "0,0013 mm", which
    // does not occur in the row, so the test would fail.
    const std::string tail = std::string(row.value_text) + " mm";
    EXPECT_NE(row.list_text.find(tail), std::string_view::npos) << "the value closes the row's range";
    // Taken over into the prompt, every value must pass its OK for an ordinary pipe.
    Entry_Verdict v = judge_roughness(row.value_text, 100);
    // A diameter of 100 puts the limit at 50, well above values such as the 9,0 of the last row.
    EXPECT_TRUE(v.accepted);
  }
}

TEST(Judge_Roughness, WhatTheRoughnessPromptAccepts) {
  // The limit is exclusive: with diameter 100, 49,9 passes and 50 does not; with 0.8 the limit is
  // 0.4, so 0,5 fails. Unreadable texts select one position, counted from zero with the end
  // excluded, so the "a" of "12a" is {2, 3}. Values that are too large get the fixed range {0, 7},
  // whatever the length of the text.
  const Case cases[] = {
      {"0,0016", 100, true, 0.0016, "", {}, "row 12 taken over"},
      {"0,1", 100, true, 0.1, "", {}, "the template text"},
      {"0", 100, true, 0, "", {}, "a perfectly smooth wall"},
      {"0,00161", 100, true, 0.0016, "", {}, "the field holds six characters"},
      {"-0,1", 100, false, 0, Roughness_Unreadable, {0, 1}, "negative: unreadable, with the minus selected"},
      {"12a", 100, false, 0, Roughness_Unreadable, {2, 3}, "the letter selected"},
      {"", 100, false, 0, Roughness_Unreadable, {0, 1}, "nothing typed"},
      {"49,9", 100, true, 49.9, "", {}, "just below half the diameter"},
      {"50", 100, false, 0, Roughness_Too_Large, {0, 7}, "half the diameter: the rough-pipe law breaks down"},
      {"400", 100, false, 0, Roughness_Too_Large, {0, 7}, "far above the diameter"},
      {"0,5", 0.8, false, 0, Roughness_Too_Large, {0, 7}, "a small hydraulic diameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_verdict(judge_roughness(c.text, c.against), c);
  }
}

TEST(Judge_Branch_Flow, WhatTheBranchFlowPromptAccepts) {
  // Unlike the roughness limit, this one is inclusive: 1,0 of a total of 1 passes. A minus sign is
  // readable here, so -1 gets its own message instead of the unreadable one. "0,1234" is cut after
  // five characters to "0,123", hence 0.123.
  const Case cases[] = {
      {"0,5", 1, true, 0.5, "", {}, "the template text"},
      {"1,0", 1, true, 1.0, "", {}, "the whole flow may branch off"},
      {"0", 1, true, 0, "", {}, "nothing branches off"},
      {"0,1234", 1, true, 0.123, "", {}, "the field holds five characters"},
      {"1,1", 1, false, 0, Branch_Exceeds, {0, 7}, "more than the total volume flow"},
      {"-1", 1, false, 0, Branch_Negative, {0, 7}, "the branch tables start at zero"},
      {"0,x", 1, false, 0, Branch_Unreadable, {2, 3}, "blank before the break, no '!'"},
      {"", 1, false, 0, Branch_Unreadable, {0, 1}, "nothing typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_verdict(judge_branch_flow(c.text, c.against), c);
  }
}
