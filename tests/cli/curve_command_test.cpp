// SPDX-License-Identifier: MIT
#include "cli/curve_command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <sstream>

#include "cli/batch.h"
#include "core/numbers.h"
#include "element/catalogue.h"
#include "run/system_curve.h"
#include "support/calc_run.h"
#include "support/case_fixture.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

// The shortest text of a flow, with a decimal comma, as a user types it.
std::string typed(Real value) {
  char buffer[64];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // value, and its decimal point does not depend on the locale. So a flow passed as text loses
  // nothing: 0.5 becomes 0,5.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return replace_char(std::string(buffer, end), '.', ',');
}

// zavrolin-calc's arguments for the window's inputs at another flow.
std::vector<std::string> single_run_args(const Run_Inputs& in, const std::string& flow,
                                         const std::string& branch_flow) {
  std::vector<std::string> args{"--element", element_code_text(in.selection), "--json"};
  // Only as many texts are passed as the kind has fields; more would be refused as a usage error.
  const std::size_t fields = field_definitions(in.selection.group, in.selection.kind).size();
  for (std::size_t i = 0; i < fields; ++i) args.insert(args.end(), {"--field", in.field_texts[i]});
  // For kinds that ask about the surface, the answer is kept in surface, and a missing one counts
  // as smooth, as in a run without --choice. For the other kinds first_option holds the choice.
  const bool surface = choice_definition(in.selection.group, in.selection.kind).mode == Choice_Mode::surface_question;
  const bool first = surface ? in.surface.value_or(true) : in.first_option;
  args.insert(args.end(), {"--choice", first ? "1" : "2", "--medium", in.medium_text(Medium_Field::name), "--flow",
                           flow, "--density", in.medium_text(Medium_Field::density), "--viscosity",
                           in.medium_text(Medium_Field::viscosity), "--friction",
                           in.friction == Friction_Law::colebrook_white ? "colebrook" : "standard"});
  if (in.roughness) args.insert(args.end(), {"--roughness", in.roughness->text});
  // An empty text means that the window is no branch piece, so the option is left out.
  if (!branch_flow.empty()) args.insert(args.end(), {"--branch-flow", branch_flow});
  return args;
}

// Three pump points that meet the plan's curve once, between 10 and 15.
std::vector<std::string> pump_above_below(const Curve_Plan& plan) {
  // The curve must have a head at a flow of 10, as the value is taken without a check. With h for
  // that head, the parabola through the three points is h + 6 - 0,04 q²: 2 m above h at 10 and 3 m
  // below it at 15, which puts the crossing with a rising curve between them.
  const Real h = *system_head(plan, 10).head;
  return {"0:" + typed(h + 6), "10:" + typed(h + 2), "20:" + typed(h - 10)};
}

class Curve_Command : public testing::Test {
 protected:
  // Each test gets the case both as an object, to change or to compute with, and as a file for the
  // command. Changing c later does not change the file, so tests that alter it write a new one.
  void SetUp() override {
    c = five_kinds_case();
    file = folder.write("lauf.zavrolin", case_text(c)).string();
  }

  const Temp_Folder folder{"zavrolin-curve-command"};
  Calculation_Case c;
  std::string file;
};

}  // namespace

