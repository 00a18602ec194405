// SPDX-License-Identifier: MIT
#include "calculators/calculators.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "element/catalogue.h"
#include "model/session.h"
#include "support/script_host.h"

namespace {

// The seven lines of NENNWEITE for an entry and the two sizes with their velocities.
std::string sizes_text(const std::string& entry, const char* low_dn, const char* low_w, const char* high_dn,
                       const char* high_w) {
  // The entry is repeated exactly as passed, blanks and sign included. Sizes come already padded
  // to four characters, such as "  50" or "1000", because nothing is padded here.
  return "Wirtschaftliche Rohrnennweite für eine Fördermenge von " + entry + " m^3/h: \r\n\r\n" +
         "Niedrige Viskosität (ca. 10^-6 m^2/s)\r\n" + "DN" + low_dn + "  ==> Geschwindigkeit " + low_w +
         "m/s\r\n\r\n" + "Hohe Viskosität (ca. 100*10^-6 m^2/s)\r\n" + "DN" + high_dn + "  ==> Geschwindigkeit " +
         high_w + "m/s\r\n";
}

const std::string Unreadable{Unreadable_Entry_Text};
const std::string Above_5000{Flow_Above_5000_Text};
const std::string Out_Of_Range{Result_Out_Of_Range_Text};

// The ids of the two entry controls, which an outcome names as the field to focus. The value 0 is
// left for outcomes that move no focus.
constexpr int F1 = Calculator_Input_1;
constexpr int F2 = Calculator_Input_2;

// One row of a table: two entries and the outcome they must give. A row expects a result, a
// message or neither; shows, refuses and silent each build one of these forms, so no row sets
// both.
struct Case {
  Calculator calculator;
  const char* input_1;
  const char* input_2;
  std::optional<std::string> result;   // the result field's text
  std::optional<std::string> message;  // or the message
  int field = 0;                       // with the field that takes the focus
  // The end is exclusive: for "1x" the pair {1, 2} covers the x alone. For an empty field {0, 1}
  // is still expected, though there is no character to cover.
  std::optional<Text_Selection> selection;
  const char* why = "";
};

// Shorthands for the rows.
Case shows(Calculator c, const char* a, const char* b, std::string result, const char* why) {
  return {c, a, b, std::move(result), std::nullopt, 0, std::nullopt, why};
}
// Two kinds of refusal pass through here. An unreadable entry names its field and selection; a
// value that was read but lies outside the limits passes field 0 and no selection.
Case refuses(Calculator c, const char* a, const char* b, std::string message, int field,
             std::optional<Text_Selection> selection, const char* why) {
  return {c, a, b, std::nullopt, std::move(message), field, selection, why};
}
// Expects an outcome with everything empty, as a divisor of zero gives: the calculator neither
// shows a number nor complains.
Case silent(Calculator c, const char* a, const char* b, const char* why) {
  return {c, a, b, std::nullopt, std::nullopt, 0, std::nullopt, why};
}

using C = Calculator;

// Each label ends in two blanks of its own, and the padding of the number comes after them. Head +
// " 1,0" therefore has three blanks before the 1.
const std::string Head = "Förderhöhe in Meter:  ";
const std::string Flow = "Volumenstrom in m^3/h:  ";
const std::string Velocity = "Strömungsgeschwindigkeit in m/s:  ";
const std::string Dynamic = "Dynamische Viskosität in 10^-6 kg/m s:  ";

TEST(Calculators, EveryCalculatorGivesTheTextOfItsDialog) {
  // Two rows traced: 10 m^3/h through 50 mm is 10 · 10000 / 36 · 4 / π / 50 / 50 = 1.4147, shown
  // as 1,41. 1 bar at a density of 1000 is 1 / 1000 / 9.81 · 100000 = 10.19, shown as 10,2. In the
  // VISKO rows up to eleven digits the width is the number of integer digits plus two, counted
  // before rounding: 999.8 has three, so the rounded 1000 stands in five places.
  const Case cases[] = {
      // NENNWEITE
      shows(C::nominal_size, "10", "", sizes_text("10", "  50", "1,41", "  80", "0,55"),
            "10 m^3/h: DN 50 at low and DN 80 at high viscosity"),
      shows(C::nominal_size, "0,08", "", sizes_text("0,08", "  10", "0,28", "  10", "0,28"),
            "a flow on the high limit of DN 10 keeps DN 10"),
      shows(C::nominal_size, "0,081", "", sizes_text("0,081", "  10", "0,29", "  15", "0,13"),
            "just above it takes DN 15"),
      shows(C::nominal_size, "0", "", sizes_text("0", "  10", "0,00", "  10", "0,00"), "zero: the first row, at rest"),
      shows(C::nominal_size, "-10", "", sizes_text("-10", "  50", "1,41", "  80", "0,55"),
            "a negative flow counts by its magnitude; the first line repeats the sign"),
      shows(C::nominal_size, "5000", "", sizes_text("5000", " 600", "4,91", "1000", "1,77"),
            "exactly 5000 is accepted: DN 600 and DN 1000"),
      shows(C::nominal_size, "14,1", "", sizes_text("14,1", "  50", "1,99", "  80", "0,78"),
            "on the low limit of DN 50"),
      shows(C::nominal_size, "10,001", "", sizes_text("10,00", "  50", "1,41", "  80", "0,55"),
            "five characters are taken, and the first line shows those"),
      shows(C::nominal_size, " 1,0", "", sizes_text(" 1,0", "  25", "0,57", "  40", "0,22"),
            "blanks are read over but kept in the first line"),
      refuses(C::nominal_size, "5001", "", Above_5000, 0, std::nullopt, "above 5000"),
      refuses(C::nominal_size, "-5001", "", Above_5000, 0, std::nullopt, "above 5000 by magnitude"),
      refuses(C::nominal_size, "123456", "", Above_5000, 0, std::nullopt, "12345 of 123456 is read"),
      refuses(C::nominal_size, "1x", "", Unreadable, F1, Text_Selection{1, 2}, "the letter is selected"),
      refuses(C::nominal_size, "", "", Unreadable, F1, Text_Selection{0, 1}, "an empty field"),

      // FOERDERHOEHE
      shows(C::delivery_head, "1,0", "1000", Head + "10,2", "1 bar of water"),
      shows(C::delivery_head, " 1,0", "1000", Head + "10,2", "a blank before the entry"),
      shows(C::delivery_head, "0,1", "1000", Head + " 1,0", "at least four wide: a blank before 1,0"),
      shows(C::delivery_head, "150", "1000", Head + "1529,1", "four integer digits"),
      shows(C::delivery_head, "-1,0", "1000", Head + "-10,2", "negative inputs are computed as they are"),
      shows(C::delivery_head, "1,00000000x", "1000,0x", Head + "10,2", "nine and six characters are taken"),
      silent(C::delivery_head, "1,0", "0", "a density of zero: no result, no message"),
      silent(C::delivery_head, "1,0", "-0", "minus zero is zero"),
      refuses(C::delivery_head, "abc", "def", Unreadable, F1, Text_Selection{0, 1},
              "both unreadable: one message, for field 101"),
      refuses(C::delivery_head, "1,0", "99x", Unreadable, F2, Text_Selection{2, 3}, "field 102 after 101 was read"),
      refuses(C::delivery_head, "abc", "0", Unreadable, F1, Text_Selection{0, 1},
              "field 101 unreadable before the zero guard"),
      refuses(C::delivery_head, "9e307", "1e-300", Out_Of_Range, 0, std::nullopt, "a head beyond the range of Real"),

      // W_IN_V
      shows(C::velocity_to_flow, "1,0", "100", Flow + "28,27", "1 m/s in DN 100"),
      shows(C::velocity_to_flow, "2,0", "1000", Flow + "5654,87", "2 m/s in 1000 mm"),
      shows(C::velocity_to_flow, "1,0", "0", Flow + "0,00", "no zero guard: a diameter of 0 gives 0,00"),
      shows(C::velocity_to_flow, "1,0", "100000", Flow + "282743,34", "five characters of the diameter: 10000"),
      refuses(C::velocity_to_flow, "0", "1e200", Out_Of_Range, 0, std::nullopt,
              "d · d overflows before the zero velocity: never nan"),
      refuses(C::velocity_to_flow, "x", "x", Unreadable, F1, Text_Selection{0, 1}, "both unreadable"),

      // V_IN_W
      shows(C::flow_to_velocity, "10", "50", Velocity + "1,41", "10 m^3/h in 50 mm"),
      shows(C::flow_to_velocity, "-10", "50", Velocity + "-1,41", "a negative flow"),
      silent(C::flow_to_velocity, "10", "0", "a diameter of 0: nothing, no message"),
      silent(C::flow_to_velocity, "10", "0,000", "0,000 is zero too"),
      refuses(C::flow_to_velocity, "9e307", "50", Out_Of_Range, 0, std::nullopt, "flow · 10000 overflows"),
      refuses(C::flow_to_velocity, "1e200", "1e-99", Out_Of_Range, 0, std::nullopt, "a tiny diameter"),
      refuses(C::flow_to_velocity, "10", "5O", Unreadable, F2, Text_Selection{1, 2}, "a letter O for a zero"),

      // VISKO
      shows(C::kinematic_to_dynamic, "1,0", "999,8", Dynamic + " 1000",
            "999,8 has three integer digits: five wide, one blank"),
      shows(C::kinematic_to_dynamic, "100", "900", Dynamic + "  90000", "two blanks before 90000"),
      shows(C::kinematic_to_dynamic, "-1,0", "999,8", Dynamic + "-1000", "the sign takes the blank"),
      shows(C::kinematic_to_dynamic, "99999", "999999", Dynamic + "  99998900001", "eleven digits, thirteen wide"),
      shows(C::kinematic_to_dynamic, "1e20", "1e20", Dynamic + "1" + std::string(40, '0'),
            "a long finite result is shown in full"),
      refuses(C::kinematic_to_dynamic, "1e200", "1e200", Out_Of_Range, 0, std::nullopt, "the product overflows"),
      refuses(C::kinematic_to_dynamic, "1,0", "", Unreadable, F2, Text_Selection{0, 1}, "an empty density"),
  };
  for (const Case& c : cases) {
    // The checks are shared by all rows, so the trace names the dialog, both entries and the
    // reason of the row that failed.
    SCOPED_TRACE(std::string(calculator_definition(c.calculator).template_name) + " '" + c.input_1 + "' '" + c.input_2 +
                 "': " + c.why);
    // The texts go in raw: cutting them to the field's length, reading them and checking limits
    // all happen inside calculate.
    const Calculator_Outcome o = calculate(c.calculator, c.input_1, c.input_2);
    EXPECT_EQ(o.result, c.result);
    // An assertion rather than an expectation, because the lines below dereference both optionals.
    // A mismatch here ends the test, and the rows after it are not tried.
    ASSERT_EQ(o.message.has_value(), c.message.has_value());
    if (o.message) {
      EXPECT_EQ(o.message->kind, Message_Kind::input_problem) << "\"Achtung!\" with the exclamation icon";
      EXPECT_EQ(o.message->text, *c.message);
    }
    // Checked for results and silent rows too, where it must be 0: an outcome without a message
    // moves no focus.
    EXPECT_EQ(o.field, c.field);
    // Must agree before the two selections are opened below.
    ASSERT_EQ(o.selection.has_value(), c.selection.has_value());
    if (o.selection) {
      EXPECT_EQ(o.selection->start, c.selection->start);
      EXPECT_EQ(o.selection->end, c.selection->end);
    }
  }
}

// Each field is cut to its own number of characters: the last character
// taken is a digit that changes the result (one fewer would read another
// number), the one after it a letter (one more would be unreadable).
TEST(Calculators, EachFieldTakesExactlyItsNumberOfCharacters) {
  // In the first row five characters of "00010x" give 10; four would give 1, and six would take in
  // the x and be refused. In the same way nine characters of "000000002x" give a pressure loss of
  // 2 and a head of 20,4, and six of "000002x" a density of 2 and a head of 5096,8.
  const Case cases[] = {
      shows(C::nominal_size, "00010x", "", sizes_text("00010", "  50", "1,41", "  80", "0,55"), "NENNWEITE: 5"),
      shows(C::delivery_head, "000000002x", "1000", Head + "20,4", "FOERDERHOEHE pressure loss: 9"),
      shows(C::delivery_head, "1,0", "000002x", Head + "5096,8", "FOERDERHOEHE density: 6"),
      shows(C::velocity_to_flow, "000000002x", "100", Flow + "56,55", "W_IN_V velocity: 9"),
      shows(C::velocity_to_flow, "1,0", "00100x", Flow + "28,27", "W_IN_V diameter: 5"),
      shows(C::flow_to_velocity, "00010x", "50", Velocity + "1,41", "V_IN_W volume flow: 5"),
      shows(C::flow_to_velocity, "10", "00050x", Velocity + "1,41", "V_IN_W diameter: 5"),
      shows(C::kinematic_to_dynamic, "00002x", "999,8", Dynamic + "  2000", "VISKO viscosity: 5"),
      shows(C::kinematic_to_dynamic, "1,0", "0999,8x", Dynamic + " 1000", "VISKO density: 6"),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + " characters");
    const Calculator_Outcome o = calculate(c.calculator, c.input_1, c.input_2);
    // The text after << is evaluated only when the expectation fails. The message is present then,
    // so dereferencing it is valid.
    EXPECT_FALSE(o.message.has_value()) << o.message->text;
    EXPECT_EQ(o.result, c.result);
  }
}

