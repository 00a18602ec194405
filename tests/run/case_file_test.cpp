// SPDX-License-Identifier: MIT
#include "run/case_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "core/text.h"
#include "element/catalogue.h"
#include "model/session.h"
#include "run/calculation.h"
#include "run/pipe_run_total.h"
#include "run/result_schema.h"
#include "run/system_curve.h"
#include "support/case_fixture.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::ordered_json;

// A failed reading is recorded as a test failure together with its problem text, but the test goes
// on: the caller gets a default case instead, so the empty optional is not dereferenced here.
// Tests that are about the refusal itself call read_case_text directly and look at its problem.
Calculation_Case read_back(const std::string& text) {
  const Case_Reading reading = read_case_text(text);
  EXPECT_TRUE(reading.value) << reading.problem;
  return reading.value.value_or(Calculation_Case{});
}

// Compares the stored bytes, since == is too weak for a round trip: -0.0 == 0.0 is true although
// the sign bit differs, and here the two count as different. It needs both sides to be the same
// type, which the two Real parameters ensure.
bool same_bits(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The kept result's display texts made again from its numbers, as a run
// shows them.
void derive_texts(Kept_Result& k) {
  // Only the members of kind text are set; the numbers stay as the caller left them, and
  // derived_text reads them from the same k. A test that changes a number needs this before
  // saving, because read_case_text refuses a result whose display text is not the one its number
  // gives.
  for (const Result_Member& m : Result_Members)
    if (member_kind(m) == Member_Kind::text) set_member_value(m, k.result, k.zeta, derived_text(m, k));
}

// Pins the written form byte for byte: the order of the members, two spaces per level, an empty
// list as [] on one line and a line end after the closing brace. Group 1, kind 1 and first_option
// true are not set here, so they are the defaults of a new case. Any change of layout in the
// writer shows up here first.
TEST(Case_File, AnEmptyCaseIsWrittenInItsDocumentedShape) {
  Calculation_Case c;
  c.field_texts = {"100", "10"};
  c.medium_texts = {"Wasser", "1,0", "999,8", "1000"};
  EXPECT_EQ(case_text(c),
            "{\n"
            "  \"format\": \"zavrolin-case\",\n"
            "  \"version\": 1,\n"
            "  \"element\": {\n"
            "    \"group\": 1,\n"
            "    \"kind\": 1,\n"
            "    \"first_option\": true,\n"
            "    \"fields\": [\n"
            "      \"100\",\n"
            "      \"10\"\n"
            "    ]\n"
            "  },\n"
            "  \"medium\": {\n"
            "    \"name\": \"Wasser\",\n"
            "    \"volume_flow\": \"1,0\",\n"
            "    \"density\": \"999,8\",\n"
            "    \"viscosity\": \"1000\"\n"
            "  },\n"
            "  \"output_windows\": []\n"
            "}\n");
}

// A case with Colebrook-White names it; without the member, as in every
// file written before it, a case keeps the program's own law.
TEST(Case_File, TheFrictionLawIsNamedOnlyWhenItIsColebrookWhite) {
  Calculation_Case c;
  c.field_texts = {"100", "10"};
  c.medium_texts = {"Wasser", "1,0", "999,8", "1000"};
  const std::string program = case_text(c);
  // The absence is checked in the written text and not only through the reader, because a file
  // that named the program's own law would read back to the same value. The next check then covers
  // the other half: a missing member means Friction_Law::program.
  EXPECT_EQ(program.find("friction_law"), std::string::npos);
  EXPECT_EQ(read_back(program).friction, Friction_Law::program);

  c.friction = Friction_Law::colebrook_white;
  const std::string colebrook = case_text(c);
  // The searched piece starts with the end of the medium and runs into output_windows, so it fixes
  // the place of the member between those two as well as its value.
  EXPECT_NE(colebrook.find("  },\n  \"friction_law\": \"colebrook_white\",\n  \"output_windows\""), std::string::npos)
      << colebrook;
  const Calculation_Case back = read_back(colebrook);
  EXPECT_EQ(back.friction, Friction_Law::colebrook_white);
  EXPECT_EQ(case_text(back), colebrook);
}

TEST(Case_File, FiveWindowsReadBackAsTheyWereAndWriteTheSameBytes) {
  const Calculation_Case c = five_window_case();
  const std::string text = case_text(c);
  const Calculation_Case back = read_back(text);
  // Writing the case again and comparing bytes covers every member the writer puts out, but it
  // would miss a member that the writer leaves out. The comparisons that follow look at the case
  // in memory for that reason.
  EXPECT_EQ(case_text(back), text);

  EXPECT_EQ(back.selection, c.selection);
  EXPECT_FALSE(back.first_option);
  EXPECT_EQ(back.field_texts, c.field_texts);
  EXPECT_EQ(back.medium_texts, c.medium_texts);
  // This has to stop the test, because the loop below indexes five windows in both cases; with a
  // shorter list it would read past the end.
  ASSERT_EQ(back.windows.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(c.windows[i].number);
    const Case_Window& was = c.windows[i];
    const Case_Window& is = back.windows[i];
    EXPECT_EQ(is.number, was.number);
    EXPECT_EQ(is.report, was.report);
    ASSERT_EQ(is.kept.has_value(), was.kept.has_value());
    // A total's window has no kept result, so there is nothing further to compare. The assertion
    // before it has already made sure that both sides have one or both have none, which is what
    // allows is.kept to be dereferenced in the lines after.
    if (!was.kept) continue;
    EXPECT_EQ(is.kept->selection, was.kept->selection);
    EXPECT_EQ(is.kept->medium.medium_name, was.kept->medium.medium_name);
    EXPECT_TRUE(same_bits(is.kept->medium.density, was.kept->medium.density));
    EXPECT_TRUE(same_bits(is.kept->result.loss_1, was.kept->result.loss_1));
    EXPECT_TRUE(same_bits(is.kept->result.loss_2, was.kept->result.loss_2));
    EXPECT_TRUE(same_bits(is.kept->result.lambda, was.kept->result.lambda));
    EXPECT_TRUE(same_bits(is.kept->zeta.zeta_branch, was.kept->zeta.zeta_branch));
    EXPECT_EQ(is.kept->result.loss_1_text, was.kept->result.loss_1_text);
    EXPECT_EQ(is.kept->branch_flow_text, was.kept->branch_flow_text);
    EXPECT_EQ(is.kept->result.in_millibar, was.kept->result.in_millibar);
  }
  // Equality alone would also hold if the second loss were zero before and after. This line and
  // the next make sure that the fixture really carries a second loss and a negative one, so the
  // bit comparisons above have something to lose.
  EXPECT_NE(back.windows[1].kept->result.loss_2, 0) << "the branch piece keeps its second loss";
  EXPECT_LT(back.windows[2].kept->result.loss_1, 0) << "the height difference keeps its sign";
}

TEST(Case_File, TheTotalOfAReadCaseIsTheTotalOfTheWindowsSaved) {
  const Calculation_Case c = five_window_case();
  const Calculation_Case back = read_back(case_text(c));
  // Builds the total from the kept results alone, passing over windows without one, such as the
  // total's own. Rows and sum go into one report text, so a difference in a number, a label or the
  // order of the windows shows as a difference of two strings.
  auto total_of = [](const Calculation_Case& x) {
    std::vector<Numbered_Result> numbered;
    for (const Case_Window& w : x.windows)
      if (w.kept) numbered.push_back({w.number, *w.kept});
    const std::vector<Total_Row> rows = pipe_run_rows(numbered);
    return total_report(rows, pipe_run_total(rows));
  };
  EXPECT_EQ(total_of(back), total_of(c));
  // Compares the report stored in the last window with a total computed afresh from the saved
  // case. It ties the stored text to the numbers beside it, which the comparison of the two
  // computed totals does not do.
  EXPECT_EQ(back.windows.back().report, total_of(c)) << "the total's own window keeps its report";
}

TEST(Case_File, NumbersKeepEveryBit) {
  struct Number {
    Real value;
    const char* why;
  };
  // Each value breaks a different shortcut in writing numbers. 0.1 + 0.2 is 0.30000000000000004
  // and needs 17 significant digits; 5e-324 is lost if denormals are flushed to zero; -0.0 loses
  // its sign if it is written as 0; and 123456789.0 may be written like an integer but has to come
  // back as a Real with the same bits.
  const Number numbers[] = {
      {0.1 + 0.2, "a sum with a last-bit difference from 0.3"},
      {1.0 / 3.0, "a repeating binary fraction"},
      {5e-324, "the smallest denormal"},
      {DBL_MIN, "the smallest normal"},
      {DBL_MAX, "the largest"},
      {-0.0, "minus zero"},
      {123456789.0, "a whole number held as a Real"},
      {-1.2345678901234567e-7, "a small negative loss"},
  };
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.why);
    Calculation_Case c = five_window_case();
    // A reference into the case, so the changes below land in c itself and are part of what
    // case_text writes.
    Kept_Result& k = *c.windows[0].kept;
    k.result.loss_1 = n.value;
    k.medium.viscosity = n.value;
    k.zeta.zeta = n.value;
    // Has to come after the numbers are set and before the case is written. With the old texts
    // left in place the reader would refuse the file for a text that does not belong to its
    // number, and the test would never get to compare bits.
    derive_texts(k);
    const std::string text = case_text(c);
    const Calculation_Case back = read_back(text);
    EXPECT_TRUE(same_bits(back.windows[0].kept->result.loss_1, n.value));
    EXPECT_TRUE(same_bits(back.windows[0].kept->medium.viscosity, n.value));
    EXPECT_TRUE(same_bits(back.windows[0].kept->zeta.zeta, n.value));
    EXPECT_EQ(case_text(back), text);
  }
}