TEST_F(Curve_Command, EachPointIsTheSumOfTheSingleRunsAtTheScaledFlows) {
  // Every window has 10 m^3/h, the design flow; 31 points to 15 step by
  // 0,5, so each scaled flow is a text zavrolin-calc takes.
  const Calc_Outcome o = calc({"--case", file, "--curve", "--flows", "15:31", "--json"});
  // Status 1 is allowed here, since a curve with gaps is still printed. Status 2 would mean there
  // is no JSON to parse.
  ASSERT_NE(o.status, 2) << o.err;
  const Json j = Json::parse(o.out);
  ASSERT_EQ(j["points"].size(), 31u);
  EXPECT_EQ(j["design_flow"], 10.0);
  int broken = 0;
  for (int k = 0; k <= 30; ++k) {
    const Json& point = j["points"][static_cast<std::size_t>(k)];
    const Real q = point["flow"];
    // Exact equality is possible because multiples of one half have an exact binary form.
    EXPECT_EQ(q, 0.5 * k);
    SCOPED_TRACE(q);
    Real head = 0;
    bool stopped = false;
    for (const Case_Window& w : c.windows) {
      const Run_Inputs& in = *w.inputs;
      // A height difference does not depend on the flow, so it counts at every point, also at
      // zero. It is run at a flow of 1 because a single run refuses a flow of zero.
      if (w.kept->selection.group == Height_Group) {
        const Calc_Outcome single = calc(single_run_args(in, "1", ""));
        ASSERT_EQ(single.status, 0) << single.err;
        const Json r = Json::parse(single.out);
        // loss_1 is in millibar or in bar, depending on in_millibar; dividing by 1000 brings it to
        // bar before it is turned into metres with the window's own density.
        head += delivery_head_metres(r["loss_1"].get<Real>() / (r["in_millibar"] ? 1000 : 1), w.kept->medium.density);
        continue;
      }
      // Without flow the other windows add no head, and a single run at zero would be refused and
      // wrongly count as a gap.
      if (q == 0) continue;
      // The branch flow scales with the total flow, so their ratio stays that of the design. A
      // branch flow of 5 at the design flow of 10 becomes 7,5 at 15.
      const std::string branch = is_branch_piece(in.selection) ? typed(w.kept->branch_flow * q / 10) : "";
      const Calc_Outcome single = calc(single_run_args(in, typed(q), branch));
      if (single.status != 0) {
        // One window that cannot be calculated is enough to leave the whole point without a head,
        // as a sum without it would be too small.
        stopped = true;
        continue;
      }
      const Json r = Json::parse(single.out);
      const Real loss = r["loss_1"].get<Real>() / (r["in_millibar"] ? 1000 : 1);
      head += delivery_head_metres(loss, w.kept->medium.density);
    }
    EXPECT_EQ(point["head"].is_null(), stopped);
    broken += stopped;
    if (!stopped) {
      // The bound is relative because the two sums are formed in different ways and may differ in
      // their last digits.
      EXPECT_NEAR(point["head"].get<Real>(), head, 1e-12 * std::abs(head));
    }
  }
  // The two bounds keep the test meaningful: at least one point must have a gap, and with fewer
  // than 25 gaps at least 7 of the 31 points have their heads compared.
  EXPECT_GT(broken, 0) << "the bend and the valve stop at the smallest flows";
  EXPECT_LT(broken, 25);
  EXPECT_EQ(o.status, 1) << "a broken curve";
  EXPECT_NE(o.err.find("Kennlinie unterbrochen"), std::string::npos) << o.err;
}