// Large results show fifteen digits, so the last ones tell the order of
// evaluation and π in full double precision from the program's rounded Pi
// (and from the textbook order, which differs there by a unit).
TEST(Calculators, LargeResultsShowTheOrderOfEvaluationAndFullPi) {
  // Entries are as long as their fields take, to fill all fifteen digits. In the first row
  // 999999999 has nine characters and 99999 five; the factor 0.0036 joins 3600 seconds per hour
  // with 1e6 mm^2 per m^2. The result has seventeen integer digits, so the last two are zeros and
  // the difference between the formulas shows just before them.
  const Case cases[] = {
      shows(C::velocity_to_flow, "999999999", "99999", Flow + "28273768370184200,00",
            "π · d · d · w · 0.0036 / 4 with full π; 3.1415926536 gives ...276000,00"),
      shows(C::velocity_to_flow, "65000", "99999", Flow + "1837794945899,76",
            "w · π · d · d / 4 / 1e6 · 3600 gives ...899,77"),
      shows(C::flow_to_velocity, "99999", "0,001", Velocity + "35367411453881,00",
            "V · 10000 / 36 · 4 / π / d / d with full π; 3.1415926536 gives ...453766,10"),
      shows(C::flow_to_velocity, "339", "0,001", Velocity + "119896723795,90",
            "V / 3600 / (π · d · d / 4 / 1e6) gives ...795,89"),
      shows(C::delivery_head, "580000", "0,0001", Head + "59123343527013,3",
            "Δp / ρ / 9.81 · 100000; Δp · 1e5 / (ρ · 9.81) gives ...013,2"),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A refused calculation fails here too, since an empty result differs from the expected text.
    EXPECT_EQ(calculate(c.calculator, c.input_1, c.input_2).result, c.result);
  }
}