TEST(Case_File, TextsKeepTheirLineEndsTabsAndEveryCharacter) {
  // The report mixes the three line ends \r\n, \r alone and \n alone, because a reader or writer
  // that normalised them would change the text. The quotation marks and the backslash need
  // escaping in JSON, and the characters take two, three and four bytes in UTF-8.
  Calculation_Case c = five_window_case();
  // Control characters but these are refused: the report edit keeps them out.
  const std::string report = "a\r\nb\tc\rd\ne \"q\" \\ ÄÖÜß € 😀 end";
  c.windows[3].report = report;
  const Calculation_Case back = read_back(case_text(c));
  EXPECT_EQ(back.windows[3].report, report);
  EXPECT_NE(case_text(c).find("a\\r\\nb\\tc\\rd\\ne"), std::string::npos) << "line ends and tabs are escaped";
  EXPECT_NE(case_text(c).find("ÄÖÜß € 😀"), std::string::npos) << "UTF-8 is written as it is";
}

// The five-window case with one change, as a file of version 1.
std::string changed(const std::function<void(Json&)>& change) {
  // The change works on the parsed document, so a test can remove or replace one member by its
  // path while the rest stays sound, and the reader's complaint can only be about that member. The
  // ordered Json keeps the members in their written order. Faults below the level of JSON, such as
  // a stray comma or a member given twice, cannot be made this way and are written as raw text.
  Json j = Json::parse(case_text(five_window_case()));
  change(j);
  return j.dump(2);
}