TEST_F(Curve_Command, TheCsvHasTheCurveThenTheOperatingPoints) {
  // The expected text is built from the same curve functions that are tested elsewhere by value,
  // so this test is about the columns, the order and the number format of the CSV.
  const Curve_Plan plan = plan_system_curve(curve_windows(c.windows));
  const std::vector<std::string> texts = pump_above_below(plan);
  const Calc_Outcome o = calc({"--case", file, "--curve", "--flows", "15:4", "--pump-point", texts[0],
                               "--pump-point=" + texts[1], "--pump-point", texts[2]});
  std::vector<Pump_Point> pump_points;
  // Reads the points back from the texts given to the command, so both sides fit the pump to
  // exactly the same numbers.
  for (const std::string& text : texts) pump_points.push_back(*read_pump_point_option(text).point);
  const Pump_Fit pump = *fit_pump_curve(pump_points).fit;
  const System_Curve curve = system_curve(plan, {15, 4});
  const std::vector<Operating_Point> points = operating_points(plan, curve, pump);
  ASSERT_EQ(points.size(), 1u);
  std::string expected = "Q;H_Anlage;H_Pumpe\n";
  for (const Curve_Head& h : curve.points)
    expected += full_precision_text(h.flow) + ";" + (h.head ? full_precision_text(*h.head) : "") + ";" +
                full_precision_text(pump.head(h.flow)) + "\n";
  // An empty line separates the two tables, so a reader can tell where the curve ends and the
  // operating points begin.
  expected += "\nBetriebspunkt;Q;H;Druckverlust_bar\n1;" + full_precision_text(points[0].flow) + ";" +
              full_precision_text(points[0].head) + ";" + full_precision_text(points[0].loss) + "\n";
  EXPECT_EQ(o.out, expected);
  EXPECT_EQ(o.status, 0) << o.err;

  // A range so wide that the pump's parabola leaves the number range:
  // its cells stay empty, no "inf" on standard output.
  const Calc_Outcome far = calc({"--case", file, "--curve", "--flows", "1E+300:3", "--pump-point", texts[0],
                                 "--pump-point", texts[1], "--pump-point", texts[2]});
  // The points of this range are 0, 5E+299 and 1E+300. Their squares are near 1E+600, past the
  // largest double of about 1.8E+308, so neither head can be given as a number in the last row.
  EXPECT_EQ(far.out.find("inf"), std::string::npos) << far.out;
  EXPECT_TRUE(
      far.out.ends_with(";;\n\nBetriebspunkt;Q;H;Druckverlust_bar\n" + std::string(No_Operating_Point_Text) + "\n"))
      << far.out;

  // Pump points given that meet nothing.
  const Calc_Outcome none = calc({"--case", file, "--curve", "--flows", "15:4", "--pump-point", "0:1", "--pump-point",
                                  "5:0,5", "--pump-point", "10:0"});
  // This pump falls from 1 m to 0 at a flow of 10 and is too weak for the system. The table keeps
  // its header, and a text takes the place of the rows.
  EXPECT_TRUE(
      none.out.ends_with("\nBetriebspunkt;Q;H;Druckverlust_bar\n" + std::string(No_Operating_Point_Text) + "\n"))
      << none.out;
}