TEST(Nominal_Size_Table, EachLimitTakesItsOwnRowAndAnythingAboveTheNext) {
  // Pins the number of rows, because the loop below would pass just as well on a table that had
  // lost some.
  ASSERT_EQ(Nominal_Size_Table.size(), 19u);
  for (std::size_t i = 0; i < Nominal_Size_Table.size(); ++i) {
    const Nominal_Size_Row& row = Nominal_Size_Table[i];
    SCOPED_TRACE("DN " + std::to_string(static_cast<int>(row.nominal_size)));
    // Limits are inclusive: a flow equal to the limit still gets the row's own size, in the low
    // and the high viscosity column alike.
    EXPECT_EQ(nominal_size(row.low_limit, Viscosity_Class::low), row.nominal_size);
    EXPECT_EQ(nominal_size(row.high_limit, Viscosity_Class::high), row.nominal_size);
    // The size expected just above a limit is that of the following row. After the last row there
    // is none, and nominal_size must return an empty optional.
    const std::optional<Real> next =
        i + 1 < Nominal_Size_Table.size() ? std::optional<Real>(Nominal_Size_Table[i + 1].nominal_size) : std::nullopt;
    // A millionth more is enough to leave the row and too little to skip the next one. If two
    // neighbouring rows had equal limits, this would fail.
    EXPECT_EQ(nominal_size(row.low_limit * 1.000001, Viscosity_Class::low), next);
    EXPECT_EQ(nominal_size(row.high_limit * 1.000001, Viscosity_Class::high), next);
  }
  // 5000 is the largest flow the dialog accepts, so both columns must reach at least that far.
  EXPECT_EQ(nominal_size(5000, Viscosity_Class::low), 600) << "every admissible flow finds a row";
  EXPECT_EQ(nominal_size(5000, Viscosity_Class::high), 1000);
}

