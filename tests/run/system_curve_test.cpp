// SPDX-License-Identifier: MIT
#include "run/system_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "run/calculation.h"
#include "run/case_file.h"
#include "support/case_fixture.h"

namespace {

// A row's head as its window's report has it.
Real row_head(const Case_Window& w, Branch_Way way = Branch_Way::none) {
  const Loss_Result& r = w.kept->result;
  return delivery_head_metres(loss_in_bar(r, way == Branch_Way::branch ? r.loss_2 : r.loss_1), w.kept->medium.density);
}

std::vector<Total_Row> rows_of(std::span<const Curve_Window> windows) {
  std::vector<Numbered_Result> results;
  for (const Curve_Window& w : windows) results.push_back({w.number, *w.kept});
  return pipe_run_rows(results);
}

std::vector<Curve_Window> windows_of(const std::vector<Case_Window>& windows) { return curve_windows(windows); }

void expect_close(Real actual, Real expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-13 * std::max(1.0, std::abs(expected))) << what;
}

// A pipe DN 100 of 100 m, a bend DN 200 (laminar below about 1,3 m^3/h)
// and a height difference.
Case_Window pipe(int number, std::string flow) {
  return run_window(number, typed_inputs({1, 1}, {{1, "100"}, {2, "100"}}, std::move(flow)));
}
Case_Window bend(int number, std::string flow) {
  return run_window(number, typed_inputs({4, 1}, {{1, "200"}, {2, "400"}}, std::move(flow)));
}
Case_Window height(int number, std::string metres) {
  return run_window(number, typed_inputs({10, 1}, {{1, std::move(metres)}}));
}

}  // namespace

TEST(Run_Inputs, AFlowGivenAsANumberRunsAsItsTextWould) {
  Run_Inputs typed = run_window(1, typed_inputs({4, 1}, {}, "7,5")).inputs.value();
  Run_Inputs given = typed;
  given.medium_text(Medium_Field::volume_flow) = "1,0";
  given.volume_flow_value = 7.5;
  const Run_Events a = run_calculation(typed), b = run_calculation(given);
  ASSERT_TRUE(a.result && b.result);
  EXPECT_EQ(a.result->loss_1, b.result->loss_1);
  EXPECT_EQ(b.records.medium.volume_flow_text, "7,500");

  // Beyond the field's five characters: the velocity goes with the number.
  given.volume_flow_value = 7.5 * (1 + 1e-10);
  const Run_Events c = run_calculation(given);
  ASSERT_TRUE(c.result);
  EXPECT_NEAR(c.result->velocity_1 / a.result->velocity_1, 1 + 1e-10, 1e-15);
}

TEST(Run_Inputs, ABranchFlowGivenAsANumberIsNotAskedForAndIsJudgedAsTheAnswer) {
  Run_Inputs in = run_window(1, typed_inputs({5, 5})).inputs.value();
  in.branch_flow.reset();
  in.branch_flow_value = 4;
  const Run_Events given = run_calculation(in);
  ASSERT_TRUE(given.result);
  for (const Run_Event& e : given.events) EXPECT_FALSE(std::holds_alternative<Question_Event>(e));
  EXPECT_EQ(given.records.branch_flow, 4);

  in.branch_flow_value = 10.5;  // more than the volume flow of 10
  const Run_Events refused = run_calculation(in);
  EXPECT_EQ(refused.end, Run_End::stopped);
  int objections = 0;
  for (const Run_Event& e : refused.events)
    if (const auto* message = std::get_if<Message_Event>(&e))
      objections += message->message.text.find("Gesamt-Volumenstrom") != std::string::npos;
  EXPECT_EQ(objections, 1);
}

