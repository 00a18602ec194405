// SPDX-License-Identifier: MIT
#include "run/calculation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "element/catalogue.h"
#include "model/session.h"
#include "run/report.h"
#include "support/script_host.h"

namespace {

// Shared by the tests of other shapes, fittings and expansions, where laminar flow ends the run. A
// plain pipe (group 1, kind 1) is computed in laminar flow too and does not show this text.
constexpr const char* Laminar_Message =
    "Achtung: Mit den angegebenen Daten ergibt sich eine laminare Strömungsform. Eine Berechnung "
    "ist bei diesem Element nur für den turbulenten Bereich möglich!\rBitte vergrößern Sie den "
    "Volumenstrom oder verkleinern Sie den Rohrdurchmesser!";

// Expected when an input is readable but a result leaves the range of finite numbers. The
// punctuation after the first word is part of the compared text.
constexpr const char* Not_Computable_Message =
    "Achtung!: Mit den angegebenen Daten kann keine Berechnung durchgeführt werden!\rBitte "
    "überprüfen Sie die Eingabewerte!";

// A session on one element with a scripted screen; `run` presses F3.
class Calculation : public ::testing::Test {
 protected:
  // Must be declared before host, which is constructed with a reference to it; members are
  // initialised in declaration order.
  Session session;
  Script_Host host{session};

  // Every test starts on element 1.1 with its default entries, so a test only types the fields it
  // wants to change.
  Calculation() { select(1, 1); }

  void select(Element_Group g, Element_Kind k) { select_element(session, {g, k}); }
  // Puts the text into the scripted screen, not into the session, so it has to pass through the
  // run's own reading of the fields.
  void type(int field, std::string text) { host.element_texts[field] = std::move(text); }
  void type_medium(Medium_Field field, std::string text) { host.medium_texts[field] = std::move(text); }
  void run() { run_calculation(session, host); }

  bool report_written() const { return !host.reports.empty(); }
  // Uses at(0), which throws when no result was stored; tests therefore assert report_written()
  // first.
  const Loss_Result& result() const { return host.results.at(0); }
  const std::string& report() const { return host.reports.at(0); }
  // Requires a line break on both sides, so a match covers the whole line and not a part of a
  // longer one. The very first line of a report can't be found this way.
  bool report_has_line(std::string_view line) const {
    return report().find(std::string("\r\n") + std::string(line) + "\r\n") != std::string::npos;
  }
  // Opened minus closed result windows: 1 after a run that delivers a report, 0 after one that
  // stopped, whether or not it had opened a window.
  int windows_left() const { return host.windows_opened - host.windows_closed; }
};

TEST_F(Calculation, DefaultsAskForRoughnessAndGiveTheTurbulentPipe) {
  run();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.prompts, std::vector<std::string>{"roughness"});
  ASSERT_TRUE(report_written());
  EXPECT_EQ(windows_left(), 1);
  const Loss_Result& r = result();
  // The default 1 m^3/h through 100 mm gives v = (1 / 3600) / (π · 0.1² / 4) = 0.035368 m/s, shown
  // rounded as 0,04.
  EXPECT_NEAR(r.velocity_1, 0.035368, 5e-7);
  EXPECT_NEAR(r.reynolds_1, 3536.07, 0.005);
  EXPECT_EQ(r.velocity_1_text, "0,04");
  EXPECT_EQ(r.reynolds_1_text, "3536");
  EXPECT_FALSE(r.laminar);
  EXPECT_NEAR(r.lambda, 0.042350, 5e-7);
  EXPECT_EQ(session.roughness_text, "0,1");
  EXPECT_DOUBLE_EQ(session.pipe_roughness, 0.1);
  EXPECT_TRUE(r.in_millibar);
  EXPECT_TRUE(report_has_line("Rohrrauhigkeit in mm:\t\t0,1"));
  EXPECT_EQ(report().find("Zeta-Wert:"), std::string::npos);
}

