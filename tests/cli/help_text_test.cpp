// SPDX-License-Identifier: MIT
#include "cli/help_text.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "element/catalogue.h"
#include "support/calc_run.h"

namespace {

// Checks the text that the calculator prints for --help, together with its --version line and
// calc_usage_text. The help text is fetched by one run of calc and kept in a function-local
// static, so the tests share the same string. entry_of cuts a single element out of it. The
// expectations come partly from the catalogue's own groups, kinds and fields, and partly from
// literal German text written out in tables.
const std::string& help() {
  static const std::string text = calc({"--help"}).out;
  return text;
}

// The entry of `code` in the element list: its line and the indented lines
// that follow it.
std::string entry_of(const std::string& code) {
  const std::string& text = help();
  // The newline and two blanks anchor the code at the start of a list line, and the blank after it
  // ends the code. So "1.1" matches neither "11.1" nor "1.10".
  std::size_t start = text.find("\n  " + code + " ");
  // A code that is not listed gives an empty string, which the callers see as a failed
  // expectation.
  if (start == std::string::npos) return {};
  ++start;
  // end is the position just after the newline. It then moves on a line at a time while the next
  // line begins with seven blanks. At the very end of the text compare sees an empty rest, which
  // differs from the blanks, so the loop stops.
  std::size_t end = text.find('\n', start) + 1;
  while (text.compare(end, 7, "       ") == 0) end = text.find('\n', end) + 1;
  return text.substr(start, end - start);
}

TEST(Calc_Help, VersionIsTheProjectVersionOnStandardOutput) {
  const Calc_Outcome o = calc({"--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "zavrolin " ZAVROLIN_PROJECT_VERSION "\n");
  EXPECT_EQ(o.err, "");
  // Anywhere among other options, and before a calculation would run.
  EXPECT_EQ(calc({"--element", "4.4", "--version"}).out, o.out);
}

TEST(Calc_Help, ListsEveryElementWithItsFieldsInFieldOrder) {
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      const std::string code = std::to_string(g) + "." + std::to_string(k);
      SCOPED_TRACE(code);
      const std::string entry = entry_of(code);
      ASSERT_FALSE(entry.empty());
      // Entries of the height group carry the group name alone, since that group has no kind name
      // to show. The newline in the search below demands that the name ends its line.
      const std::string name = g == Height_Group ? std::string(group_name(g)) : element_title(g, k);
      EXPECT_NE(entry.find(name + "\n"), std::string::npos) << entry;
      // Each search starts where the previous field was found, so a field listed ahead of its
      // predecessor is not found and the test fails.
      std::size_t at = 0;
      for (const Field_Definition& field : field_definitions(g, k)) {
        // "&1. Rohrdurchmesser D in mm:" is listed as "Rohrdurchmesser D in mm (100)".
        std::string label(field.label.substr(4));
        // Cutting four characters removes a one-digit number with its "&", dot and blank; this
        // removes the closing colon.
        label.pop_back();
        const std::size_t found = entry.find(label + " (" + std::string(field.default_text) + ")", at);
        ASSERT_NE(found, std::string::npos) << label << " after offset " << at << " in\n" << entry;
        at = found;
      }
    }
  }
}

TEST(Calc_Help, EntriesReadAsTheCatalogueSays) {
  struct Case {
    const char* code;
    const char* entry;
    const char* why;
  };
  // The entries are compared whole, so blanks, line breaks and the final newline count. A
  // three-character code is followed by two blanks and "10.1" by one, which starts both names in
  // the same column.
  const Case cases[] = {
      {"1.1", "  1.1  Gerade Rohre - kreisförmig\n       Rohrdurchmesser D in mm (100); Rohrlänge L in Meter (1,0)\n",
       "the start element"},
      {"4.4",
       "  4.4  Rohrumlenkungen - Rechteckkrümmer\n"
       "       Rohrbreite B in mm (50); Rohrhöhe H in mm (20); Radius R in mm (100);\n"
       "       Winkel w in Grad (90)\n"
       "       --choice 1 = glatt, 2 = rauh (Die Rohroberfläche ist)\n",
       "four fields wrap; the surface question is answered by --choice"},
      {"5.5",
       "  5.5  Rohrverzweigungen - Abzweigstück Stromtrennung\n"
       "       Rohrdurchmesser D in mm (100)\n"
       "       --choice 1 = 45 Grad, 2 = 90 Grad (Winkel w)\n",
       "a choice title with a blank before its colon"},
      {"10.1", "  10.1 Höhenunterschied\n       Höhendifferenz H in Meter (10)\n", "no kind name, a four-wide code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(entry_of(c.code), c.entry);
  }
}

TEST(Calc_Help, NamesTheUnitAndDefaultOfEveryOption) {
  struct Case {
    const char* option;
    const char* says;
  };
  const Case cases[] = {
      {"--element G.K", "(1.1)"},
      {"--field TEXT", "höchstens 5 Zeichen"},
      {"--choice 1|2", "(1)"},
      {"--medium NAME",
       "nur für den Bericht (Wasser),\n                      höchstens 21 Zeichen; seine Stoffwerte "
       "geben\n                      --density und --viscosity"},
      {"--flow TEXT", "Volumenstrom in m^3/h (1,0)"},
      {"--density TEXT", "Dichte in kg/m^3 (999,8)"},
      {"--viscosity TEXT", "dynamische Viskosität in 10^-6 kg/(m s) (1000)"},
      {"--roughness TEXT", "Rohrrauhigkeit in mm"},
      {"--branch-flow TEXT", "Volumenstrom im Abzweig in m^3/h"},
      {"--friction GESETZ", "colebrook: die Gleichung von Colebrook-White"},
      {"--curve", "Q;H_Anlage;H_Pumpe (m^3/h, m)"},
      {"--flows QMAX:N",
       "von 0 bis QMAX in\n                      m^3/h (gespeichert im Fall, sonst 1,5 * Q_design:41)"},
      {"--pump-point Q:H", "Pumpenkennlinie in m^3/h und\n                      m, etwa 12,5:30"},
      {"--json", "JSON"},
      {"--help", "Hilfe"},
      {"--version", "Version"},
  };
  const std::string& text = help();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::size_t at = text.find("\n  " + std::string(c.option) + " ");
    ASSERT_NE(at, std::string::npos);
    // Exactly two blanks before the dashes mark a new option. The deeply indented "--density"
    // inside the --medium entry is therefore not taken for one.
    const std::size_t next_option = text.find("\n  --", at + 1);
    // The words must stand before the next option begins. After the last option next_option is
    // npos, the largest value, so any hit passes, while a missing text gives npos and fails.
    EXPECT_LT(text.find(c.says, at), next_option);
  }
}

TEST(Calc_Help, LinesFitEightyColumns) {
  for (const std::string& text : {help(), calc_usage_text()}) {
    std::istringstream lines(text);
    // The limit of 79 leaves the last of the eighty columns free.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(text_length(line), 79u) << line;
  }
}

TEST(Calc_Help, SpellsAsTheProgramsMessagesDo) {
  // The messages and the manual page write "läßt" and "muß".
  for (const char* new_spelling : {"lässt", "muss "})
    EXPECT_EQ(help().find(new_spelling), std::string::npos) << new_spelling;
}

}  // namespace
