// SPDX-License-Identifier: MIT
#include "run/pipe_run_total.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers.h"
#include "element/catalogue.h"
#include "model/session.h"
#include "run/calculation.h"
#include "support/exact_sum.h"
#include "support/script_host.h"

namespace {

// A kept result as a window holds it; loss_1 and loss_2 in the unit the
// report shows (millibar below 1 bar).
Numbered_Result window(int number, Element_Selection s, Real loss_1, bool in_millibar, Real flow = 10,
                       Real density = 1000, std::string medium = "Wasser") {
  // The viscosity is the same in all windows built here, so two of them count as one medium unless
  // a test changes the name, the density or, through with_viscosity, the viscosity. The flow text
  // is made from the number, 10 becoming "10,0", so the two agree.
  Numbered_Result w;
  w.number = number;
  w.kept.selection = s;
  w.kept.medium.medium_name = std::move(medium);
  w.kept.medium.volume_flow = flow;
  w.kept.medium.volume_flow_text = display_text(flow, 1, 5);
  w.kept.medium.density = density;
  w.kept.medium.viscosity = 1000;
  w.kept.result.loss_1 = loss_1;
  w.kept.result.in_millibar = in_millibar;
  return w;
}

// One window that pipe_run_rows turns into two rows: the through way with loss_1 and the main
// flow, then the branch way with loss_2 and branch_flow. Both losses share the unit given by
// in_millibar.
Numbered_Result branch_window(int number, Real loss_1, Real loss_2, bool in_millibar, Real flow, Real branch_flow) {
  Numbered_Result w = window(number, {5, 5}, loss_1, in_millibar, flow);
  w.kept.result.loss_2 = loss_2;
  w.kept.branch_flow = branch_flow;
  w.kept.branch_flow_text = display_text(branch_flow, 1, 5);
  return w;
}

// Takes the window by value and returns the changed copy, so it can wrap a window() call inside
// the case table.
Numbered_Result with_viscosity(Numbered_Result w, Real viscosity) {
  w.kept.medium.viscosity = viscosity;
  return w;
}

// Group and kind of the element. Height stands apart from the other two: its row carries no flow,
// so its flow is neither shown nor compared with the others.
constexpr Element_Selection Pipe{1, 1};
constexpr Element_Selection Bend{4, 1};
constexpr Element_Selection Height{10, 1};

// The indices in toggle count rows, not windows, and a branch piece takes two of them. They flip
// the starting state, in which the branch row is unticked and the others are ticked. An empty head
// means that no delivery head is expected.
struct Case {
  const char* why;
  std::vector<Numbered_Result> windows;
  std::vector<int> toggle;  // rows whose box the user clicks
  int ticked_rows;
  const char* bar;
  const char* millibar;
  const char* head;
  std::vector<std::string_view> warnings;
};

// The head is the loss in bar times 100000, divided by density and 9.81, taken row by row. For 500
// millibar at density 1000 that is 0.5 * 100000 / 9810 = 5.10. With densities 1000 and 800 and 1
// bar each, 10.19 + 12.74 gives 22.94 after rounding at the end; one density for both would give
// 20.39 or 25.48.
TEST(Pipe_Run_Total, SumsTheTickedRowsInBarMillibarAndDeliveryHead) {
  // One case a line or two, its columns aligned.
  // clang-format off
  const Case cases[] = {
      {"no window: an empty sum is 0", {}, {}, 0, "0,000", "0,000", "0,00", {}},
      {"a report in millibar counts in bar",
       {window(1, Pipe, 500, true)}, {}, 1, "0,500", "500,000", "5,10", {}},
      {"bar and millibar reports add up",
       {window(1, Pipe, 1.5, false), window(2, Bend, 250, true)}, {}, 2, "1,750", "1750,000", "17,84", {}},
      {"a height difference downwards counts with its sign, and carries no flow of its own",
       {window(1, Pipe, 200, true), window(3, Height, -981, true, 3)}, {}, 2, "-0,781", "-781,000", "-7,96", {}},
      {"a branch piece counts its through row, not its branch row",
       {window(1, Pipe, 100, true), branch_window(2, 40, 900, true, 10, 4)}, {}, 2, "0,140", "140,000", "1,43", {}},
      {"ticking the branch row too adds it, and its flow differs",
       {branch_window(2, 40, 900, true, 10, 4)}, {1}, 2, "0,940", "940,000", "9,58",
       {Mixed_Flows_Text}},
      {"only the branch row ticked",
       {branch_window(2, 40, 900, true, 10, 4)}, {0, 1}, 1, "0,900", "900,000", "9,17", {}},
      {"unticked rows count nothing",
       {window(1, Pipe, 1.5, false), window(2, Bend, 250, true)}, {0, 1}, 0, "0,000", "0,000", "0,00", {}},
      {"two flows in series", {window(1, Pipe, 100, true, 10), window(2, Bend, 100, true, 12)}, {}, 2, "0,200",
       "200,000", "2,04", {Mixed_Flows_Text}},
      {"an unticked row with another flow does not warn",
       {window(1, Pipe, 100, true, 10), window(2, Bend, 100, true, 12)}, {1}, 1, "0,100", "100,000", "1,02", {}},
      {"another medium: each row's head with its own density",
       {window(1, Pipe, 1.0, false, 10, 1000), window(2, Bend, 1.0, false, 10, 800, "Öl")}, {}, 2, "2,000",
       "2000,000", "22,94", {Mixed_Media_Text}},
      {"both differ", {window(1, Pipe, 1.0, false, 10, 1000), window(2, Bend, 1.0, false, 11, 800, "Öl")}, {}, 2,
       "2,000", "2000,000", "22,94", {Mixed_Flows_Text, Mixed_Media_Text}},
      {"the same medium name at another temperature: another density",
       {window(1, Pipe, 1.0, false, 10, 1000), window(2, Bend, 1.0, false, 10, 990)}, {}, 2, "2,000", "2000,000",
       "20,49", {Mixed_Media_Text}},
      {"the same medium name and density with another viscosity",
       {window(1, Pipe, 1.0, false), with_viscosity(window(2, Bend, 1.0, false), 1500)}, {}, 2, "2,000", "2000,000",
       "20,39", {Mixed_Media_Text}},
      {"a row without a usable density gives no delivery head",
       {window(1, Pipe, 1.0, false), window(2, Bend, 1.0, false, 10, 0)}, {}, 2, "2,000", "2000,000", "",
       {Mixed_Media_Text}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Total_Row> rows = pipe_run_rows(c.windows);
    // A flip, not a set: {0, 1} on a branch piece unticks the through row and ticks the branch
    // row, while on two plain windows it unticks both. A wrong index throws through at() instead
    // of writing outside the vector.
    for (int i : c.toggle) rows.at(static_cast<std::size_t>(i)).ticked = !rows.at(static_cast<std::size_t>(i)).ticked;
    const Pipe_Run_Total total = pipe_run_total(rows);
    EXPECT_EQ(total.ticked_rows, c.ticked_rows);
    EXPECT_EQ(total.loss_text, c.bar);
    EXPECT_EQ(total.millibar_text, c.millibar);
    EXPECT_EQ(total.head_text, c.head);
    // A missing head must be an empty optional as well as an empty text. The loss sums stay valid
    // in that case, since they need no density.
    EXPECT_EQ(total.delivery_head.has_value(), *c.head != '\0');
    // Compares the whole list, so an extra warning fails too, and with both present the flow
    // warning must come before the media warning.
    EXPECT_EQ(total.warnings, c.warnings);
  }
}

// Checks the unrounded numbers that the texts of the case table can't show. The second row's 250
// millibar must enter as 0.25 bar, with its own density 800: 10.194 + 3.186 gives about 13.379.
TEST(Pipe_Run_Total, TheDeliveryHeadIsTheCalculatorsFormulaPerRow) {
  const std::vector<Numbered_Result> windows = {window(1, Pipe, 1.0, false, 10, 1000),
                                                window(2, Bend, 250, true, 10, 800, "Öl")};
  const Pipe_Run_Total total = pipe_run_total(pipe_run_rows(windows));
  ASSERT_TRUE(total.delivery_head);
  EXPECT_DOUBLE_EQ(*total.delivery_head, 1.0 / 1000 / 9.81 * 100000 + 0.25 / 800 / 9.81 * 100000);
  EXPECT_DOUBLE_EQ(total.loss, 1.25);
}

// Many windows: the total is the correctly rounded sum of the rows, where a
// running sum would drift in the last digits.
TEST(Pipe_Run_Total, TheTotalIsTheExactSumOfTheTickedRowsRoundedOnce) {
  // The same value added 100000 times lets the rounding error of a running sum build up in one
  // direction.
  std::vector<Numbered_Result> identical(100'000, window(1, Pipe, 5.127577401979007, true));
  std::vector<Numbered_Result> mixed;
  // Sizes from 10^-5 to 10^3, both signs and both units mixed. For example, i = 0 gives -0.00001
  // millibar and i = 8 gives 1300 bar. Small terms next to large ones are where plain addition
  // loses digits.
  for (int i = 0; i < 20'000; ++i)
    mixed.push_back(
        window(i + 1, i % 2 ? Bend : Pipe, std::pow(10.0, i % 9 - 5) * (i % 7 == 0 ? -1 : 1.3), i % 3 == 0));
  for (const std::vector<Numbered_Result>* windows : {&identical, &mixed}) {
    const std::vector<Total_Row> rows = pipe_run_rows(*windows);
    std::vector<Real> losses;
    Real running = 0;
    for (const Total_Row& row : rows) {
      // Uses the rows' losses, already converted to bar, so that the expected sum starts from the
      // same rounded numbers as the total.
      losses.push_back(row.loss);
      running += row.loss;
    }
    const Pipe_Run_Total total = pipe_run_total(rows);
    // Exact equality on purpose: a tolerance would let the drift of a running sum pass.
    EXPECT_EQ(total.loss, exact_sum(losses));
    // Guards the test data. If the running sum happened to be right, the check above could not
    // tell the two ways of adding apart.
    EXPECT_NE(total.loss, running) << "the case shows a running sum's drift";
  }
}

// Kept losses near the top of the number range: a sum that is no number
// (in bar or in millibar) gives the run's message, never "inf", in the sums,
// the clipboard and the report; rows that fit still sum.
TEST(Pipe_Run_Total, ASumOutsideTheNumberRangeGivesTheRunsMessage) {
  // The two lines are kept apart because the clipboard text joins them with LF and the report with
  // CR LF.
  const std::string first_line = "Mit den angegebenen Daten kann keine Berechnung durchgeführt werden!";
  const std::string second_line = "Bitte überprüfen Sie die Eingabewerte!";
  // The largest double is about 1.8e308. So 1e308 + 1e308 overflows in bar already, while 1e306 +
  // 1e306 = 2e306 bar overflows when multiplied by 1000 for millibar. In the last case 1e305 and
  // -1e305 cancel and leave 2, which fits in both units.
  struct Case {
    const char* why;
    std::vector<Real> losses;  // bar
    bool computable;
  } cases[] = {
      {"two losses that overflow in bar", {1e308, 1e308}, false},
      {"two that fit in bar but not in millibar", {1e306, 1e306}, false},
      {"one negative overflow", {-1.5e308, -1e308, 5}, false},
      {"large losses that cancel out fit", {1e305, -1e305, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Numbered_Result> windows;
    for (Real loss : c.losses) windows.push_back(window(static_cast<int>(windows.size()) + 1, Pipe, loss, false));
    const std::vector<Total_Row> rows = pipe_run_rows(windows);
    const Pipe_Run_Total total = pipe_run_total(rows);
    const std::string table = total_table_text(rows, total);
    const std::string report = total_report(rows, total);
    // A plain substring search over the whole text, element and medium names included. A name
    // containing the letters "inf" or "nan" would fail here without any overflow, so choose test
    // names with care.
    for (const std::string& text : {table, report, total.loss_text, total.millibar_text, total.head_text}) {
      EXPECT_EQ(text.find("inf"), std::string::npos) << text;
      EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    }
    if (c.computable) {
      EXPECT_EQ(total.problem, "");
      EXPECT_EQ(total.loss_text, "2,000");
      continue;
    }
    // Once one sum can't be shown, none is: the bar text is empty even where the sum in bar would
    // fit, as with 2e306.
    EXPECT_EQ(total.problem, Not_Computable_Text);
    EXPECT_EQ(total.loss_text, "");
    EXPECT_EQ(total.millibar_text, "");
    EXPECT_FALSE(total.delivery_head);
    // The part after the last blank line is where the sums would stand. Comparing it to its end
    // shows that the message replaces them and that nothing follows it.
    EXPECT_EQ(table.substr(table.rfind("\n\n") + 2), first_line + "\n" + second_line + "\n") << "in place of the sums";
    EXPECT_EQ(report.substr(report.rfind("\r\n\r\n") + 4), first_line + "\r\n" + second_line + "\r\n");
  }
}

// Three windows give four rows, since the branch piece adds a second row under the same number.
// Losses are in bar with six decimals whatever unit the window used, so 4.213 millibar reads
// "0,004213".
TEST(Pipe_Run_Total, RowsNameTheElementMediumFlowAndLossOfEachWindow) {
  const std::vector<Numbered_Result> windows = {window(1, Pipe, 4.213, true),
                                                branch_window(4, 1.25, 20.5, false, 10, 4),
                                                window(7, Height, 98.1, true, 3, 1000, "Glykol")};
  const std::vector<Total_Row> rows = pipe_run_rows(windows);
  // Must stop the test on a wrong count, because the loop below indexes expected with the row's
  // index.
  ASSERT_EQ(rows.size(), 4u);
  struct Expected {
    int number;
    Branch_Way way;
    bool ticked;
    const char* element;
    const char* medium;
    const char* flow;
    const char* loss;
  } expected[] = {
      {1, Branch_Way::none, true, "Gerade Rohre - kreisförmig", "Wasser", "10,0", "0,004213"},
      {4, Branch_Way::through, true, "Rohrverzweigungen - Abzweigstück Stromtrennung, Durchgang", "Wasser", "10,0",
       "1,250000"},
      {4, Branch_Way::branch, false, "Rohrverzweigungen - Abzweigstück Stromtrennung, Abzweig", "Wasser", "4,0",
       "20,500000"},
      {7, Branch_Way::none, true, "Höhenunterschied", "Glykol", "", "0,098100"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].number, expected[i].number);
    EXPECT_EQ(rows[i].way, expected[i].way);
    EXPECT_EQ(rows[i].ticked, expected[i].ticked);
    EXPECT_EQ(rows[i].element, expected[i].element);
    EXPECT_EQ(rows[i].medium, expected[i].medium);
    EXPECT_EQ(rows[i].volume_flow_text, expected[i].flow);
    EXPECT_EQ(rows[i].loss_text, expected[i].loss);
  }
  // The window was built with a flow of 3, yet the row drops it. That keeps a height difference
  // from setting off the warning about different flows.
  EXPECT_FALSE(rows[3].carries_flow);
}

// The unticked branch row with its 900 millibar is left out of both the lines and the sums. The
// sums are formed from the unrounded losses, 0.004213 + 0.04 = 0.044213 bar, and then shown as
// "0,044", "44,213" and, for the head, "0,45".
TEST(Pipe_Run_Total, ClipboardTextHasTheTickedRowsAsColumnsAndTheSums) {
  const std::vector<Numbered_Result> windows = {window(1, Pipe, 4.213, true), branch_window(2, 40, 900, true, 10, 4)};
  const std::vector<Total_Row> rows = pipe_run_rows(windows);
  EXPECT_EQ(total_table_text(rows, pipe_run_total(rows)),
            "Nr.\tElement\tMedium\tV in m^3/h\tDruckverlust in bar\n"
            "1\tGerade Rohre - kreisförmig\tWasser\t10,0\t0,004213\n"
            "2\tRohrverzweigungen - Abzweigstück Stromtrennung, Durchgang\tWasser\t10,0\t0,040000\n"
            "\n"
            "Gesamtdruckverlust in bar:\t0,044\n"
            "Gesamtdruckverlust in Millibar:\t44,213\n"
            "Förderhöhe in Meter:\t0,45\n");
}

// A cell that starts with a quote would be read as a quoted cell when pasted into a spreadsheet.
// So the medium is enclosed in quotes and its own quotes are doubled.
TEST(Pipe_Run_Total, AMediumTypedWithQuotesStaysInItsColumnWhenPasted) {
  const std::vector<Numbered_Result> windows = {window(1, Pipe, 4.213, true, 10, 1000, "\"Sole\" 20 %")};
  const std::vector<Total_Row> rows = pipe_run_rows(windows);
  const std::string text = total_table_text(rows, pipe_run_total(rows));
  // Skips the heading line, then takes the single data row without its line end.
  const std::size_t row_start = text.find('\n') + 1;
  EXPECT_EQ(text.substr(row_start, text.find('\n', row_start) - row_start),
            "1\tGerade Rohre - kreisförmig\t\"\"\"Sole\"\" 20 %\"\t10,0\t0,004213");
}

TEST(Pipe_Run_Total, ReportHasABlockPerTickedRowThenTheSumsAndWarnings) {
  const std::vector<Numbered_Result> windows = {window(1, Pipe, 4.213, true, 10), window(3, Height, -98.1, true, 3)};
  std::vector<Total_Row> rows = pipe_run_rows(windows);
  // The extra rows are copied from a finished one and edited by hand. The flow has to be changed
  // as number and as text, since the row stores both and neither follows the other.
  rows.push_back(rows[0]);
  rows.back().number = 5;
  rows.back().volume_flow = 12;
  rows.back().volume_flow_text = "12,0";
  rows.back().ticked = true;
  rows.push_back(rows[0]);  // an unticked row has no block and counts nothing
  rows.back().number = 9;
  rows.back().ticked = false;
  // The sum is 0.004213 - 0.0981 + 0.004213 = -0.089674 bar; row 9 would have added another
  // 0.004213. The block of the height difference has no flow line. The flows 10 and 12 bring the
  // warning, which ends the report without a line end.
  EXPECT_EQ(total_report(rows, pipe_run_total(rows)),
            "G E S A M T D R U C K V E R L U S T\r\n\r\n"
            "Nr. 1:\t\t\t\tGerade Rohre - kreisförmig\r\n"
            "Fördermedium:  \t\t\tWasser\r\n"
            "Volumenstrom in m^3/h:  \t\t10,0\r\n"
            "Druckverlust in bar:\t\t\t0,004213\r\n\r\n"
            "Nr. 3:\t\t\t\tHöhenunterschied\r\n"
            "Fördermedium:  \t\t\tWasser\r\n"
            "Druckverlust in bar:\t\t\t-0,098100\r\n\r\n"
            "Nr. 5:\t\t\t\tGerade Rohre - kreisförmig\r\n"
            "Fördermedium:  \t\t\tWasser\r\n"
            "Volumenstrom in m^3/h:  \t\t12,0\r\n"
            "Druckverlust in bar:\t\t\t0,004213\r\n\r\n"
            "Gesamtdruckverlust in bar:\t\t-0,090\r\n"
            "Gesamtdruckverlust in Millibar:  \t-89,674\r\n"
            "Förderhöhe in Meter:  \t\t-0,91\r\n"
            "\r\nAchtung: Die gewählten Elemente haben unterschiedliche Volumenströme.");
}

// Kept results of real runs, one session after another as on the screen.
TEST(Pipe_Run_Total, KeptResultsOfRealRunsHoldOnlyWhatTheirRunComputed) {
  // One session for all the runs, so values left over from an earlier run are there to leak into a
  // later result.
  Session session;
  Script_Host host(session);
  std::vector<Numbered_Result> windows;
  // Runs one element and keeps its result at once, while the session still holds the values of
  // that run. A failed ASSERT leaves just this lambda, not the test, which is why the number of
  // windows is checked again after the last run.
  auto run = [&](Element_Selection s) {
    select_element(session, s);
    const std::size_t before = host.results.size();
    run_calculation(session, host);
    ASSERT_EQ(host.results.size(), before + 1) << "no report for " << s.group << "." << s.kind;
    windows.push_back({static_cast<int>(windows.size()) + 1, keep_result(session, host.results.back())});
  };
  host.medium_texts[Medium_Field::volume_flow] = "10";
  // One answer for the branch flow, meant for the branch piece, which runs first.
  host.branch_flow_answers = {std::string("4")};
  // The order matters: the branch piece must come before the others, or there would be no zeta
  // values and no branch flow for them to pick up wrongly.
  run({5, 5});  // zeta values and a branch flow
  run({1, 1});  // afterwards: none of them
  run({10, 1});
  ASSERT_EQ(windows.size(), 3u);

  // The branch flow is kept as typed, "4", not in the "4,0" form that window() and its relatives
  // build. The roughness is empty because this run used none.
  const Kept_Result& branch = windows[0].kept;
  EXPECT_FALSE(branch.zeta.zeta_text.empty());
  EXPECT_FALSE(branch.zeta.zeta_branch_text.empty());
  EXPECT_EQ(branch.branch_flow_text, "4");
  EXPECT_TRUE(branch.roughness_text.empty());
  const Kept_Result& pipe = windows[1].kept;
  EXPECT_TRUE(pipe.zeta.zeta_text.empty()) << "the branch piece's zeta stays in the session, not in the pipe's result";
  // The number must be back at 0 as well as the text empty, so that code reading just the number
  // doesn't see the branch piece's zeta.
  EXPECT_EQ(pipe.zeta.zeta, 0);
  EXPECT_TRUE(pipe.branch_flow_text.empty());
  EXPECT_EQ(pipe.roughness_text, "0,1");
  EXPECT_EQ(pipe.medium.volume_flow_text, "10");
  // The pipe run before it had a roughness, so an empty text here shows that this value isn't
  // carried over either.
  const Kept_Result& height = windows[2].kept;
  EXPECT_TRUE(height.roughness_text.empty());
  EXPECT_TRUE(height.zeta.zeta_text.empty());

  // Each row's loss is the report's, in bar.
  const std::vector<Total_Row> rows = pipe_run_rows(windows);
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].element);
    // Maps a row back to its window: rows 0 and 1 belong to the branch piece, window 0, and after
    // that the row index is one ahead, row 2 being window 1 and row 3 window 2. A change to the
    // runs above needs a new mapping.
    const Kept_Result& k = windows[i == 0 || i == 1 ? 0 : i - 1].kept;
    // The shown loss is in the unit its report chose, so it is divided by 1000 below when that was
    // millibar; 250 would become 0.25.
    const Real shown = rows[i].way == Branch_Way::branch ? k.result.loss_2 : k.result.loss_1;
    EXPECT_DOUBLE_EQ(rows[i].loss, k.result.in_millibar ? shown / 1000 : shown);
  }
  // The branch row shows the flow of the branch, not the 10 that enters the piece.
  EXPECT_EQ(rows[1].volume_flow_text, "4");
}

}  // namespace