TEST_F(Calculation, SmoothPipeTakesTheTypedRoughness) {
  host.roughness_answers = {std::string("0")};
  run();
  ASSERT_TRUE(report_written());
  EXPECT_NEAR(result().lambda, 0.041030, 5e-7);
  // The literal is in bar, and the factor 1000 turns it into the millibar that loss_1 holds for
  // small losses.
  EXPECT_NEAR(result().loss_1, 2.5657e-6 * 1000, 5e-8);  // millibar
  EXPECT_EQ(result().lambda_text, "0,0410");
}

TEST_F(Calculation, LaminarPipeNeedsNoRoughness) {
  // Reynolds falls with 1/d at a fixed flow, so doubling the default 100 mm halves 3536 to 1768,
  // below the limit of 2320. The friction number is then 64 / Re, which has no roughness in it:
  // neither the prompt nor the report line appears.
  type(1, "200");
  run();
  EXPECT_TRUE(host.prompts.empty());
  ASSERT_TRUE(report_written());
  EXPECT_TRUE(result().laminar);
  EXPECT_NEAR(result().reynolds_1, 1768.03, 0.005);
  EXPECT_DOUBLE_EQ(result().lambda, 64 / result().reynolds_1);
  EXPECT_TRUE(report_has_line("Strömungsform:\t\t\tlaminar"));
  EXPECT_EQ(report().find("Rohrrauhigkeit"), std::string::npos);
  EXPECT_NE(report().find("Rohrreibungszahl:"), std::string::npos);
}