TEST(System_Curve, EachRowRunsAtItsOwnFlowScaledAsTheLargest) {
  // The pipe has the design flow 10; the bend runs at half of it.
  const std::vector<Case_Window> saved{pipe(1, "10"), bend(2, "5")};
  const std::vector<Curve_Window> windows = windows_of(saved);
  const Curve_Plan plan = plan_system_curve(windows);
  ASSERT_EQ(plan.elements.size(), 2u);
  EXPECT_TRUE(plan.unusable.empty());
  EXPECT_EQ(plan.design_flow, 10);
  EXPECT_EQ(default_curve_range(plan).q_max, 15);
  EXPECT_EQ(default_curve_range(plan).points, 41);

  struct Point {
    Real flow;
    const char* pipe_flow;
    const char* bend_flow;
  };
  for (const Point& p :
       {Point{10, "10", "5"}, Point{15, "15", "7,5"}, Point{7, "7", "3,5"}, Point{12.5, "12,5", "6,25"}}) {
    const Curve_Head h = system_head(plan, p.flow);
    ASSERT_TRUE(h.head) << p.flow;
    const Case_Window a = pipe(1, p.pipe_flow), b = bend(2, p.bend_flow);
    expect_close(*h.head, row_head(a) + row_head(b), "head at " + std::to_string(p.flow));
    expect_close(h.loss,
                 loss_in_bar(a.kept->result, a.kept->result.loss_1) +
                     loss_in_bar(b.kept->result, b.kept->result.loss_1),
                 "loss at " + std::to_string(p.flow));
  }
  // At the design flow every row gives its own window's result, bit for bit.
  const Curve_Head design = system_head(plan, 10);
  const Pipe_Run_Total total = pipe_run_total(rows_of(windows));
  EXPECT_EQ(*design.head, *total.delivery_head);
  EXPECT_EQ(design.loss, total.loss);
}

TEST(System_Curve, ABranchPieceScalesItsBranchFlowTheSameWay) {
  const std::vector<Case_Window> saved{run_window(2, typed_inputs({5, 5}))};  // 10 m^3/h, 4 branching off
  const std::vector<Curve_Window> windows = windows_of(saved);
  std::vector<Total_Row> rows = rows_of(windows);
  ASSERT_EQ(rows.size(), 2u);
  rows[1].ticked = true;  // the branch row too
  const Curve_Plan plan = plan_system_curve(windows, rows);
  ASSERT_EQ(plan.elements.size(), 2u);
  EXPECT_EQ(plan.elements[1].design_flow, 4);
  EXPECT_EQ(plan.design_flow, 10);

  const Case_Window at_half = run_window(2, typed_inputs({5, 5}, {}, "5"), "2");
  const Curve_Head h = system_head(plan, 5);
  ASSERT_TRUE(h.head);
  expect_close(*h.head, row_head(at_half) + row_head(at_half, Branch_Way::branch), "through and branch at 5");

  // The branch row alone: its 4 m^3/h are the design flow, and the piece
  // runs at 10 · Q / 4 with Q branching off.
  rows[0].ticked = false;
  const Curve_Plan branch_only = plan_system_curve(windows, rows);
  EXPECT_EQ(branch_only.design_flow, 4);
  const Curve_Head b = system_head(branch_only, 2);
  ASSERT_TRUE(b.head);
  expect_close(*b.head, row_head(at_half, Branch_Way::branch), "branch row at 2");
}

TEST(System_Curve, TheStaticHeadIsTheHeightsWithTheirSignAndAloneAtZeroFlow) {
  // The bend stops at any flow that small: at Q = 0 nothing is run.
  const std::vector<Case_Window> saved{height(1, "3"), bend(2, "10"), height(3, "-5")};
  const std::vector<Curve_Window> windows = windows_of(saved);
  const Curve_Plan plan = plan_system_curve(windows);
  EXPECT_EQ(plan.elements.size(), 1u);
  expect_close(plan.static_head, row_head(saved[0]) + row_head(saved[2]), "static head");
  EXPECT_NEAR(plan.static_head, -2, 1e-12);
  expect_close(plan.static_loss,
               saved[0].kept->result.loss_1 / (saved[0].kept->result.in_millibar ? 1000 : 1) +
                   saved[2].kept->result.loss_1 / (saved[2].kept->result.in_millibar ? 1000 : 1),
               "static loss");

  const Curve_Head zero = system_head(plan, 0);
  ASSERT_TRUE(zero.head);
  EXPECT_EQ(*zero.head, plan.static_head);
  EXPECT_EQ(zero.loss, plan.static_loss);
  EXPECT_FALSE(zero.stop);

  const Curve_Head design = system_head(plan, 10);
  ASSERT_TRUE(design.head);
  EXPECT_EQ(*design.head, *pipe_run_total(rows_of(windows)).delivery_head);

  // Heights alone: a flat curve; there is no flow to scale.
  const std::vector<Case_Window> heights{height(1, "3")};
  const Curve_Plan flat = plan_system_curve(windows_of(heights));
  EXPECT_TRUE(flat.elements.empty());
  EXPECT_EQ(flat.design_flow, 0);
  EXPECT_NEAR(*system_head(flat, 7).head, 3, 1e-12);
}