// The screen takes the read's records as its session: the menu's friction
// law must come back unchanged.
TEST(Calculators, TheQuietReadGivesTheFrictionLawBack) {
  // The windows' texts stay empty here; the test sets just the selection and the law, and reads
  // the law back from the returned records rather than from the inputs.
  Run_Inputs in;
  in.selection = {1, 1};
  in.friction = Friction_Law::colebrook_white;
  EXPECT_EQ(read_for_calculator(Calculator::nominal_size, in).records.friction, Friction_Law::colebrook_white);
}

TEST(Calculators, CommandLineNamesAndTemplates) {
  struct Name_Case {
    const char* name;
    Calculator calculator;
    const char* template_name;
    int inputs;
  };
  const Name_Case cases[] = {
      {"nennweite", C::nominal_size, "NENNWEITE", 1}, {"foerderhoehe", C::delivery_head, "FOERDERHOEHE", 2},
      {"w-in-v", C::velocity_to_flow, "W_IN_V", 2},   {"v-in-w", C::flow_to_velocity, "V_IN_W", 2},
      {"visko", C::kinematic_to_dynamic, "VISKO", 2},
  };
  // The names are those of the command line, the templates those of the dialogs. Both must lead to
  // the same calculator, and the input count tells whether the second entry exists.
  for (const Name_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Calculator_Definition* d = find_calculator(c.name);
    // Stops the test before a null definition is dereferenced below.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->calculator, c.calculator);
    EXPECT_EQ(d->template_name, c.template_name);
    EXPECT_EQ(d->input_count, c.inputs);
  }
  // The lookup is case-sensitive and does not accept the template's name in place of the
  // command-line name. An empty name finds nothing.
  EXPECT_EQ(find_calculator("NENNWEITE"), nullptr);
  EXPECT_EQ(find_calculator(""), nullptr);
}