// The README's pipe, DN 100 with 20 m^3/h and k = 0,1 mm, in the rough
// range: the report names Colebrook-White only when the run used it.
TEST_F(Calculation, FrictionLawOfTheTurbulentPipe) {
  struct Case {
    Friction_Law law;
    Real lambda;
    Real loss;  // millibar
    // Neighbouring report lines joined by their breaks, so one search checks the wording, the
    // values and their order together.
    const char* lines;
  } cases[] = {
      {Friction_Law::program, 0.020500, 0.512758,
       "Rohrreibungszahl:\t\t\t0,0205\r\nDruckverlust in Millibar:\t\t0,513"},
      {Friction_Law::colebrook_white, 0.022986, 0.574947,
       "Rohrreibungszahl:\t\t\t0,0230\r\nReibungsgesetz:\t\t\tColebrook-White\r\n"
       "Druckverlust in Millibar:\t\t0,575"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Each law gets its own session and host, so entries and reports of the previous case can't
    // leak in.
    Session s;
    Script_Host h{s};
    select_element(s, {1, 1});
    s.friction = c.law;
    // Twenty times the default flow gives Re ≈ 70700. With 1 m of pipe the loss is about 25.01
    // mbar times lambda: 0.0205 gives 0.513 and 0.022986 gives 0.575.
    h.medium_texts[Medium_Field::volume_flow] = "20";
    run_calculation(s, h);
    ASSERT_EQ(h.reports.size(), 1u);
    EXPECT_NEAR(h.results[0].lambda, c.lambda, 5e-7);
    EXPECT_NEAR(h.results[0].loss_1, c.loss, 5e-7);
    EXPECT_NE(h.reports[0].find(c.lines), std::string::npos) << h.reports[0];
    // Compares two truth values, so the test fails both when the law's line is missing and when it
    // appears under the program's own law.
    EXPECT_EQ(h.reports[0].find("Reibungsgesetz") != std::string::npos, c.law == Friction_Law::colebrook_white);
  }
}

// Where no turbulent pipe friction is computed, the law changes nothing.
TEST_F(Calculation, FrictionLawLeavesLaminarPipesAndFittingsAsTheyAre) {
  struct Case {
    Element_Group group;
    Element_Kind kind;
    // Null keeps the element's default entry; the pipe needs 200 mm to become laminar.
    const char* field_1;
  } cases[] = {{1, 1, "200"}, {2, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << "." << c.kind);
    std::vector<std::string> reports;
    for (const Friction_Law law : {Friction_Law::program, Friction_Law::colebrook_white}) {
      Session s;
      Script_Host h{s};
      select_element(s, {c.group, c.kind});
      s.friction = law;
      if (c.field_1) h.element_texts[1] = c.field_1;
      run_calculation(s, h);
      ASSERT_EQ(h.reports.size(), 1u);
      reports.push_back(h.reports[0]);
    }
    // Compares whole reports, so even a changed digit or an added line about the law would show.
    EXPECT_EQ(reports[0], reports[1]);
  }
}

// Other shape, A = 1 m^2, U = 4 m: d = 1000 mm and v = V / 3600, so
// Re = ρ · 10^6 / η comes out exactly.
TEST_F(Calculation, ReynoldsExactly2320IsTurbulent) {
  // The hydraulic diameter is 4A / U = 4 · 1 / 4 = 1 m, and 3600 m^3/h through 1 m^2 is 1 m/s.
  // With a density of 2320 Re lands on the limit itself, which counts as turbulent, so the
  // roughness prompt follows.
  select(1, 5);
  type(1, "1");
  type(2, "4");
  type_medium(Medium_Field::volume_flow, "3600");
  type_medium(Medium_Field::viscosity, "1E6");
  type_medium(Medium_Field::density, "2320");
  run();
  ASSERT_TRUE(report_written());
  EXPECT_EQ(result().reynolds_1, 2320);
  EXPECT_FALSE(result().laminar);
  EXPECT_EQ(host.prompts, std::vector<std::string>{"roughness"});
}

TEST_F(Calculation, LaminarOtherShapeAbortsAndGivesTheWindowBack) {
  select(1, 5);
  type(1, "1");
  type(2, "4");
  type_medium(Medium_Field::volume_flow, "3600");
  type_medium(Medium_Field::viscosity, "1E6");
  // One less than in the test above gives Re = 2319, just on the laminar side.
  type_medium(Medium_Field::density, "2319");
  run();
  EXPECT_FALSE(report_written());
  EXPECT_EQ(host.message_lines(), std::vector<std::string>{Laminar_Message});
  // The window is already open when the laminar flow is found, so the abort has to close it again;
  // counting both sides tells this apart from a run that never opened one.
  EXPECT_EQ(host.windows_opened, 1);
  EXPECT_EQ(host.windows_closed, 1);
  EXPECT_TRUE(host.prompts.empty());
  EXPECT_TRUE(session.state.run_aborted);
}

TEST_F(Calculation, LaminarFittingAbortsWithOneMessage) {
  select(2, 2);
  type_medium(Medium_Field::volume_flow, "0,01");
  run();
  EXPECT_FALSE(report_written());
  EXPECT_EQ(host.message_lines(), std::vector<std::string>{Laminar_Message});
  EXPECT_EQ(windows_left(), 0);
}

TEST_F(Calculation, ExpansionIntoALargePipeTurnsLaminar) {
  select(3, 1);
  // Only the second pipe is laminar: 7072 · 50 / 1000 ≈ 354. A check of the inlet alone would let
  // this run through.
  type(2, "1000");  // Re1 ≈ 7072 at 50 mm, Re2 ≈ 354 at 1000 mm
  run();
  EXPECT_FALSE(report_written());
  EXPECT_EQ(host.message_lines(), std::vector<std::string>{Laminar_Message});
  EXPECT_EQ(windows_left(), 0);
}

TEST_F(Calculation, CancelledRoughnessPromptLeavesNoWindowAndNoMessage) {
  // An empty optional stands for the user's cancel. The run ends without a message, but the window
  // opened before the prompt must still be closed.
  host.roughness_answers = {std::nullopt};
  run();
  EXPECT_FALSE(report_written());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.windows_opened, 1);
  EXPECT_EQ(host.windows_closed, 1);
}