TEST(System_Curve, HeightsSummedBeyondTheNumberRangeBreakEveryPointZeroFlowToo) {
  std::vector<Case_Window> saved{height(1, "3"), height(2, "3"), pipe(3, "10")};
  for (Case_Window* w : {&saved[0], &saved[1]}) {
    w->kept->result.in_millibar = false;
    w->kept->result.loss_1 = 1e308;  // bar: the two overflow together
  }
  const Curve_Plan plan = plan_system_curve(windows_of(saved));
  for (const Real flow : {0.0, 10.0}) {
    SCOPED_TRACE(flow);
    const Curve_Head h = system_head(plan, flow);
    EXPECT_FALSE(h.head);
    ASSERT_TRUE(h.stop);
    EXPECT_EQ(h.stop->number, 0) << "no one window is at fault";
    EXPECT_TRUE(std::isfinite(h.loss));
  }
  const System_Curve curve = system_curve(plan, {15, 4});
  for (const Curve_Head& p : curve.points) EXPECT_FALSE(p.head) << p.flow;
  ASSERT_FALSE(curve.breaks.empty());
  EXPECT_EQ(curve.breaks.front().flow, 0);
}

TEST(System_Curve, APointWhereARunStopsIsBrokenAndNamesTheElement) {
  // The bend is computed for turbulent flow only: below Re 2320 it stops.
  const std::vector<Case_Window> saved{pipe(1, "10"), bend(4, "10")};
  const Curve_Plan plan = plan_system_curve(windows_of(saved));
  const System_Curve curve = system_curve(plan, {15, 31});
  ASSERT_EQ(curve.points.size(), 31u);
  EXPECT_EQ(curve.points.back().flow, 15);
  EXPECT_TRUE(curve.points.front().head);  // Q = 0
  ASSERT_FALSE(curve.points[1].head);      // 0,5 m^3/h: laminar in the bend
  ASSERT_TRUE(curve.points[1].stop);
  EXPECT_EQ(curve.points[1].stop->number, 4);
  std::size_t first_whole = 1;
  while (!curve.points[first_whole].head) ++first_whole;
  for (std::size_t i = first_whole; i < curve.points.size(); ++i) EXPECT_TRUE(curve.points[i].head) << i;

  ASSERT_EQ(curve.breaks.size(), 1u);
  const Curve_Break& b = curve.breaks[0];
  EXPECT_EQ(b.flow, 0.5);
  EXPECT_EQ(b.number, 4);
  EXPECT_EQ(b.element, saved[1].kept ? rows_of(windows_of(saved))[1].element : "");
  EXPECT_EQ(b.message.find('\r'), std::string::npos);
  EXPECT_NE(b.message.find("laminare Strömungsform"), std::string::npos) << b.message;
  // As the bend's own run at that flow says.
  EXPECT_EQ(system_head(plan, 0.5).stop->message, b.message);
}

TEST(System_Curve, AQuestionTheWindowsRunWasNotAskedBreaksTheCurve) {
  // Laminar at 0,5 m^3/h: the roughness was never asked; at 0,75 the flow
  // is turbulent and the run would need it.
  const std::vector<Case_Window> saved{pipe(1, "0,5")};
  ASSERT_FALSE(saved[0].inputs->roughness);
  const Curve_Plan plan = plan_system_curve(windows_of(saved));
  EXPECT_TRUE(system_head(plan, 0.5).head);
  const Curve_Head turbulent = system_head(plan, 0.75);
  EXPECT_FALSE(turbulent.head);
  ASSERT_TRUE(turbulent.stop);
  EXPECT_NE(turbulent.stop->message.find("Rauhigkeit"), std::string::npos) << turbulent.stop->message;
}