// ---- The quiet read before the dialog ---------------------------------------

struct Starting_Texts : ::testing::Test {
  // Declared before the host, which is built from a reference to it; members are initialised in
  // the order of declaration.
  Session session;
  Script_Host host{session};
};

TEST_F(Starting_Texts, EachDialogStartsFromTheWindowsItReads) {
  struct Start_Case {
    Calculator calculator;
    const char* first;
    const char* second;
  };
  // What the windows hold: volume flow 12,5, density 998,2, element field 1 80.
  const Start_Case cases[] = {
      {C::nominal_size, "12,5", ""},
      {C::delivery_head, "1,0", "998,2"},
      {C::velocity_to_flow, "1,0", "80"},
      {C::flow_to_velocity, "12,5", "80"},
      {C::kinematic_to_dynamic, "1,0", "998,2"},
  };
  for (const Start_Case& c : cases) {
    SCOPED_TRACE(calculator_definition(c.calculator).template_name);
    // A fresh session and host for each calculator, so that quiet_read can only have been set by
    // this read and not by one before it.
    Session s;
    Script_Host h(s);
    h.medium_texts[Medium_Field::volume_flow] = "12,5";
    h.medium_texts[Medium_Field::density] = "998,2";
    h.element_texts[1] = "80";
    const auto texts = read_starting_texts(c.calculator, s, h);
    EXPECT_EQ(texts[0], c.first);
    EXPECT_EQ(texts[1], c.second);
    EXPECT_TRUE(s.state.quiet_read);
  }
}