TEST(Case_File, ADamagedFileIsRefusedWithWhatIsWrong) {
  // An empty problem stands for a sound file. Such rows sit beside the refused ones to mark the
  // limit from both sides: five umlauts fit a field of five, six characters do not.
  struct Damage {
    std::string text;
    std::string problem;
    const char* why;
  };
  const Damage cases[] = {
      {"", "Sie ist leer.", "an empty file"},
      {"{\"format\": \"zavrolin-case\", \"version\": 1,\n  \"element\": {\"group\": 1,,",
       "Sie ist keine JSON-Datei (Fehler in Zeile 2, Spalte 26).", "not JSON: the place of the fault"},
      {"Rohr 1: 100 mm\n", "Sie ist keine JSON-Datei (Fehler in Zeile 1, Spalte 1).", "a text file"},
      {"{\"format\": \"zavrolin-case\", \"version\": 1e999}", "Sie enthält eine Zahl außerhalb des Zahlenbereichs.",
       "a number beyond double"},
      {"{\"a\": \"\xc3\x28\"}", "Sie ist kein Text in UTF-8 (ungültiges Byte in Zeile 1, Spalte 8).", "invalid UTF-8"},
      {"[1, 2]", "Sie ist kein Zavrolin-Fall.", "JSON, but a list"},
      {"{\"format\": \"geojson\", \"version\": 1}", "Sie ist kein Zavrolin-Fall.", "another format"},
      {changed([](Json& j) { j.erase("format"); }), "Sie ist kein Zavrolin-Fall.", "no format"},
      {changed([](Json& j) { j["version"] = 3; }),
       "Sie ist ein Zavrolin-Fall der Version 3 aus einem neueren Programm; dieses liest Fälle bis Version 2.",
       "a newer version"},
      {changed([](Json& j) { j["version"] = 0; }), "Eine Version 0 eines Zavrolin-Falls gibt es nicht.", "version 0"},
      {changed([](Json& j) { j["version"] = "1"; }), "Der Eintrag „version“ ist keine ganze Zahl.",
       "the version as a text"},
      {changed([](Json& j) { j["version"] = 1.5; }), "Der Eintrag „version“ ist keine ganze Zahl.",
       "a version with a fraction"},
      {changed([](Json& j) { j.erase("version"); }), "Der Eintrag „version“ fehlt.", "no version"},
      {changed([](Json& j) { j.erase("medium"); }), "Der Eintrag „medium“ fehlt.", "no medium"},
      {changed([](Json& j) { j["element"].erase("kind"); }), "Der Eintrag „element.kind“ fehlt.",
       "a missing member is named with its path"},
      {changed([](Json& j) { j["output_windows"][1]["calculation"]["result"].erase("loss_2"); }),
       "Der Eintrag „output_windows[1].calculation.result.loss_2“ fehlt.", "deep in a window"},
      {changed([](Json& j) { j["element"] = 5; }), "Der Eintrag „element“ ist kein Objekt.", "not an object"},
      {changed([](Json& j) { j["output_windows"] = Json::object(); }), "Der Eintrag „output_windows“ ist keine Liste.",
       "not a list"},
      {changed([](Json& j) { j["medium"]["density"] = 999.8; }), "Der Eintrag „medium.density“ ist kein Text.",
       "a field's text as a number"},
      {changed([](Json& j) { j["output_windows"][0]["calculation"]["result"]["loss_1"] = "0,5"; }),
       "Der Eintrag „output_windows[0].calculation.result.loss_1“ ist keine Zahl.", "a result as a text"},
      {changed([](Json& j) { j["output_windows"][0]["calculation"]["result"]["laminar"] = 0; }),
       "Der Eintrag „output_windows[0].calculation.result.laminar“ ist nicht true oder false.", "a flag as a number"},
      {changed([](Json& j) { j["element"]["fields"][0] = nullptr; }), "Der Eintrag „element.fields[0]“ ist kein Text.",
       "a field text missing from its list"},
      {changed([](Json& j) { j["output_windows"][2]["report"] = Json::array(); }),
       "Der Eintrag „output_windows[2].report“ ist kein Text.", "a report as a list"},
      {changed([](Json& j) { j["element"]["colour"] = "blau"; }), "Der Eintrag „element.colour“ ist unbekannt.",
       "an unknown member"},
      {"{\"format\": \"zavrolin-case\", \"version\": 1, \"version\": 2}",
       "Der Eintrag „version“ steht zweimal in einem Objekt.", "a member given twice"},
      {changed([](Json& j) { j["element"]["fields"][0] = "100000"; }),
       "Der Text in „element.fields[0]“ hat 6 Zeichen; das Feld fasst höchstens 5.", "a field text too long"},
      {changed([](Json& j) { j["element"]["fields"][0] = "😀😀😀😀😀😀"; }),
       "Der Text in „element.fields[0]“ hat 6 Zeichen; das Feld fasst höchstens 5.",
       "characters beyond U+FFFF count one each"},
      {changed([](Json& j) { j["element"]["fields"][0] = "ÄÖÜäö"; }), "", "five umlauts fit"},
      {changed([](Json& j) { j["medium"]["volume_flow"] = "1\t0"; }),
       "Der Text in „medium.volume_flow“ enthält ein Steuerzeichen.", "a tab, which the fields keep out"},
      {changed([](Json& j) { j["output_windows"][2]["report"] = "Bericht\x1b]0;Titel\x07\r\n"; }),
       "Der Bericht in „output_windows[2].report“ enthält ein Steuerzeichen.", "a terminal escape in a report"},
      {changed([](Json& j) { j["output_windows"][2]["report"] = "Zeile\t1\r\nZeile 2\n\r"; }), "",
       "a report keeps its tabs and line breaks"},
      {changed([](Json& j) { j["medium"]["name"] = std::string(22, 'x'); }),
       "Der Text in „medium.name“ hat 22 Zeichen; das Feld fasst höchstens 21.", "a medium name too long"},
      {changed([](Json& j) { j["output_windows"][1]["calculation"]["branch_flow_text"] = "123456"; }),
       "Der Text in „output_windows[1].calculation.branch_flow_text“ hat 6 Zeichen; das Feld fasst höchstens 5.",
       "a prompt's answer too long"},
      {changed([](Json& j) { j["element"]["fields"].push_back("1"); }),
       "Das Element 5.5 hat 1 Eingabefeld; „element.fields“ nennt 2.", "one field text too many"},
      {changed([](Json& j) {
         // The whole element is replaced, because the fixture's element 5.5 has a single field.
         // Element 1.1 has two, so naming one is one too few while group, kind and option stay
         // valid and cannot raise another problem first.
         j["element"] = Json::parse(R"({"group": 1, "kind": 1, "first_option": true, "fields": ["100"]})");
       }),
       "Das Element 1.1 hat 2 Eingabefelder; „element.fields“ nennt 1.", "a field text too few"},
      {changed([](Json& j) { j["element"]["group"] = 11; }), "Ein Element 11.5 gibt es nicht („element“).",
       "a group outside the catalogue"},
      {changed([](Json& j) { j["element"]["kind"] = 9; }), "Ein Element 5.9 gibt es nicht („element“).",
       "a kind outside its group"},
      {changed([](Json& j) { j["element"]["group"] = 65537; }), "Ein Element 65537.5 gibt es nicht („element“).",
       "a group that would wrap to 1 in 16 bits"},
      {changed([](Json& j) { j["output_windows"][0]["calculation"]["element"]["kind"] = 0; }),
       "Ein Element 1.0 gibt es nicht („output_windows[0].calculation.element“).", "a window's kind"},
      {changed([](Json& j) {
         // Three field texts are given so that the field count is not what gets refused; the only
         // thing wrong is first_option being false for a kind that offers no choice.
         j["element"] = Json::parse(R"({"group": 1, "kind": 2, "first_option": false, "fields": ["1", "2", "3"]})");
       }),
       "Das Element 1.2 hat keine Auswahl; „element.first_option“ muss true sein.",
       "the second option of a kind without radio buttons"},
      {changed([](Json& j) { j["output_windows"][0]["number"] = 0; }),
       "Die Fensternummer 0 in „output_windows[0].number“ liegt nicht zwischen 1 und 1000000.", "window 0"},
      {changed([](Json& j) { j["output_windows"][4]["number"] = 1000001; }),
       "Die Fensternummer 1000001 in „output_windows[4].number“ liegt nicht zwischen 1 und 1000000.",
       "a number too large"},
      {changed([](Json& j) { j["output_windows"][0]["number"] = 18446744073709551615u; }),
       "Die Fensternummer 9223372036854775807 in „output_windows[0].number“ liegt nicht zwischen 1 und 1000000.",
       "a number past int64"},
      {changed([](Json& j) { j["output_windows"][1]["number"] = 1; }),
       "Die Fensternummer 1 in „output_windows[1].number“ ist nicht größer als die des Fensters davor.",
       "a number twice"},
      {changed([](Json& j) { j["output_windows"][1]["number"] = 6; }),
       "Die Fensternummer 3 in „output_windows[2].number“ ist nicht größer als die des Fensters davor.",
       "numbers out of order"},
      {changed([](Json& j) { j["output_windows"][0]["calculation"] = nullptr; }), "",
       "a window without a calculation (a total) is sound"},
      {changed([](Json& j) { j["friction_law"] = "prandtl"; }),
       "Ein Reibungsgesetz „prandtl“ („friction_law“) gibt es nicht.", "a law the program does not know"},
      {changed([](Json& j) { j["friction_law"] = true; }), "Der Eintrag „friction_law“ ist kein Text.",
       "the law as a flag"},
      {changed([](Json& j) { j["friction_law"] = "program"; }), "", "the program's own law may be named"},
      {changed([](Json& j) { j["element"][std::string("\x1b[2J") + std::string(50, 'x')] = 1; }),
       "Der Eintrag „element.\\x1b[2J" + std::string(36, 'x') + "...“ ist unbekannt.",
       "a hostile member name is shown escaped and cut"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.why);
    const Case_Reading reading = read_case_text(d.text);
    EXPECT_EQ(reading.problem, d.problem);
    // Value and problem exclude each other: a case is returned exactly when the problem is empty.
    // Without this line a reader that reported a problem but still handed out a half-filled case
    // would pass.
    EXPECT_EQ(reading.value.has_value(), d.problem.empty());
  }
}

TEST(Case_File, EveryTextFitsItsFieldByCharactersNotBytes) {
  // The pointer is used to set the text in the JSON document, the path is how the problem names
  // the same place, and the capacity is the number of characters the field holds. The last place
  // lies in window index 1, the branch piece, the others of the calculation in window index 0, the
  // pipe.
  struct Place {
    const char* pointer;
    std::string path;
    std::size_t capacity;
  };
  const std::string pipe = "output_windows[0].calculation.";
  const Place places[] = {
      {"/element/fields/0", "element.fields[0]", 5},
      {"/medium/name", "medium.name", 21},
      {"/medium/volume_flow", "medium.volume_flow", 5},
      {"/medium/density", "medium.density", 6},
      {"/medium/viscosity", "medium.viscosity", 6},
      {"/output_windows/0/calculation/medium/name", pipe + "medium.name", 21},
      {"/output_windows/0/calculation/medium/volume_flow_text", pipe + "medium.volume_flow_text", 5},
      {"/output_windows/0/calculation/medium/density_text", pipe + "medium.density_text", 6},
      {"/output_windows/0/calculation/medium/viscosity_text", pipe + "medium.viscosity_text", 6},
      {"/output_windows/0/calculation/roughness_text", pipe + "roughness_text", 6},
      {"/output_windows/1/calculation/branch_flow_text", "output_windows[1].calculation.branch_flow_text", 5},
  };
  // The std::string constructor with a count repeats one char only, which is one byte; the
  // characters used here take two to four bytes, so they are joined as strings.
  auto repeated = [](const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t k = 0; k < n; ++k) out += s;
    return out;
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.path);
    // Each place is tried at its limit and one above. For a capacity of 5, four x and an emoji are
    // 5 characters but 8 bytes, and five emoji are 5 characters, 20 bytes and 10 units of UTF-16;
    // both have to fit. Five x and an emoji are 6 characters and are refused, so a count in bytes
    // or in UTF-16 units would fail here.
    const struct {
      std::string text;
      std::size_t length;  // counted in characters
    } texts[] = {
        {std::string(p.capacity - 1, 'x') + "😀", p.capacity},
        {repeated("😀", p.capacity), p.capacity},
        {repeated("ä", p.capacity), p.capacity},
        {std::string(p.capacity, 'x') + "😀", p.capacity + 1},
        {repeated("€", p.capacity + 1), p.capacity + 1},
    };
    for (const auto& t : texts) {
      SCOPED_TRACE(t.text);
      const Case_Reading reading = read_case_text(changed([&](Json& j) { j[Json::json_pointer(p.pointer)] = t.text; }));
      // A text that fits must give no problem at all, although it is nonsense as a number: the
      // texts of the medium, the roughness and the branch flow are checked here for length only,
      // unlike the display texts of a result, which have to match their numbers.
      if (t.length <= p.capacity) EXPECT_EQ(reading.problem, "");
      else
        EXPECT_EQ(reading.problem, "Der Text in „" + p.path + "“ hat " + std::to_string(t.length) +
                                       " Zeichen; das Feld fasst höchstens " + std::to_string(p.capacity) + ".");
    }
  }
}