TEST_F(Curve_Command, WithoutOptionsTheCaseSavedRangeAndPumpAreTaken) {
  // No curve saved: 1,5 · Q_design in 41 points, no pump.
  Calc_Outcome o = calc({"--case", file, "--curve"});
  std::istringstream lines(o.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // One header and 41 points. Without a pump there is no second table, so the last line is the
  // last point.
  ASSERT_EQ(rows.size(), 42u);
  EXPECT_TRUE(rows.back().starts_with("15;")) << rows.back();
  EXPECT_TRUE(rows.back().ends_with(";")) << "no pump: " << rows.back();

  std::vector<Pump_Point> pump;
  for (const std::string& text : pump_above_below(plan_system_curve(curve_windows(c.windows))))
    pump.push_back(*read_pump_point_option(text).point);
  // From here on c carries a saved range and pump, which the runs below read from newly written
  // files.
  c.curve = Curve_Settings{{15, 5}, pump};
  const std::string saved = folder.write("mit-pumpe.zavrolin", case_text(c)).string();
  o = calc({"--case", saved, "--curve", "--json"});
  const Json j = Json::parse(o.out);
  ASSERT_EQ(j["points"].size(), 5u);
  // Five points from 0 to 15 are 3,75 apart, so the last one, at index 4, is the end of the range.
  EXPECT_EQ(j["points"][4]["flow"], 15.0);
  EXPECT_FALSE(j["pump"].is_null());
  EXPECT_EQ(j["operating_points"].size(), 1u);
  // Options given win over what is saved.
  o = calc({"--case", saved, "--curve", "--json", "--flows", "6:3", "--pump-point", "0:3", "--pump-point", "1:2",
            "--pump-point", "2:1"});
  const Json k = Json::parse(o.out);
  EXPECT_EQ(k["points"].size(), 3u);
  EXPECT_EQ(k["pump"]["a"], 3.0);

  // Saved pump points that give no curve: the system curve alone, and why.
  c.curve->pump.resize(2);
  // Two saved points are not a mistake in the arguments, so the status is 1 and the system curve
  // is still printed. The same fault in --pump-point options is a usage error with status 2 and no
  // output.
  o = calc({"--case", folder.write("zwei-punkte.zavrolin", case_text(c)).string(), "--curve", "--json"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "zavrolin-calc: Für die Pumpenkennlinie sind mindestens 3 Punkte mit verschiedenem Volumenstrom nötig.\n");
  const Json alone = Json::parse(o.out);
  EXPECT_TRUE(alone["pump"].is_null());
  EXPECT_TRUE(alone["points"][4]["pump_head"].is_null());
  EXPECT_FALSE(alone["points"][4]["head"].is_null());
}

TEST_F(Curve_Command, AVersion1CaseNamesTheWindowsItCannotRun) {
  const std::string old = folder.write("alt.zavrolin", case_text(five_window_case())).string();
  const Calc_Outcome o = calc({"--case", old, "--curve", "--flows", "10:3"});
  // Windows left out make the result incomplete, which status 1 reports, while the curve of the
  // remaining window is printed.
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("zavrolin-calc: Fenster 1 (Gerade Rohre - kreisförmig) fehlt in der Kennlinie: "),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("Version 1"), std::string::npos) << o.err;
  // The height difference alone: a flat curve at its head.
  EXPECT_TRUE(o.out.starts_with("Q;H_Anlage;H_Pumpe\n0;-3,0")) << o.out;
  // The header takes 18 characters and its line end one more, then comes "0;", so the head starts
  // at index 21 and runs to the next semicolon. It is printed in full precision and may differ
  // from -3 in the last digits, hence the tolerance. std::stod needs the decimal point in the
  // default C locale.
  EXPECT_NEAR(std::stod(replace_char(o.out.substr(21, o.out.find(';', 21) - 21), ',', '.')), -3, 1e-12) << o.out;
}

TEST_F(Curve_Command, HeightDifferencesAloneNeedARangeGiven) {
  Calculation_Case heights = c;
  heights.windows.clear();
  // Field 1 of kind 10.1 is the height, here 5 m. With no other window there is no design flow to
  // take a default range from.
  heights.windows.push_back(run_window(1, typed_inputs({10, 1}, {{1, "5"}})));
  const std::string only = folder.write("hoehe.zavrolin", case_text(heights)).string();
  const Calc_Outcome o = calc({"--case", only, "--curve"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "zavrolin-calc: Kein Fenster der Kennlinie hat einen Volumenstrom; --flows QMAX:N gibt ihren "
            "Bereich an.\n");
  EXPECT_EQ(o.out, "");
  // With a range, the flat curve at their head.
  const Calc_Outcome given = calc({"--case", only, "--curve", "--flows", "10:2"});
  EXPECT_EQ(given.status, 0) << given.err;
  // Two points, at 0 and at 10, have the same head, and the pump column stays empty.
  EXPECT_TRUE(given.out.starts_with("Q;H_Anlage;H_Pumpe\n0;5;\n10;5;\n")) << given.out;
}

TEST_F(Curve_Command, UsageErrorsExitWith2) {
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  };
  // An empty first_line marks arguments that must be accepted. The others cover options that do
  // not go together, malformed values, and pump points that read well but give no pump curve, such
  // as the negative flow in point 2.
  const Case cases[] = {
      {{"--curve"}, "zavrolin-calc: --curve braucht --case"},
      {{"--case", file, "--curve", "--total"}, "zavrolin-calc: --total und --curve schließen einander aus"},
      {{"--case", file, "--curve", "--flows", "15"}, ""},
      {{"--case", file, "--curve", "--flows", "0:41"},
       "zavrolin-calc: --flows braucht QMAX:N mit QMAX über 0 und N von 2 bis 500: 0:41"},
      {{"--case", file, "--curve", "--flows", "15:501"},
       "zavrolin-calc: --flows braucht QMAX:N mit QMAX über 0 und N von 2 bis 500: 15:501"},
      {{"--case", file, "--curve", "--flows", "15:x"},
       "zavrolin-calc: --flows braucht QMAX:N mit QMAX über 0 und N von 2 bis 500: 15:x"},
      {{"--case", file, "--curve", "--flows", "15:4", "--flows", "15:4"}, "zavrolin-calc: --flows steht nur einmal"},
      {{"--case", file, "--curve", "--pump-point", "12.5"},
       "zavrolin-calc: --pump-point braucht Q:H, etwa 12,5:30: 12.5"},
      {{"--case", file, "--curve", "--pump-point", "a:30"},
       "zavrolin-calc: --pump-point braucht Q:H, etwa 12,5:30: a:30"},
      {{"--case", file, "--curve", "--pump-point"}, "zavrolin-calc: --pump-point braucht einen Wert"},
      {{"--case", file, "--curve", "--pump-point", "0:30", "--pump-point", "10:25"},
       "zavrolin-calc: Für die Pumpenkennlinie sind mindestens 3 Punkte mit verschiedenem Volumenstrom nötig."},
      {{"--case", file, "--curve", "--pump-point", "0:30", "--pump-point", "-1:25", "--pump-point", "10:20"},
       "zavrolin-calc: Der Volumenstrom im Punkt 2 der Pumpenkennlinie darf nicht negativ sein!"},
      {{"--case", file, "--curve", "--element", "1.1"},
       "zavrolin-calc: --curve nimmt außer --case, --flows, --pump-point und --json keine Option: --element"},
      {{"--case", file, "--flows", "15:4"}, "zavrolin-calc: --case nimmt außer --total keine Option: --flows"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.args.back());
    const Calc_Outcome o = calc(k.args);
    if (k.first_line.empty()) {
      // Only status 2 is excluded, because a curve with gaps at small flows may end with status 1.
      EXPECT_NE(o.status, 2) << "QMAX alone takes 41 points: " << o.err;
      continue;
    }
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), k.first_line);
  }
}