TEST_F(Calculation, RefusedRoughnessIsReportedAndTheRunStops) {
  // Only the refused text is typed; the scripted user then cancels.
  host.roughness_answers = {std::string("-0,1")};
  run();
  EXPECT_FALSE(report_written());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Falsche oder keine Eingabe im Eingabefeld!\rBitte berichtigen!");
  EXPECT_EQ(windows_left(), 0);
}

// Reading covers the fields before any value is checked. The single message names the length
// field, not the zero diameter, which shows that the checks were not reached.
TEST_F(Calculation, UnreadableFieldStopsBeforeTheChecksAndOpensNoWindow) {
  type(1, "0");  // would fail a check, but checks do not run
  type(2, "12a");
  run();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].text.find(">> Rohrlänge L in Meter: <<"), std::string::npos);
  EXPECT_EQ(host.windows_opened, 0);
  EXPECT_FALSE(session.state.inputs_ok);
}

TEST_F(Calculation, FailedCheckOpensNoWindow) {
  // Zero is readable, so the run gets past reading and stops at the value check, still before a
  // window is opened.
  type(1, "0");
  run();
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.windows_opened, 0);
  EXPECT_FALSE(session.state.checks_ok);
}

// The first half shows a zero density suppressing the branch prompt, so the scripted cancel goes
// unused and the density check reports. In the second half the prompt comes and is cancelled: a
// window is opened and closed again, with neither message nor report.
TEST_F(Calculation, CancelledBranchPromptStillRunsTheChecks) {
  select(5, 5);
  host.branch_flow_answers = {std::nullopt};
  type_medium(Medium_Field::density, "0");  // density 0: the branch prompt does not come
  run();
  EXPECT_TRUE(host.prompts.empty());
  EXPECT_EQ(host.messages.size(), 1u);  // the density check

  Session s2;
  select_element(s2, {5, 5});
  Script_Host h2{s2};
  h2.branch_flow_answers = {std::nullopt};
  run_calculation(s2, h2);
  EXPECT_EQ(h2.prompts, std::vector<std::string>{"branch_flow"});
  EXPECT_TRUE(h2.messages.empty());
  EXPECT_EQ(h2.windows_opened, 1);
  EXPECT_EQ(h2.windows_closed, 1);
  EXPECT_TRUE(h2.reports.empty());
}

TEST_F(Calculation, ResultsThatWouldNotBeNumbersAreRefused) {
  // Both entries are readable and positive; only their quotient, around 1e600, is too large. The
  // refusal comes before the roughness prompt, so the user isn't asked for a value that can't
  // help.
  type_medium(Medium_Field::density, "1e300");
  type_medium(Medium_Field::viscosity, "1e-300");  // Re overflows
  run();
  EXPECT_FALSE(report_written());
  EXPECT_EQ(host.message_lines(), std::vector<std::string>{Not_Computable_Message});
  EXPECT_EQ(windows_left(), 0);
  EXPECT_TRUE(host.prompts.empty());
}

TEST_F(Calculation, HugeResultsKeepEveryIntegerDigit) {
  type(1, "0,001");  // 1 µm: v ≈ 3.5e8 m/s
  host.roughness_answers = {std::string("0")};
  run();
  ASSERT_TRUE(report_written());
  const Loss_Result& r = result();
  EXPECT_EQ(r.reynolds_1_text, "3,54E+08");
  EXPECT_FALSE(r.in_millibar);
  // Every digit before the comma survives the 10-character capacity.
  const std::string integer_part = r.loss_1_text.substr(0, r.loss_1_text.find(','));
  // Ensures at least 11 integer digits, more than the capacity of 10; with a smaller loss the next
  // check would prove nothing.
  ASSERT_GT(r.loss_1, 1e10);
  // A number from 10^n up to 10^(n+1) has n + 1 integer digits, so 1.2e10, for example, needs 11.
  EXPECT_EQ(integer_part.size(), static_cast<std::size_t>(std::floor(std::log10(r.loss_1))) + 1);
}

struct Height_Case {
  const char* height;
  const char* density;
  const char* loss_text;
  bool in_millibar;
  const char* why;
};