TEST(Case_File, AMemberGivenTwiceIsFoundWhereverItStands) {
  // The sound small file with text put before the end of its last object.
  auto with_end = [](const std::string& members) {
    std::string text = case_text(five_window_case());
    // The last closing brace in the file is the one of the document, since only the line end
    // follows it. The inserted text therefore has to begin with a comma, and what it adds becomes
    // a member of the outermost object.
    return text.insert(text.rfind('}'), members);
  };
  // The object is left open on purpose, so that each case can add its repeated names and the
  // closing brace. It holds k0 to k4999, enough members to show a search that remembers only the
  // latest names or grows too slow.
  std::string many = ", \"x\": {\"k0\": 0";
  for (int k = 1; k < 5000; ++k) many += ", \"k" + std::to_string(k) + "\": " + std::to_string(k);
  std::string list = ", \"x\": [";
  for (int k = 0; k < 5000; ++k) list += "{\"number\": 1, \"report\": \"\"}, ";
  struct Twice {
    std::string text;
    std::string key;  // the one named; empty for a file without a member twice
    const char* why;
  };
  // The added member "x" is itself unknown to a case, so these rows also fix an order: a name
  // given twice has to be reported before the unknown member is. In the row with k17 and k3 the
  // repeat that comes first in the file is named, not the name that was first used.
  const Twice cases[] = {
      {changed([](Json& j) { j["output_windows"][4]["report"] = "{\"a\": 1, \"a\": 1}"; }), "",
       "inside a text it is no member"},
      {with_end(many + ", \"k4999\": 0}"), "k4999", "after five thousand members"},
      {with_end(many + ", \"k17\": 0, \"k3\": 0}"), "k17", "of two, the first repeated is named"},
      {with_end(list + "{\"a\": 1, \"b\": 2, \"a\": 3}]"), "a", "in an object after many in a list"},
      {with_end(", \"x\": {\"y\": {\"\u00e4\": 1, \"ä\": 2}}"), "ä", "written once escaped, once as it is"},
      {with_end(", \"x\": {\"b\": 1, \"B\": 2}"), "", "letters in two cases are two members"},
  };
  for (const Twice& t : cases) {
    SCOPED_TRACE(t.why);
    const Case_Reading reading = read_case_text(t.text);
    // Files without a repeated name may still be refused, because "x" is unknown. Only the word
    // for the repetition is looked for here; asking for an empty problem would fail for the wrong
    // reason.
    if (t.key.empty()) EXPECT_EQ(reading.problem.find("zweimal"), std::string::npos) << reading.problem;
    else EXPECT_EQ(reading.problem, "Der Eintrag „" + t.key + "“ steht zweimal in einem Objekt.");
  }
}

TEST(Case_File, OnlyWhiteSpaceMayFollowTheDocument) {
  const std::string text = case_text(five_window_case());
  // The place of the byte just past the document's closing brace.
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // The text ends with a line end, so the number of line ends is also the number of the line
  // holding the closing brace. The brace is in column 1, the byte after it in column 2. Anything
  // appended to the whole text starts one line further down, in column 1.
  const std::string after = "Zeile " + std::to_string(lines) + ", Spalte 2";
  const std::string next_line = "Zeile " + std::to_string(lines + 1) + ", Spalte 1";
  struct Tail {
    std::string bytes;
    std::string place;  // of the fault; empty for a sound file
    const char* why;
  };
  // The strings with a NUL are built with an explicit length, 13 for the first, because a plain
  // literal would end at the NUL and the row would test an empty tail. A reader that treats the
  // file as a C string would stop there too and accept the rest unseen.
  const Tail cases[] = {
      {"", "", "the line end only"},
      {" \t\r\n\n  ", "", "white space"},
      {std::string("\0NOT JSON {{{", 13), next_line, "a NUL and anything"},
      {std::string(1, '\0'), next_line, "a NUL alone"},
      {"NOT JSON", next_line, "text"},
      {"{}", next_line, "a second document"},
      {"\xc2\xa0", next_line, "a no-break space is no JSON white space"},
  };
  for (const Tail& t : cases) {
    SCOPED_TRACE(t.why);
    const Case_Reading reading = read_case_text(text + t.bytes);
    EXPECT_EQ(reading.problem, t.place.empty() ? "" : "Sie ist keine JSON-Datei (Fehler in " + t.place + ").");
  }
  std::string cut = text;
  // The last byte of the text is its line end, so inserting at size() - 1 puts the NUL directly
  // behind the closing brace and before the line end, which is the place called `after`.
  cut.insert(cut.size() - 1, std::string(1, '\0'));
  EXPECT_EQ(read_case_text(cut).problem, "Sie ist keine JSON-Datei (Fehler in " + after + ").")
      << "a NUL right after the closing brace";
}

// A sound case with an unknown member "x" whose value is nested `levels`
// deep, the case itself being level 1: each level opens with `open` and
// closes with `close`.
std::string nested_case(std::size_t levels, const std::string& open, const std::string& close) {
  std::string text = case_text(five_window_case());
  // Cuts off the closing brace together with the line end behind it; the new member is then
  // appended on that same line and the brace is put back at the end.
  text.erase(text.rfind('}'));
  text += ", \"x\": ";
  // Runs levels - 1 times, because the case's own object is already level 1. With levels at 33
  // there are 32 openings, the last of them being level 33, and the closing loop has to run
  // equally often.
  for (std::size_t k = 1; k < levels; ++k) text += open;
  text += "1";
  for (std::size_t k = 1; k < levels; ++k) text += close;
  return text + "}";
}

TEST(Case_File, NestingDeeperThanACaseCanBeIsRefusedWhereItStarts) {
  // Level 2 opens in column 8 of the last line, after ", \"x\": ".
  const std::string text = case_text(five_window_case());
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // Gives the expected problem for a fault on the last line. The first opening, level 2, is in
  // column 8, and level 33 comes 31 openings later, so the column is 8 plus 31 times the width of
  // one opening: 39 for "[", 194 for the six characters of {"a": and 597 for the 19 characters of
  // the one with brackets in its texts.
  auto too_deep = [&](std::size_t column) {
    return "Sie ist tiefer verschachtelt, als ein Zavrolin-Fall sein kann (Ebene 33 in Zeile " + std::to_string(lines) +
           ", Spalte " + std::to_string(column) + ").";
  };
  struct Nesting {
    std::string text;
    std::string problem;
    const char* why;
  };
  // The limit is taken from both sides: with 32 levels the file is read and fails only at the
  // unknown "x", with 33 it is refused for its depth. In the rows with 4 MB of brackets the
  // document is never closed, yet the depth is the problem named, so the check has to act while
  // reading and not after a complete parse.
  const Nesting cases[] = {
      {nested_case(32, "[", "]"), "Der Eintrag „x“ ist unbekannt.", "32 levels are read"},
      {nested_case(33, "[", "]"), too_deep(8 + 31), "33 levels of lists"},
      {nested_case(33, "{\"a\": ", "}"), too_deep(8 + 31 * 6), "33 levels of objects"},
      {nested_case(33, R"({"]": "[}\"", "a": )", "}"), too_deep(8 + 31 * 19), "brackets inside texts do not count"},
      {std::string(4 << 20, '['),
       "Sie ist tiefer verschachtelt, als ein Zavrolin-Fall sein kann (Ebene 33 in Zeile 1, Spalte 33).",
       "4 MB of brackets, refused at the first too deep"},
      {std::string(4 << 20, '[') + std::string(1, '\0') + "{{{",
       "Sie ist tiefer verschachtelt, als ein Zavrolin-Fall sein kann (Ebene 33 in Zeile 1, Spalte 33).",
       "before anything after a NUL"},
  };
  for (const Nesting& n : cases) {
    SCOPED_TRACE(n.why);
    EXPECT_EQ(read_case_text(n.text).problem, n.problem);
  }
}

