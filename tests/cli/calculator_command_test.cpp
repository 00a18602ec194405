// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculators/calculators.h"
#include "support/calc_run.h"

namespace {

// Runs the --calculator option and checks exit status, standard output and standard error against
// what the dialog would show. Arguments are built as a list and handed to calc; the expected
// outcome comes either from calling calculate directly and formatting its answer, or from texts
// written out in full. Comparing with calculate shows that the command adds nothing of its own,
// while the literal texts also catch an error both sides would share. Status 0 stands for a
// result, 1 for a refused calculation and 2 for wrong usage.
std::vector<std::string> with_inputs(const std::string& name, const std::vector<std::string>& inputs) {
  std::vector<std::string> args{"--calculator", name};
  for (const std::string& input : inputs) {
    args.push_back("--input");
    args.push_back(input);
  }
  return args;
}

// What the dialog shows for these inputs, as the command line prints it.
Calc_Outcome dialog_would_show(const Calculator_Definition& d, const std::vector<std::string>& inputs) {
  const Calculator_Outcome o = calculate(d.calculator, inputs.at(0), inputs.size() > 1 ? inputs[1] : "");
  // Adds a line end only where the result has none, so NENNWEITE's text, which ends in CR LF,
  // stays as it is and the one-line results gain a single LF.
  if (o.result) return {0, *o.result + (o.result->ends_with('\n') ? "" : "\n"), ""};
  if (o.message) {
    std::string text = o.message->text;
    // Message texts break their lines with a bare CR, which on a terminal would go back and
    // overwrite the line; each becomes LF. Results are left alone, so their CR LF pairs survive.
    for (char& c : text)
      if (c == '\r') c = '\n';
    return {1, "", "Achtung!: " + text + "\n"};
  }
  return {1, "", ""};
}

TEST(Calculator_Command, PrintsWhatTheDialogShows) {
  struct Case {
    const char* name;
    std::vector<std::string> inputs;
    const char* why;
  };
  // The rows pair values on both sides of a limit, such as 5000 and 5001, with unreadable, zero
  // and overflowing input, so that results, messages and silent refusals all occur.
  const Case cases[] = {
      {"nennweite", {"10"}, "DN 50 and DN 80"},
      {"nennweite", {"0,08"}, "on the limit of DN 10"},
      {"nennweite", {"0,081"}, "just above it"},
      {"nennweite", {"0"}, "zero"},
      {"nennweite", {"-10"}, "the sign in the first line"},
      {"nennweite", {"5000"}, "the largest flow"},
      {"nennweite", {"5001"}, "its message"},
      {"nennweite", {"1x"}, "unreadable"},
      {"foerderhoehe", {"1,0", "1000"}, "10,2"},
      {"foerderhoehe", {"0,1", "1000"}, "a blank and 1,0"},
      {"foerderhoehe", {"150", "1000"}, "1529,1"},
      {"foerderhoehe", {"1,0", "0"}, "the silent zero guard"},
      {"foerderhoehe", {"abc", "def"}, "both unreadable: field 101"},
      {"foerderhoehe", {"9e307", "1e-300"}, "beyond Real"},
      {"w-in-v", {"1,0", "100"}, "28,27"},
      {"w-in-v", {"2,0", "1000"}, "5654,87"},
      {"v-in-w", {"10", "50"}, "1,41"},
      {"v-in-w", {"10", "0"}, "silent"},
      {"visko", {"1,0", "999,8"}, "a blank and 1000"},
      {"visko", {"100", "900"}, "two blanks and 90000"},
      {"visko", {"x", "y"}, "letters in both"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.why);
    const Calc_Outcome o = calc(with_inputs(c.name, c.inputs));
    // The lookup is dereferenced directly, so every name in the table has to be one
    // find_calculator knows.
    const Calc_Outcome expected = dialog_would_show(*find_calculator(c.name), c.inputs);
    EXPECT_EQ(o.status, expected.status);
    EXPECT_EQ(o.out, expected.out);
    EXPECT_EQ(o.err, expected.err);
  }
}

// Literal texts, independent of calculate. 10 m^3/h through DN 50 is 10 / 3600 / (pi / 4 * 0,05^2)
// = 1,41 m/s, and through DN 80 it is 0,55 m/s.
TEST(Calculator_Command, TheTextIsPrintedAsItStands) {
  const Calc_Outcome sizes = calc(with_inputs("nennweite", {"10"}));
  EXPECT_EQ(sizes.out,
            "Wirtschaftliche Rohrnennweite für eine Fördermenge von 10 m^3/h: \r\n\r\n"
            "Niedrige Viskosität (ca. 10^-6 m^2/s)\r\nDN  50  ==> Geschwindigkeit 1,41m/s\r\n\r\n"
            "Hohe Viskosität (ca. 100*10^-6 m^2/s)\r\nDN  80  ==> Geschwindigkeit 0,55m/s\r\n")
      << "CR LF kept, nothing added after the last line";
  // 1,0 * 999,8 = 999,8 is shown rounded as 1000, and this result has no line end of its own, so
  // the command adds the LF.
  EXPECT_EQ(calc(with_inputs("visko", {"1,0", "999,8"})).out, "Dynamische Viskosität in 10^-6 kg/m s:   1000\n");
  const Calc_Outcome refused = calc(with_inputs("nennweite", {"5001"}));
  EXPECT_EQ(refused.err, "Achtung!: Der Volumenstrom darf maximal 5000 m^3/h betragen!\nBitte berichtigen!\n");
}

// Leaves out some or all --input values, which are then taken from the window options or, without
// those, from their starting texts. For example, W-IN-V alone takes 1,0 m/s and 100 mm: pi / 4 *
// 0,1^2 * 3600 = 28,27 m^3/h. With --field 50 the area is a quarter, hence 7,07.
TEST(Calculator_Command, MissingInputsTakeTheStartingTextsOfTheWindowOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
    const char* why;
  };
  // Given inputs fill the fields from the first on: in the row with --input 40 that value is the
  // flow, and only the diameter comes from --field 50, which gives 5,66 m/s.
  const Case cases[] = {
      {{"--calculator", "foerderhoehe"}, "Förderhöhe in Meter:  10,2\n", "1,0 bar and the density 999,8"},
      {{"--calculator", "foerderhoehe", "--density", "500"}, "Förderhöhe in Meter:  20,4\n", "--density"},
      {{"--calculator", "w-in-v"}, "Volumenstrom in m^3/h:  28,27\n", "1,0 m/s and field 1 of 1.1: 100 mm"},
      {{"--calculator", "w-in-v", "--field", "50"}, "Volumenstrom in m^3/h:  7,07\n", "--field"},
      {{"--calculator", "v-in-w", "--flow", "10", "--field", "50"},
       "Strömungsgeschwindigkeit in m/s:  1,41\n",
       "--flow and --field"},
      {{"--calculator", "v-in-w", "--input", "40", "--element", "2.1", "--field", "50"},
       "Strömungsgeschwindigkeit in m/s:  5,66\n",
       "field 1 of another kind, the first input given"},
      {{"--calculator", "visko", "--density", "900"},
       "Dynamische Viskosität in 10^-6 kg/m s:    900\n",
       "1,0 and --density"},
      {{"--calculator", "nennweite", "--flow", "10"},
       "Wirtschaftliche Rohrnennweite für eine Fördermenge von 10 m^3/h: \r\n\r\n"
       "Niedrige Viskosität (ca. 10^-6 m^2/s)\r\nDN  50  ==> Geschwindigkeit 1,41m/s\r\n\r\n"
       "Hohe Viskosität (ca. 100*10^-6 m^2/s)\r\nDN  80  ==> Geschwindigkeit 0,55m/s\r\n",
       "--flow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Calc_Outcome o = calc(c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
  }
}

// Filling in missing inputs means reading the windows, and element 4.1 then raises its surface
// question. The question goes to standard error although --choice answers it, and the status stays
// 0, so text on standard error alone is no sign of failure.
TEST(Calculator_Command, TheSurfaceQuestionOfTheQuietReadIsShownAndAnsweredByChoice) {
  const Calc_Outcome o = calc({"--calculator", "w-in-v", "--element", "4.1", "--choice", "2"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "Achtung: Ist die Oberfläche der Rohrleitung glatt?\n");
  // The element is still 4.1, yet no question appears, because two inputs leave nothing to take
  // from the windows.
  const Calc_Outcome given = calc({"--calculator", "w-in-v", "--element", "4.1", "--input", "1", "--input", "50"});
  EXPECT_EQ(given.err, "") << "with both inputs given the windows are not read";
}

// With --json everything goes to standard output, and all four keys are present in each outcome,
// null where they do not apply. The result carries no added line end, and the message keeps its CR
// as an escape instead of turning it into LF. Field 102 is the second input, as 101 is the first.
TEST(Calculator_Command, JsonGivesResultOrMessageWithFieldAndSelection) {
  const Calc_Outcome result = calc({"--calculator", "v-in-w", "--input", "10", "--input", "50", "--json"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "{\n  \"result\": \"Strömungsgeschwindigkeit in m/s:  1,41\",\n  \"message\": null,\n"
            "  \"field\": null,\n  \"selection\": null\n}\n");

  const Calc_Outcome message = calc({"--calculator", "v-in-w", "--input", "10", "--input", "5x", "--json"});
  EXPECT_EQ(message.status, 1);
  EXPECT_EQ(message.err, "") << "the message is in the JSON only";
  EXPECT_EQ(message.out,
            "{\n  \"result\": null,\n  \"message\": {\"caption\": \"Achtung!\", \"text\": \"Falsche oder keine "
            "Eingabe im Eingabefeld!\\rBitte berichtigen!\"},\n  \"field\": 102,\n  \"selection\": [1, 2]\n}\n");

  // The silent refusal has null throughout, so a caller can tell it from a result only by the null
  // result or by status 1.
  const Calc_Outcome silent = calc({"--calculator", "v-in-w", "--input", "10", "--input", "0", "--json"});
  EXPECT_EQ(silent.status, 1);
  EXPECT_EQ(silent.out, "{\n  \"result\": null,\n  \"message\": null,\n  \"field\": null,\n  \"selection\": null\n}\n");
}

// Wrong usage gives 2 with the usage text on standard error, apart from the 1 of a refused
// calculation. The check looks for the usage line only, so it does not tell the reasons apart.
TEST(Calculator_Command, UsageErrorsExitWith2) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  const Case cases[] = {
      {{"--calculator", "nennweit"}, "no such calculator"},
      {{"--calculator", "NENNWEITE"}, "names are lower case"},
      {{"--calculator"}, "without its name"},
      {{"--calculator", "nennweite", "--input", "1", "--input", "2"}, "NENNWEITE has one field"},
      {{"--calculator", "visko", "--input", "1", "--input", "2", "--input", "3"}, "the others have two"},
      {{"--input", "10"}, "an input without a calculator"},
      {{"--calculator", "v-in-w", "--flow", "123456"}, "the window options keep their limits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Calc_Outcome o = calc(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("Aufruf: zavrolin-calc"), std::string::npos);
  }
}

TEST(Calculator_Command, LongInputsAreCutAsTheDialogCutsThem) {
  // Cutting off trailing zeros leaves the values at 10 and 50, so the answer is the 1,41 of the
  // uncut inputs.
  const Calc_Outcome o = calc(with_inputs("v-in-w", {"10,0000", "50,0000"}));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "Strömungsgeschwindigkeit in m/s:  1,41\n");
  // NENNWEITE repeats its input in the text, which makes the cut visible: the six characters of
  // 10,001 come back as the five of 10,00.
  const Calc_Outcome sizes = calc(with_inputs("nennweite", {"10,001"}));
  EXPECT_NE(sizes.out.find("Fördermenge von 10,00 m^3/h"), std::string::npos);
}

}  // namespace