TEST_F(Calculation, HeightDifference) {
  // The loss is density · 9.81 · height: 999.8 · 9.81 · 10 = 98080 Pa, or 980.804 mbar. The last
  // two rows straddle the change of unit: 10,2 m gives 1.00062 bar, shown as 1,001 in bar, while
  // 10,19 m gives 0.999639 bar, shown as 999,639 in millibar.
  const Height_Case cases[] = {
      {"10", "999,8", "980,804", true, "defaults: 0.98080 bar"},
      {"0", "999,8", "0,000", true, "no height"},
      {"-5", "999,8", "-490,402", true, "a negative height gives a negative loss"},
      {"10,2", "1000", "1,001", false, "just above 1 bar stays in bar"},
      {"10,19", "1000", "999,639", true, "just below 1 bar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Session s;
    select_element(s, {10, 1});
    Script_Host h{s};
    h.element_texts[1] = c.height;
    h.medium_texts[Medium_Field::density] = c.density;
    run_calculation(s, h);
    ASSERT_EQ(h.reports.size(), 1u);
    EXPECT_EQ(h.results[0].loss_1_text, c.loss_text);
    EXPECT_EQ(h.results[0].in_millibar, c.in_millibar);
    EXPECT_TRUE(h.prompts.empty());
    EXPECT_TRUE(h.messages.empty());
    // Height alone involves no flow, so the Reynolds text stays empty instead of showing a zero.
    EXPECT_EQ(h.results[0].reynolds_1_text, "");
  }
}

TEST_F(Calculation, HeightDifferenceStillChecksTheMedium) {
  select(10, 1);
  // The volume flow has no part in the height loss, yet a zero still stops the run before the
  // window opens.
  type_medium(Medium_Field::volume_flow, "0");
  run();
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.windows_opened, 0);
}

TEST_F(Calculation, OverflowingHeightDifferenceIsRefused) {
  select(10, 1);
  // Each factor is readable on its own, but the product of about 1e600 is not finite. This element
  // is refused with the same message as the pipe.
  type(1, "1e300");
  type_medium(Medium_Field::density, "1e300");
  run();
  EXPECT_FALSE(report_written());
  EXPECT_EQ(host.message_lines(), std::vector<std::string>{Not_Computable_Message});
  EXPECT_EQ(windows_left(), 0);
}

TEST_F(Calculation, ZetaTextsOfFixedAndRoundedValues) {
  struct Case {
    Element_Group g;
    Element_Kind k;
    const char* zeta_text;
    const char* why;
  };
  // The number of decimals depends on the element. The 0.35 row guards the rounding: the double
  // nearest to 0.35 lies slightly below it, so plain formatting to one decimal would give 0,3.
  const Case cases[] = {
      {2, 2, "0,05", "rounded inlet shows its fixed text"},
      {3, 3, "0,4", "contraction 2:1 gives 0.35, a tie that rounds up"},
      {5, 1, "1,30", "tee with two decimals"},
      {9, 1, "34,00", "orifice at m = 0.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Session s;
    select_element(s, {c.g, c.k});
    Script_Host h{s};
    h.medium_texts[Medium_Field::volume_flow] = "10";  // turbulent everywhere
    run_calculation(s, h);
    // The condition keeps the failure text from reading messages[0] when the run ended without a
    // message.
    ASSERT_EQ(h.reports.size(), 1u) << (h.messages.empty() ? "" : h.messages[0].text);
    EXPECT_EQ(s.zeta.zeta_text, c.zeta_text);
  }
}

}  // namespace

namespace {

TEST_F(Calculation, FieldTextsAreReportedAsTyped) {
  // The trailing zero tells the typed text from a reformatted 1.5: the report must repeat the
  // entry itself.
  type(2, "1,50");
  run();
  ASSERT_TRUE(report_written());
  EXPECT_TRUE(report_has_line("Rohrlänge L in Meter:\t\t1,50"));
}

}  // namespace