TEST(Case_File, ValuesDenserThanACaseCanHoldAreRefusedAsTheyAreRead) {
  // Sound cases written as tightly as JSON allows.
  Calculation_Case every_kind = five_window_case();
  // Filled with one window for each group and kind of the catalogue. The number is the count so
  // far plus one, since window numbers have to rise from window to window.
  every_kind.windows.clear();
  for (Element_Group g = 1; g <= Group_Count; ++g)
    for (Element_Kind k = 1; k <= kind_count(g); ++k)
      every_kind.windows.push_back(calculated_window(static_cast<int>(every_kind.windows.size()) + 1, {g, k}));
  Calculation_Case empty_windows = five_window_case();
  // The fixture's element has one input field, so one text has to be present even though it is
  // empty; with an empty list the file would be refused for its field count.
  empty_windows.field_texts = {""};
  empty_windows.medium_texts = {};
  empty_windows.windows.clear();
  // Windows with an empty report and no calculation take the fewest bytes for the entries they
  // hold. Twenty thousand of them make a sound file as dense as windows can be, which the limit on
  // density must still let through.
  for (int n = 1; n <= 20000; ++n) empty_windows.windows.push_back({n, "", std::nullopt, std::nullopt});
  for (const Calculation_Case* c : {&every_kind, &empty_windows}) {
    // dump() without an argument writes no spaces or line breaks, so the same entries stand in the
    // fewest bytes. The indented form that case_text writes would be further from the limit and
    // prove less.
    const std::string tight = Json::parse(case_text(*c)).dump();
    EXPECT_EQ(read_case_text(tight).problem, "");
  }

  // A sound case with an unknown member "x" listing `value` until the file
  // holds some 4 MB.
  auto listing = [](const std::string& value) {
    std::string text = case_text(five_window_case());
    text.erase(text.rfind('}'));
    text += ", \"x\": [" + value;
    while (text.size() < (4u << 20)) text += "," + value;
    return text + "]}";
  };
  // Each of these packs values more tightly than a case can: a listed 0 with its comma is one
  // value in 2 bytes, and {"a":1} with its comma is two values in 8 bytes, 4 bytes each. The
  // refusal has to come before the complaint about the unknown "x", which shows that it happens
  // during reading.
  for (const char* value : {"0", "{}", "[]", "\"\"", "{\"a\":1}"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(read_case_text(listing(value)).problem,
              "Sie enthält mehr Einträge, als ein Zavrolin-Fall ihrer Größe haben kann.");
  }
  // The other side of the limit: the object and its two numbers are three values in 21 bytes with
  // the comma, 7 bytes each. That is allowed, so the reading gets as far as the unknown member.
  EXPECT_EQ(read_case_text(listing("{\"group\":1,\"kind\":1}")).problem, "Der Eintrag „x“ ist unbekannt.")
      << "three values in 21 bytes, as dense as a case";
}

TEST(Case_File, AWindowOfEveryKindReadsBackAsItWasWritten) {
  Calculation_Case c = five_window_case();
  c.windows.clear();
  for (Element_Group g = 1; g <= Group_Count; ++g)
    for (Element_Kind k = 1; k <= kind_count(g); ++k)
      c.windows.push_back(calculated_window(static_cast<int>(c.windows.size()) + 1, {g, k}));
  const std::string text = case_text(c);
  const Calculation_Case back = read_back(text);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts in full when they differ,
  // and these hold a window of every kind.
  EXPECT_TRUE(case_text(back) == text) << "written again, the file is the same";
}

// The pipe DN 100, 1 m long, with 20 m^3/h: 0,513 mbar.
Calculation_Case pipe_case() {
  Calculation_Case c = five_window_case();
  c.windows.clear();
  // The only window, so tests reach the pipe as windows[0]. Element, fields and medium of the case
  // itself remain those of the five-window fixture and have no part in the result kept here.
  c.windows.push_back(calculated_window(1, {1, 1}, {{1, "100"}, {2, "1,0"}}, "20"));
  return c;
}

TEST(Case_File, ALossChangedWithoutItsTextIsRefused) {
  Calculation_Case c = pipe_case();
  // Fixes the starting text, since the expected problem below quotes it. Only the number is
  // changed afterwards, from about 0,513 to 900, and the three decimals of the display turn it
  // into "900,000".
  ASSERT_EQ(c.windows[0].kept->result.loss_1_text, "0,513");
  c.windows[0].kept->result.loss_1 = 900;
  EXPECT_EQ(read_case_text(case_text(c)).problem,
            "Der Text in „output_windows[0].calculation.result.loss_1_text“ ist „0,513“; zur Zahl in "
            "„output_windows[0].calculation.result.loss_1“ gehört „900,000“.");
}

// The five-window case with an expansion 3.1 as window 6, before the total,
// changed and written as a file.
std::string changed_with_expansion(const std::function<void(Json&)>& change) {
  Calculation_Case c = five_window_case();
  // Inserted in front of the last window, so the expansion is at index 4 and the total moves to
  // index 5. Numbers must rise, so 6 has to lie between those of its neighbours. The total's
  // report is not made again, and the file still counts as sound.
  c.windows.insert(c.windows.end() - 1, calculated_window(6, {3, 1}));
  Json j = Json::parse(case_text(c));
  change(j);
  return j.dump(2);
}

TEST(Case_File, AResultWhoseTextIsNotItsNumbersIsRefusedNamingTheText) {
  struct Tampering {
    std::size_t window;  // 0 the pipe, 1 the branch piece, 2 the height difference, 4 the expansion
    std::string part;
    std::string member;
    Json value;
    std::string named;  // the text the problem names; empty for a sound file
    const char* why;
  };
  // The rows go at the rule from two sides. In the first group a number is changed and its old
  // text no longer fits; in the rest the number stays and the text is changed, emptied or filled
  // where the element has no such value. In both the text is the member that gets named, never the
  // number.
  const Tampering cases[] = {
      {0, "result", "velocity_1", 12.5, "velocity_1_text", "a velocity"},
      {4, "result", "velocity_2", 12.5, "velocity_2_text", "the second velocity of an expansion"},
      {0, "result", "reynolds_1", 123456, "reynolds_1_text", "a Reynolds number"},
      {4, "result", "reynolds_2", 123456, "reynolds_2_text", "the second Reynolds number"},
      {0, "result", "lambda", 0.5, "lambda_text", "the friction factor"},
      {0, "result", "loss_1", 900, "loss_1_text", "a loss"},
      {2, "result", "loss_1", -900, "loss_1_text", "the loss of a height difference"},
      {1, "result", "loss_2", 900, "loss_2_text", "the branch's loss"},
      {1, "zeta", "zeta", 7.5, "zeta_text", "a zeta value"},
      {1, "zeta", "zeta_branch", 7.5, "zeta_branch_text", "the branch's zeta value"},
      {0, "result", "loss_1_text", "0,001", "loss_1_text", "a text changed"},
      {1, "result", "loss_1_text", "", "loss_1_text", "a text emptied"},
      {4, "zeta", "zeta_text", "9,9", "zeta_text", "a zeta text changed"},
      {0, "result", "velocity_2_text", "0,04", "velocity_2_text", "a pipe has no second velocity"},
      {1, "result", "lambda_text", "0,0423", "lambda_text", "only a straight pipe has a friction factor"},
      {0, "zeta", "zeta_text", "0,5", "zeta_text", "a pipe has no zeta value"},
      {4, "zeta", "zeta_branch_text", "0,5", "zeta_branch_text", "only a branch piece has a second"},
      {2, "result", "velocity_1_text", "0,00", "velocity_1_text", "a height difference has no velocity"},
      {4, "result", "loss_2_text", "0,000", "loss_2_text", "only a branch piece has a second loss"},
  };
  for (const Tampering& t : cases) {
    SCOPED_TRACE(t.why);
    // The expansion has to be in the file for the rows with window 4, which need a second
    // velocity, a second Reynolds number and a zeta value in one result. The captured row supplies
    // window, part and member, so each file differs from the sound one in a single value.
    const Case_Reading reading = read_case_text(changed_with_expansion(
        [&](Json& j) { j["output_windows"][t.window]["calculation"][t.part][t.member] = t.value; }));
    const std::string named = "output_windows[" + std::to_string(t.window) + "].calculation." + t.part + "." + t.named;
    EXPECT_FALSE(reading.value);
    // Only the beginning is compared, because the rest quotes the text found and the one expected,
    // which differ from row to row. The exact wording is fixed by the tests with a single changed
    // value.
    EXPECT_TRUE(reading.problem.starts_with("Der Text in „" + named + "“ ist ")) << reading.problem;
  }
  // The control for the table: without it, a fixture that was refused for some other text could
  // make rows pass that prove nothing.
  EXPECT_EQ(read_case_text(changed_with_expansion([](Json&) {})).problem, "") << "the file untouched is sound";
}

TEST(Case_File, TheProblemOfATextShownWhereNoneIsSaysSo) {
  const Case_Reading reading = read_case_text(
      changed([](Json& j) { j["output_windows"][0]["calculation"]["result"]["velocity_2_text"] = "1\r\n2"; }));
  // The wording differs from that of a wrong text: a pipe has no second velocity, so there is no
  // expected text to quote and the problem says that it stays empty. The line break from the file
  // appears as \x0d\x0a, which keeps a file from adding lines to the message.
  EXPECT_EQ(reading.problem,
            "Der Text in „output_windows[0].calculation.result.velocity_2_text“ ist „1\\x0d\\x0a2“; beim "
            "Element 1.1 bleibt er leer.");
}

TEST(Case_File, ANumberChangedWithinItsTextsLastDigitIsSound) {
  // The number is the truth; its text only has to be the one it gives.
  Calculation_Case c = pipe_case();
  Loss_Result& r = c.windows[0].kept->result;
  r.loss_1 = 0.5131;
  // Makes sure of the premise before the file is read: 0.5131 shown with three decimals is still
  // 0,513, so number and text agree. If the display gained a decimal, the test would stop here and
  // not blame the reader.
  ASSERT_EQ(loss_display_text(r.loss_1), r.loss_1_text);
  const Calculation_Case back = read_back(case_text(c));
  EXPECT_EQ(back.windows[0].kept->result.loss_1, 0.5131);
}

class Case_File_On_Disk : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& text) { return folder.write(name, text).string(); }

  const Temp_Folder folder{"zavrolin-case-file"};
};