TEST(Curve_Options, RangesAndPumpPointsReadWithDecimalCommas) {
  EXPECT_EQ(read_flows_option("22,5:91").range->q_max, 22.5);
  EXPECT_EQ(read_flows_option("22,5:91").range->points, 91);
  // A single number is the end of the range, and the number of points is then the default.
  EXPECT_EQ(read_flows_option("7").range->points, Default_Curve_Points);
  EXPECT_EQ(read_flows_option("7:2").range->points, 2);
  // One point makes no curve; two is the smallest number taken, as the line above shows.
  EXPECT_FALSE(read_flows_option("7:1").range);
  EXPECT_FALSE(read_flows_option(":41").range);
  EXPECT_FALSE(read_flows_option("7:").range);
  EXPECT_FALSE(read_flows_option("7:41:2").range);
  // 0041 would be 41 as a number, but the length of the text is limited too, so it is refused.
  EXPECT_FALSE(read_flows_option("7:0041").range) << "four digits";
  const Pump_Point p = *read_pump_point_option("12,5:30").point;
  EXPECT_EQ(p.flow, 12.5);
  EXPECT_EQ(p.head, 30);
  // The head may be negative in the reading, unlike the flow, which the fit of the pump curve
  // refuses below zero.
  EXPECT_EQ(read_pump_point_option("0:-2,5").point->head, -2.5);
  // Both parts must be there and nothing may follow them: a missing head is not read as zero, and
  // a third part is not ignored.
  EXPECT_FALSE(read_pump_point_option("12,5:").point);
  EXPECT_FALSE(read_pump_point_option("12,5:30:1").point);
}