TEST(System_Curve, AWindowWithoutInputsIsNamedWithWhyAndTheRestIsUsed) {
  Calculation_Case old = five_window_case();  // as a version 1 file leaves it
  for (Case_Window& w : old.windows) EXPECT_FALSE(w.inputs);
  const Curve_Plan plan = plan_system_curve(curve_windows(old.windows));
  EXPECT_TRUE(plan.elements.empty());
  // The pipe and the through row of the branch piece and the bend; the
  // height difference needs no run and counts.
  ASSERT_EQ(plan.unusable.size(), 3u);
  EXPECT_EQ(plan.unusable[0].number, 1);
  EXPECT_EQ(plan.unusable[1].number, 2);
  EXPECT_EQ(plan.unusable[2].number, 5);
  EXPECT_NE(plan.unusable[0].reason.find("Version 1"), std::string::npos) << plan.unusable[0].reason;
  EXPECT_NEAR(plan.static_head, -3, 1e-12);
  EXPECT_EQ(plan.design_flow, 10) << "the rows left out still had their flow";

  // Beside a row left out with the larger flow, a row runs at its own flow
  // at the design flow.
  std::vector<Case_Window> mixed{pipe(1, "5"), bend(2, "10")};
  mixed[1].inputs.reset();
  const Curve_Plan beside = plan_system_curve(curve_windows(mixed));
  ASSERT_EQ(beside.elements.size(), 1u);
  ASSERT_EQ(beside.unusable.size(), 1u);
  EXPECT_EQ(beside.design_flow, 10);
  EXPECT_EQ(*system_head(beside, 10).head, row_head(mixed[0]));
  expect_close(*system_head(beside, 15).head, row_head(pipe(1, "7,5")), "the pipe at 7,5");
}

TEST(System_Curve, ARangeIsRefusedOutsideItsBounds) {
  struct Case {
    Curve_Range range;
    bool usable;
  };
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  for (const Case& c : {Case{{15, 41}, true}, Case{{15, 2}, true}, Case{{15, 500}, true}, Case{{15, 501}, false},
                        Case{{15, 1}, false}, Case{{0, 41}, false}, Case{{-1, 41}, false}, Case{{nan, 41}, false},
                        Case{{std::numeric_limits<Real>::infinity(), 41}, false}}) {
    EXPECT_EQ(curve_range_problem(c.range).empty(), c.usable) << c.range.q_max << " " << c.range.points;
    EXPECT_EQ(system_curve(Curve_Plan{}, c.range).points.size(),
              c.usable ? static_cast<std::size_t>(c.range.points) : 0u);
  }
  // The largest range a file may hold: every flow a number, evenly spaced.
  const Real largest = std::numeric_limits<Real>::max();
  const System_Curve curve = system_curve(Curve_Plan{}, {largest, 7});
  ASSERT_EQ(curve.points.size(), 7u);
  for (std::size_t i = 1; i < curve.points.size(); ++i) {
    EXPECT_TRUE(std::isfinite(curve.points[i].flow)) << i;
    EXPECT_GT(curve.points[i].flow, curve.points[i - 1].flow) << i;
  }
  EXPECT_EQ(curve.points.back().flow, largest);
}