TEST_F(Case_File_On_Disk, ReadsAFileAndNamesWhatKeepsOneFromBeingRead) {
  const std::string text = case_text(five_window_case());
  const Case_Reading good = read_case_file(write("Leitung 3.zavrolin", text));
  ASSERT_TRUE(good.value) << good.problem;
  EXPECT_EQ(case_text(*good.value), text);

  EXPECT_EQ(read_case_file((folder.path() / "fehlt.zavrolin").string()).problem, "Es gibt sie nicht.");
  EXPECT_EQ(read_case_file(folder.path().string()).problem, "Sie ist ein Ordner.");

  const auto large = folder.path() / "gross.zavrolin";
  // Creates the file and closes it at once, since resize_file needs an existing one. The resize
  // then gives it one byte more than the limit without writing 64 MB from memory; its content does
  // not matter, because the size alone is the reason for the refusal.
  std::ofstream(large).close();
  std::filesystem::resize_file(large, Max_Case_File_Size + 1);
  EXPECT_EQ(read_case_file(large.string()).problem, "Sie ist größer als 64 MB.");
}

TEST(Case_File, TheMessageNamesTheFileAndTheProblem) {
  const Message m = case_problem_message("Leitung 3.zavrolin", "Sie ist leer.");
  EXPECT_EQ(m.kind, Message_Kind::data_error);
  // The two parts of the message are separated by a lone \r and not by \n, and the problem follows
  // unchanged, with its own full stop.
  EXPECT_EQ(m.text, "Die Datei „Leitung 3.zavrolin“ kann nicht geöffnet werden:\rSie ist leer.");
}

// A small file with every kind of member: a branch piece's window with
// every result, and a total's window without a calculation.
std::string small_case_text() {
  Calculation_Case c = five_window_case();
  // Keeps the branch piece and the total, whose numbers still rise. The short reports keep the
  // file small, which matters because the truncation test reads it once or more for each possible
  // length.
  c.windows = {c.windows[1], c.windows[4]};
  // The escapes and the two-byte character are there so that cuts and random changes also fall
  // inside an escape sequence and inside a character of UTF-8.
  c.windows[0].report = "Bericht\r\n\tÄ";
  c.windows[1].report = "Summe";
  return case_text(c);
}

// What every reading must give, whatever the bytes: a case that writes and
// reads back to itself, or a problem fit for a message box.
void expect_sound(const std::string& text) {
  const Case_Reading reading = read_case_text(text);
  if (reading.value) {
    EXPECT_TRUE(reading.problem.empty());
    // The case is compared with its own second writing and not with the bytes given, because
    // changed input may hold extra spaces or another order and still be sound. From the first
    // writing on, the text must no longer change.
    const std::string written = case_text(*reading.value);
    const Case_Reading again = read_case_text(written);
    ASSERT_TRUE(again.value) << again.problem;
    EXPECT_EQ(case_text(*again.value), written);
    for (const Case_Window& w : reading.value->windows) {
      EXPECT_GE(w.number, 1);
      EXPECT_LE(w.number, Max_Case_Window_Number);
    }
    // An accepted case has exactly as many field texts as the catalogue defines for its element,
    // so code that uses them by field index can rely on the count whatever the file said.
    EXPECT_EQ(reading.value->field_texts.size(),
              field_definitions(reading.value->selection.group, reading.value->selection.kind).size());
    return;
  }
  EXPECT_FALSE(reading.problem.empty());
  // A problem may quote bytes from the file, which here can be anything. It has to stay valid
  // UTF-8, free of control characters and under 400 bytes, so escaping and cutting of quoted names
  // are tested on every refusal.
  EXPECT_TRUE(is_valid_utf8(reading.problem)) << reading.problem;
  EXPECT_FALSE(has_control_character(reading.problem)) << reading.problem;
  EXPECT_LT(reading.problem.size(), 400u) << reading.problem;
}

TEST(Case_File_Random, EveryTruncationOfAFileIsRefused) {
  const std::string text = small_case_text();
  // Only the last byte, the final line end, may go.
  for (std::size_t length = 0; length + 1 < text.size(); ++length) {
    // A string_view into the longer text has no NUL at its end, and the bytes behind it are those
    // of the sound file. A reader that looked past the given length would find the missing rest
    // and take the file.
    const Case_Reading reading = read_case_text(std::string_view(text).substr(0, length));
    ASSERT_FALSE(reading.value) << "a file cut at " << length << " bytes was taken";
    // An ASSERT inside a helper leaves only the helper. The wrapper passes the failure on and ends
    // the test, which would otherwise run through the remaining lengths.
    ASSERT_NO_FATAL_FAILURE(expect_sound(text.substr(0, length)));
  }
}