// V_IN_W takes its flow from the medium window and its diameter from the element window, so one
// call covers both the cut and the unreadable text.
TEST_F(Starting_Texts, TheReadIsCutAndQuiet) {
  host.medium_texts[Medium_Field::volume_flow] = "12,345";  // five characters are taken
  host.element_texts[1] = "abc";
  const auto texts = read_starting_texts(C::flow_to_velocity, session, host);
  EXPECT_EQ(texts[0], "12,34");
  EXPECT_EQ(texts[1], "abc") << "an unreadable field is taken as it stands";
  EXPECT_TRUE(host.messages.empty()) << "no message in a quiet read";
  EXPECT_TRUE(host.focus_changes.empty());
  // The two flags part here: the unreadable "abc" clears parse_ok, while inputs_ok stays set
  // because the quiet read does not reject the inputs.
  EXPECT_FALSE(session.state.parse_ok) << "stays cleared until the next run";
  EXPECT_TRUE(session.state.inputs_ok);
}

TEST_F(Starting_Texts, TheSurfaceQuestionIsStillAsked) {
  // Element 4.1 asks whether the pipe's surface is smooth. Quietness silences complaints about
  // entries but not this question.
  select_element(session, {4, 1});
  read_starting_texts(C::velocity_to_flow, session, host);
  // Exactly one message must be there before the first is opened below.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].kind, Message_Kind::question);
  EXPECT_EQ(host.messages[0].text, Surface_Question_Text);

  // A second host on the same session starts with an empty list, so the element is still selected
  // but the question counted above is not seen again.
  Script_Host medium_only(session);
  read_starting_texts(C::kinematic_to_dynamic, session, medium_only);
  EXPECT_TRUE(medium_only.messages.empty()) << "VISKO does not read the element window";
}

TEST_F(Starting_Texts, AfterAGoodRunABranchPieceShowsItsPrompt) {
  select_element(session, {5, 5});
  // Written straight into the session in place of a run, since this test performs none; the branch
  // piece then goes as far as its prompt.
  session.inputs.field(1).value = 100;  // as the last run read it
  read_starting_texts(C::delivery_head, session, host);
  EXPECT_EQ(host.prompts, std::vector<std::string>{"branch_flow"});

  // The new host records its own prompts, apart from the one listed above, while session and
  // selection stay as they were.
  Script_Host element_only(session);
  read_starting_texts(C::velocity_to_flow, session, element_only);
  EXPECT_TRUE(element_only.prompts.empty()) << "W_IN_V does not read the medium window";
}

}  // namespace