TEST(Pump_Fit, ThreeOrMorePointsOfAParabolaGiveItBack) {
  struct Case {
    std::vector<Pump_Point> points;
    Real a, b, c;
    const char* why;
  };
  auto parabola = [](Real a, Real b, Real c, std::initializer_list<Real> flows) {
    std::vector<Pump_Point> points;
    for (Real q : flows) points.push_back({q, a + b * q + c * q * q});
    return points;
  };
  const Case cases[] = {
      {parabola(40, 0.2, -0.05, {0, 10, 20}), 40, 0.2, -0.05, "three points"},
      {parabola(40, 0.2, -0.05, {20, 0, 10, 10, 5}), 40, 0.2, -0.05, "five in any order, one flow twice"},
      {parabola(40, 0, 0, {1, 2, 3}), 40, 0, 0, "a flat pump"},
      {parabola(55, 0.01, -2e-5, {1000, 1001, 1002, 1003}), 55, 0.01, -2e-5, "flows far from zero"},
  };
  for (const Case& c : cases) {
    const Pump_Fitting f = fit_pump_curve(c.points);
    ASSERT_TRUE(f.fit) << c.why << ": " << f.problem;
    EXPECT_TRUE(f.problem.empty());
    // The heads at the points are what matters; far from zero the three
    // coefficients trade off against each other.
    for (const Pump_Point& p : c.points) EXPECT_NEAR(f.fit->head(p.flow), p.head, 1e-9) << c.why;
    EXPECT_LT(f.fit->largest_deviation, 1e-9) << c.why;
    if (c.points.front().flow < 100) {
      EXPECT_NEAR(f.fit->a, c.a, 1e-10) << c.why;
      EXPECT_NEAR(f.fit->b, c.b, 1e-11) << c.why;
      EXPECT_NEAR(f.fit->c, c.c, 1e-12) << c.why;
    }
  }
}

TEST(Pump_Fit, ScatteredPointsGiveTheLeastSquaresParabolaAndItsLargestDeviation) {
  const std::vector<Pump_Point> points{{0, 42}, {5, 41.5}, {10, 38}, {15, 33.2}, {20, 25.9}, {25, 17}};
  const Pump_Fitting f = fit_pump_curve(points);
  ASSERT_TRUE(f.fit);
  // The residuals are orthogonal to 1, Q and Q²: no parabola fits better.
  long double r0 = 0, r1 = 0, r2 = 0;
  Real largest = 0;
  for (const Pump_Point& p : points) {
    const long double r = static_cast<long double>(f.fit->head(p.flow)) - p.head;
    r0 += r, r1 += r * p.flow, r2 += r * p.flow * p.flow;
    largest = std::max(largest, static_cast<Real>(std::abs(r)));
  }
  EXPECT_NEAR(static_cast<Real>(r0), 0, 1e-11);
  EXPECT_NEAR(static_cast<Real>(r1), 0, 1e-10);
  EXPECT_NEAR(static_cast<Real>(r2), 0, 1e-8);
  EXPECT_GT(largest, 0.05);
  EXPECT_DOUBLE_EQ(f.fit->largest_deviation, largest);
}

TEST(Pump_Fit, TooFewTooManyAndNegativePointsAreRefusedWithWhy) {
  struct Case {
    std::vector<Pump_Point> points;
    std::string problem;
    int point;
  };
  std::vector<Pump_Point> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({Real(i), 40 - Real(i)});
  const Case cases[] = {
      {{}, "Für die Pumpenkennlinie sind mindestens 3 Punkte mit verschiedenem Volumenstrom nötig.", 0},
      {{{0, 40}, {10, 35}},
       "Für die Pumpenkennlinie sind mindestens 3 Punkte mit verschiedenem Volumenstrom nötig.",
       0},
      {{{0, 40}, {10, 35}, {10, 34}, {0, 41}},
       "Für die Pumpenkennlinie sind mindestens 3 Punkte mit verschiedenem Volumenstrom nötig.",
       0},
      {{{0, 40}, {-1, 35}, {10, 30}}, "Der Volumenstrom im Punkt 2 der Pumpenkennlinie darf nicht negativ sein!", 2},
      {{{0, 40}, {5, 35}, {10, std::numeric_limits<Real>::quiet_NaN()}},
       "Der Punkt 3 der Pumpenkennlinie ist keine Zahl.",
       3},
      {eleven, "Die Pumpenkennlinie hat höchstens 10 Punkte.", 0},
  };
  for (const Case& c : cases) {
    const Pump_Fitting f = fit_pump_curve(c.points);
    EXPECT_FALSE(f.fit) << c.problem;
    EXPECT_EQ(f.problem, c.problem);
    EXPECT_EQ(f.point, c.point) << c.problem;
  }
  eleven.pop_back();
  EXPECT_TRUE(fit_pump_curve(eleven).fit);
}