// Rounds of random changes to text, each read soundly; how many gave a case.
int cases_among_mutations(const std::string& text, unsigned seed, int rounds) {
  // A fixed seed makes the generator give the same numbers in each run, so a failing round can be
  // repeated. The distribution's results are not fixed by the standard, so another standard
  // library may make other files from the same seed.
  std::mt19937 random(seed);
  // Bytes that JSON gives meaning to, and some that break UTF-8.
  const std::string alphabet = "{}[]\":,.-+eE0123456789 \\ntfalsru\xc3\xa4\xff\x80";
  // Gives an index from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest
  // size_t; the callers keep to this by changing only a text that is not empty.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  int taken = 0;
  for (int round = 0; round < rounds; ++round) {
    std::string t = text;
    const int changes = 1 + static_cast<int>(pick(4));
    // Makes one to four changes in a round. The second condition is needed because an erase can
    // empty the text, after which there is no position left to pick.
    for (int k = 0; k < changes && !t.empty(); ++k) {
      const std::size_t at = pick(t.size());
      switch (pick(5)) {
        case 0: t[at] = alphabet[pick(alphabet.size())]; break;
        case 1: t.insert(at, 1, alphabet[pick(alphabet.size())]); break;
        case 2: t.erase(at, 1 + pick(8)); break;
        case 3: t[at] = static_cast<char>(pick(256)); break;
        default: {
          // A stretch copied elsewhere: members and windows twice.
          const std::size_t length = 1 + pick(std::min<std::size_t>(200, t.size() - at));
          t.insert(pick(t.size()), t.substr(at, length));
        }
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    expect_sound(t);
    // A fatal failure in expect_sound returns only to this point. Leaving here keeps the first bad
    // round, named by the trace, from being buried under thousands of others.
    if (::testing::Test::HasFatalFailure()) return taken;
    if (read_case_text(t).value) ++taken;
  }
  return taken;
}

TEST(Case_File_Random, MutatedFilesGiveACaseOrAProblemNeverAnythingElse) {
  constexpr int Rounds = 10000;
  const int taken = cases_among_mutations(small_case_text(), 20261224, Rounds);
  // Changes inside texts and numbers leave a sound case: the test reaches
  // past the parser into the checks.
  EXPECT_GT(taken, Rounds / 100);
  // With 10000 rounds more than 100 and fewer than 5000 have to give a case. Too few would mean
  // that the changes hardly get beyond the parser, too many that they hardly damage anything.
  EXPECT_LT(taken, Rounds / 2);
}

}  // namespace

namespace {

// The case of five kinds with inputs and a curve, as a file of version 2.
Calculation_Case curve_case() {
  Calculation_Case c = five_kinds_case();
  c.windows[0].inputs->friction = Friction_Law::colebrook_white;
  // Runs the window again after its friction law was changed, so that the kept result is the one
  // these inputs give. Without it the inputs would disagree with the result and the curve could
  // not use the window.
  c.windows[0] = run_window(1, *c.windows[0].inputs);
  // The range ends at a flow of 22.5 and has 91 points; the pump points are pairs of flow and
  // head. They are not sorted by flow, so the file has to keep their order, and 0.1 + 0.2 puts a
  // number with a last-bit difference among them.
  c.curve = Curve_Settings{{22.5, 91}, {{0, 31.5}, {12.5, 27}, {0.1 + 0.2, 30}}};
  return c;
}

std::string changed_v2(const std::function<void(Json&)>& change) {
  Json j = Json::parse(case_text(curve_case()));
  change(j);
  return j.dump(2);
}

}  // namespace

// Inputs that do not give the window's result open with the file (its
// report and total stay usable); the curve names the window and why.
TEST(Case_File, InputsThatGiveAnotherResultOpenButTheCurveCannotRunThem) {
  struct Change {
    std::function<void(Json&)> change;
    int window;  // index, 0-based
    const char* why;
  };
  const Change changes[] = {
      {[](Json& j) { j["output_windows"][0]["inputs"]["fields"][0] = "50"; }, 0, "another diameter"},
      {[](Json& j) { j["output_windows"][0]["inputs"]["fields"][0] = "abc"; }, 0, "a field the run refuses"},
      {[](Json& j) { j["output_windows"][3]["inputs"]["surface"] = nullptr; }, 3,
       "no surface where the run asked for one"},
  };
  const Calculation_Case saved = curve_case();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.why);
    const Case_Reading reading = read_case_text(changed_v2(c.change));
    ASSERT_TRUE(reading.value) << reading.problem;
    // The row gives an index, but the plan names windows by number, and the two differ. The number
    // is taken from the case just read.
    const int number = reading.value->windows[static_cast<std::size_t>(c.window)].number;
    const Curve_Plan plan = plan_system_curve(curve_windows(reading.value->windows));
    bool named = false;
    for (const Unusable_Row& u : plan.unusable)
      if (u.number == number) named = u.reason.starts_with("Die Eingaben des Fensters ergeben nicht sein Ergebnis");
    EXPECT_TRUE(named);
    // Being named as unusable is not enough: the window must also be missing from the elements
    // that the curve runs, or its wrong inputs would still add to it.
    for (const Curve_Element& e : plan.elements) EXPECT_NE(e.number, number);
    const Curve_Plan whole = plan_system_curve(curve_windows(saved.windows));
    // The control: the unchanged case has no unusable window, so what the plan reports above comes
    // from the one change made to the file.
    EXPECT_TRUE(whole.unusable.empty()) << "the file as written runs every window";
  }
}

TEST(Case_File, InputsAndTheCurveMakeVersion2AndReadBackAsWritten) {
  const Calculation_Case c = curve_case();
  const std::string text = case_text(c);
  EXPECT_EQ(Json::parse(text)["version"], 2);
  const Calculation_Case back = read_back(text);
  EXPECT_EQ(case_text(back), text);

  ASSERT_EQ(back.windows.size(), c.windows.size());
  for (std::size_t i = 0; i < c.windows.size(); ++i) {
    SCOPED_TRACE(c.windows[i].number);
    ASSERT_TRUE(back.windows[i].inputs);
    const Run_Inputs& was = *c.windows[i].inputs;
    const Run_Inputs& is = *back.windows[i].inputs;
    EXPECT_EQ(is.selection, was.selection);
    EXPECT_EQ(is.first_option, was.first_option);
    EXPECT_EQ(is.field_texts, was.field_texts);
    EXPECT_EQ(is.medium_texts, was.medium_texts);
    EXPECT_EQ(is.friction, was.friction);
    EXPECT_EQ(is.surface, was.surface);
    EXPECT_EQ(is.branch_flow.has_value(), was.branch_flow.has_value());
    if (was.branch_flow) {
      EXPECT_EQ(is.branch_flow->text, was.branch_flow->text);
    }
    EXPECT_EQ(is.roughness.has_value(), was.roughness.has_value());
    if (was.roughness) {
      EXPECT_EQ(is.roughness->text, was.roughness->text);
    }
    // Run again, the inputs read give the window's result.
    const Run_Events again = run_calculation(is);
    ASSERT_TRUE(again.result);
    EXPECT_TRUE(same_bits(again.result->loss_1, back.windows[i].kept->result.loss_1));
  }
  EXPECT_EQ(back.windows[0].inputs->friction, Friction_Law::colebrook_white);
  ASSERT_TRUE(back.windows[1].inputs->branch_flow);
  EXPECT_EQ(back.windows[1].inputs->branch_flow->text, "4");
  ASSERT_TRUE(back.curve);
  EXPECT_EQ(back.curve->range.points, 91);
  EXPECT_TRUE(same_bits(back.curve->range.q_max, 22.5));
  ASSERT_EQ(back.curve->pump.size(), 3u);
  EXPECT_TRUE(same_bits(back.curve->pump[2].flow, 0.1 + 0.2));

  // A curve alone makes version 2 as well; a case with neither stays 1.
  Calculation_Case curve_only = five_window_case();
  // A curve with default settings is still a curve: its presence, not its content, decides the
  // version. It reads back with q_max at 0, so zero is a valid range end, whereas a negative one
  // is refused.
  curve_only.curve = Curve_Settings{};
  EXPECT_EQ(Json::parse(case_text(curve_only))["version"], 2);
  EXPECT_EQ(read_back(case_text(curve_only)).curve->range.q_max, 0);
  EXPECT_EQ(Json::parse(case_text(five_window_case()))["version"], 1);
}