namespace {

// The pump through three points.
Pump_Fit pump(Pump_Point p1, Pump_Point p2, Pump_Point p3) {
  const std::vector<Pump_Point> points{p1, p2, p3};
  return *fit_pump_curve(points).fit;
}

Real difference(const Curve_Plan& plan, const Pump_Fit& p, Real flow) {
  return p.head(flow) - *system_head(plan, flow).head;
}

// The point is the curves' crossing to a relative 1e-9: the difference
// changes its sign within that much either side.
void expect_crossing(const Curve_Plan& plan, const Pump_Fit& p, const Operating_Point& o) {
  const Real below = difference(plan, p, o.flow * (1 - 1.01e-9)), above = difference(plan, p, o.flow * (1 + 1.01e-9));
  EXPECT_TRUE((below <= 0 && above >= 0) || (below >= 0 && above <= 0)) << o.flow << ": " << below << " " << above;
  const Curve_Head h = system_head(plan, o.flow);
  EXPECT_EQ(o.head, *h.head);
  EXPECT_EQ(o.loss, h.loss);
}

// The sign changes on a fine grid: the crossings any coarser curve must find.
int crossings_on_grid(const Curve_Plan& plan, const Pump_Fit& p, Real q_max, int points) {
  int count = 0;
  Real last = difference(plan, p, 0);
  for (int i = 1; i < points; ++i) {
    const Real d = difference(plan, p, q_max * i / (points - 1));
    if ((d < 0) != (last < 0)) ++count;
    last = d;
  }
  return count;
}

}  // namespace

TEST(Operating_Points, AFallingPumpMeetsTheCurveOnceRefinedToTheRuns) {
  const Calculation_Case c = five_kinds_case();
  const Curve_Plan plan = plan_system_curve(curve_windows(c.windows));
  ASSERT_TRUE(plan.unusable.empty());
  const Real h_design = *system_head(plan, 10).head;
  const Pump_Fit p = pump({0, h_design + 3}, {10, h_design + 1}, {20, h_design - 6});
  const System_Curve curve = system_curve(plan, default_curve_range(plan));
  const std::vector<Operating_Point> points = operating_points(plan, curve, p);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_GT(points[0].flow, 10);
  EXPECT_LT(points[0].flow, 15);
  expect_crossing(plan, p, points[0]);
  EXPECT_NEAR(points[0].head, p.head(points[0].flow), 1e-6);
}

TEST(Operating_Points, AnUnstablePumpOverAStaticHeadMeetsTheCurveTwice) {
  // A pump whose head rises before it falls, over 20 m to lift.
  const std::vector<Case_Window> saved{height(1, "20"), pipe(2, "40")};
  const Curve_Plan plan = plan_system_curve(windows_of(saved));
  const Real h_design = *system_head(plan, 40).head;
  const Pump_Fit p = pump({0, 19}, {30, h_design + 3}, {60, 19});
  const System_Curve curve = system_curve(plan, default_curve_range(plan));
  const std::vector<Operating_Point> points = operating_points(plan, curve, p);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_LT(points[0].flow, points[1].flow);
  for (const Operating_Point& o : points) expect_crossing(plan, p, o);
  EXPECT_EQ(crossings_on_grid(plan, p, 60, 1201), 2);
}

TEST(Operating_Points, ACurveThatJumpsWhereTheFrictionLawSwitchesIsMetAtTheJump) {
  // The pipe turns turbulent near 0,656 m^3/h, where its λ jumps from the
  // laminar 0,028 to 0,048: a flat pump between the two heads meets the
  // curve there, and a rising one meets it a second time beyond.
  const std::vector<Case_Window> saved{run_window(1, typed_inputs({1, 1}, {{1, "100"}, {2, "5000"}}, "1"))};
  const Curve_Plan plan = plan_system_curve(windows_of(saved));
  const Real below = *system_head(plan, 0.65).head, above = *system_head(plan, 0.66).head;
  ASSERT_LT(below * 1.5, above);
  const Real middle = (below + above) / 2;
  const Pump_Fit flat = pump({0, middle}, {1, middle}, {2, middle});
  const System_Curve curve = system_curve(plan, {1.5, 41});
  std::vector<Operating_Point> points = operating_points(plan, curve, flat);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_GT(points[0].flow, 0.65);
  EXPECT_LT(points[0].flow, 0.66);
  expect_crossing(plan, flat, points[0]);

  // Above the curve before the jump, below it just after, above it again
  // at the end: every crossing the fine grid sees is found.
  const Pump_Fit rising = pump({0.3, *system_head(plan, 0.3).head * 1.1}, {0.7, *system_head(plan, 0.7).head * 0.9},
                               {1.5, *system_head(plan, 1.5).head * 1.1});
  points = operating_points(plan, curve, rising);
  const int on_grid = crossings_on_grid(plan, rising, 1.5, 3001);
  ASSERT_GE(on_grid, 2);
  ASSERT_EQ(static_cast<int>(points.size()), on_grid);
  for (const Operating_Point& o : points) expect_crossing(plan, rising, o);
}

TEST(Operating_Points, CurvesThatDoNotMeetGiveNoneAndTheTableSaysSo) {
  const Calculation_Case c = five_kinds_case();
  const Curve_Plan plan = plan_system_curve(curve_windows(c.windows));
  const System_Curve curve = system_curve(plan, {15, 4});
  const Pump_Fit weak = pump({0, 1}, {10, 0.5}, {20, -1});
  EXPECT_TRUE(operating_points(plan, curve, weak).empty());
  const std::string table = curve_table_text(curve, weak, {});
  EXPECT_TRUE(table.ends_with("\n\n" + std::string(No_Operating_Point_Text) + "\n")) << table;
}

TEST(Operating_Points, NoneIsFoundAcrossABrokenPoint) {
  // The bend stops below about 1,3 m^3/h; a pump that is above the curve at
  // Q = 0 and below it beyond the gap meets it nowhere the runs reach.
  const std::vector<Case_Window> saved{height(1, "2"), bend(2, "10")};
  const Curve_Plan plan = plan_system_curve(windows_of(saved));
  const System_Curve curve = system_curve(plan, {15, 31});
  ASSERT_FALSE(curve.points[1].head);
  ASSERT_TRUE(curve.points.back().head);
  const Real top = *curve.points.back().head;
  const Pump_Fit p = pump({0, 2.5}, {7.5, 1.9}, {15, 1.5});
  ASSERT_LT(p.head(15), top);
  for (const Operating_Point& o : operating_points(plan, curve, p)) EXPECT_GT(o.flow, 0.5) << o.flow;
  // A crossing that lies beyond the gap is found.
  const Pump_Fit q = pump({0, top + 1}, {7.5, top + 0.5}, {15, top - 0.01});
  EXPECT_EQ(operating_points(plan, curve, q).size(), 1u);
}

TEST(Curve_Table, ColumnsWithDecimalCommasEmptyWhereThereIsNothing) {
  System_Curve curve;
  curve.points = {{0, 2.0, 0.196, std::nullopt},
                  {0.5, std::nullopt, 0, Curve_Break{0.5, 4, "Kreiskrümmer", "laminar"}},
                  {1, 3.25, 0.3188, std::nullopt}};
  EXPECT_EQ(curve_table_text(curve, std::nullopt, {}),
            "Q in m^3/h\tH_Anlage in m\tH_Pumpe in m\n"
            "0,000\t2,000\t\n"
            "0,500\t\t\n"
            "1,000\t3,250\t\n");
  const Pump_Fit p{4, -1, 0, 0};
  const std::vector<Operating_Point> points{{0.75, 3.25, 0.31875}};
  EXPECT_EQ(curve_table_text(curve, p, points),
            "Q in m^3/h\tH_Anlage in m\tH_Pumpe in m\n"
            "0,000\t2,000\t4,000\n"
            "0,500\t\t3,500\n"
            "1,000\t3,250\t3,000\n"
            "\n"
            "Betriebspunkt\tQ in m^3/h\tH in m\tDruckverlust in bar\n"
            "1\t0,750\t3,250\t0,318750\n");
  // A pump's head beyond the number range leaves its cell empty.
  System_Curve far;
  far.points = {{1e200, std::nullopt, 0, std::nullopt}};
  const std::string text = curve_table_text(far, Pump_Fit{4, 0, -1, 0}, {});
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\t\t\n\n" + std::string(No_Operating_Point_Text) + "\n")) << text;
}