TEST(Case_File, AVersion1FileOpensWithItsWindowsWithoutInputs) {
  const Calculation_Case back = read_back(case_text(five_window_case()));
  for (const Case_Window& w : back.windows) EXPECT_FALSE(w.inputs) << w.number;
  EXPECT_FALSE(back.curve);
  // Version 1 knows neither member.
  const Calculation_Case with_inputs = curve_case();
  // Taken from a sound file of version 2, so nothing in the member itself is wrong. It is refused
  // as unknown only because the file around it says version 1, and a reader that ignored the
  // version would accept it.
  Json inputs = Json::parse(case_text(with_inputs))["output_windows"][0]["inputs"];
  EXPECT_EQ(read_case_text(changed([&](Json& j) { j["output_windows"][0]["inputs"] = inputs; })).problem,
            "Der Eintrag „output_windows[0].inputs“ ist unbekannt.");
  EXPECT_EQ(read_case_text(changed([](Json& j) { j["curve"] = Json::object(); })).problem,
            "Der Eintrag „curve“ ist unbekannt.");
}

TEST(Case_File, DamagedInputsAndCurvesAreRefusedWithWhatIsWrong) {
  struct Damage {
    std::string text;
    std::string problem;
    const char* why;
  };
  const std::string in = "output_windows[0].inputs";
  // Inputs repeat what the window's calculation also holds: the element, the medium's texts, the
  // roughness and the branch flow. Where the two differ, or only one of them has an answer, the
  // file is refused. A changed field text or surface has no such counterpart and opens, with the
  // curve reporting it instead. Points are allowed from 2 to 500, so 1 and 501 are tried.
  const Damage cases[] = {
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["element"]["kind"] = 2; }),
       "Der Eintrag „" + in + ".element“ paßt nicht zur Berechnung des Fensters.", "another element"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["medium"]["volume_flow"] = "20"; }),
       "Der Eintrag „" + in + ".medium“ paßt nicht zur Berechnung des Fensters.", "another flow than the report's"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["roughness"] = "0,5"; }),
       "Der Eintrag „" + in + ".roughness“ paßt nicht zur Berechnung des Fensters.", "another roughness"},
      {changed_v2([](Json& j) { j["output_windows"][1]["inputs"]["branch_flow"] = "5"; }),
       "Der Eintrag „output_windows[1].inputs.branch_flow“ paßt nicht zur Berechnung des Fensters.",
       "another branch flow"},
      {changed_v2([](Json& j) { j["output_windows"][1]["inputs"]["branch_flow"] = 4; }),
       "Der Eintrag „output_windows[1].inputs.branch_flow“ ist kein Text und nicht null.", "an answer as a number"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["surface"] = "ja"; }),
       "Der Eintrag „" + in + ".surface“ ist nicht true, false oder null.", "the surface as a text"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["friction_law"] = "blasius"; }),
       "Ein Reibungsgesetz „blasius“ („" + in + ".friction_law“) gibt es nicht.", "an unknown law"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"].erase("friction_law"); }),
       "Der Eintrag „" + in + ".friction_law“ fehlt.", "no law"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["fields"][1] = "100000"; }),
       "Der Text in „" + in + ".fields[1]“ hat 6 Zeichen; das Feld fasst höchstens 5.", "a field text too long"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["fields"].push_back("1"); }),
       "Das Element 1.1 hat 2 Eingabefelder; „" + in + ".fields“ nennt 3.", "a field too many"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["colour"] = "rot"; }),
       "Der Eintrag „" + in + ".colour“ ist unbekannt.", "an unknown member"},
      {changed_v2([](Json& j) { j["output_windows"][0]["calculation"] = nullptr; }),
       "Der Eintrag „" + in + "“ steht nur bei einem Fenster mit Berechnung.", "inputs without a calculation"},
      {changed_v2([](Json& j) { j["curve"]["points"] = 1; }),
       "Die Zahl der Punkte 1 in „curve.points“ liegt nicht zwischen 2 und 500.", "one point"},
      {changed_v2([](Json& j) { j["curve"]["points"] = 501; }),
       "Die Zahl der Punkte 501 in „curve.points“ liegt nicht zwischen 2 und 500.", "too many points"},
      {changed_v2([](Json& j) { j["curve"]["points"] = 41.5; }), "Der Eintrag „curve.points“ ist keine ganze Zahl.",
       "points with a fraction"},
      {changed_v2([](Json& j) { j["curve"]["q_max"] = -1; }),
       "Der größte Volumenstrom in „curve.q_max“ ist kleiner als Null.", "a negative range"},
      {changed_v2([](Json& j) { j["curve"]["pump"][1]["flow"] = -0.5; }),
       "Der Volumenstrom in „curve.pump[1].flow“ ist kleiner als Null.", "a pump point below zero flow"},
      {changed_v2([](Json& j) { j["curve"]["pump"][1].erase("head"); }), "Der Eintrag „curve.pump[1].head“ fehlt.",
       "a pump point without its head"},
      {changed_v2([](Json& j) {
         // The curve already has three pump points; eight more make 11, one above the ten allowed.
         for (int i = 0; i < 8; ++i) j["curve"]["pump"].push_back(j["curve"]["pump"][0]);
       }),
       "Die Pumpenkennlinie in „curve.pump“ hat 11 Punkte; sie fasst höchstens 10.", "eleven pump points"},
      {changed_v2([](Json& j) { j["curve"]["pump"] = Json::array(); }), "", "no pump points are sound"},
      {changed_v2([](Json& j) { j["output_windows"][0]["inputs"]["roughness"] = nullptr; }),
       "Der Eintrag „" + in + ".roughness“ paßt nicht zur Berechnung des Fensters.",
       "no roughness where the run asked for one"},
      {changed_v2([](Json& j) { j["output_windows"][3]["inputs"]["roughness"] = "0,1"; }),
       "Der Eintrag „output_windows[3].inputs.roughness“ paßt nicht zur Berechnung des Fensters.",
       "a roughness where the run asked for none"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.why);
    const Case_Reading reading = read_case_text(d.text);
    EXPECT_EQ(reading.problem, d.problem);
    EXPECT_EQ(reading.value.has_value(), d.problem.empty());
  }
  // A member given twice, inside the inputs.
  std::string twice = case_text(curve_case());
  const std::size_t at = twice.find("\"surface\"");
  ASSERT_NE(at, std::string::npos);
  // Written into the text because the Json type holds each name once and could not produce the
  // repetition. The new member stands directly before the existing one, and the problem names it
  // by its bare name, without the path.
  twice.insert(at, "\"surface\": true, ");
  EXPECT_EQ(read_case_text(twice).problem, "Der Eintrag „surface“ steht zweimal in einem Objekt.");
}

TEST(Case_File_Random, Version2FilesCutOrMutatedGiveACaseOrAProblem) {
  Calculation_Case c = curve_case();
  c.windows = {c.windows[1], c.windows[3]};  // the branch piece and the bend
  const std::string text = case_text(c);
  // Stops before the length that lacks only the final line end, since that file is still complete.
  // The bytes of the inputs and the curve are cut here too, which the small file of version 1 does
  // not contain.
  for (std::size_t length = 0; length + 1 < text.size(); ++length)
    ASSERT_FALSE(read_case_text(std::string_view(text).substr(0, length)).value) << "cut at " << length;
  constexpr int Rounds = 5000;
  // The bounds are the same shares as for version 1: of 5000 rounds more than 50 and fewer than
  // 2500 have to give a case. Each round also passes through expect_sound, so inputs and curve
  // have to survive writing and reading again.
  const int taken = cases_among_mutations(text, 20261225, Rounds);
  EXPECT_GT(taken, Rounds / 100);
  EXPECT_LT(taken, Rounds / 2);
}
