// SPDX-License-Identifier: MIT
// The system curve of a pipe run: the delivery head H(Q) its ticked rows
// need at any flow, each row run again at its scaled flow; the pump's curve
// fitted to its points; and the operating points where the two meet.
// Plain records in, so the screen, a saved case and the command line share it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "model/run_inputs.h"
#include "run/curve_settings.h"
#include "run/pipe_run_total.h"

struct Case_Window;

// One output window the curve may use. A window of a version 1 case, or
// one holding a total's report, has no inputs and cannot be run again.
struct Curve_Window {
  int number = 0;
  std::optional<Run_Inputs> inputs;
  std::optional<Kept_Result> kept;
};

// A ticked row the curve runs again at each flow.
struct Curve_Element {
  int number = 0;
  Branch_Way way = Branch_Way::none;
  std::string element;   // the row's element text, as in the total's table
  Run_Inputs inputs;     // with every answer its run asked for
  Real design_flow = 0;  // m^3/h: the row's own flow (the branch flow on a branch row)
  // The window's volume flow and, on a branch piece, its branch flow: both
  // scaled by the same factor.
  Real volume_flow = 0;  // m^3/h
  Real branch_flow = 0;  // m^3/h
  Real density = 0;      // kg/m^3, for the row's head
};

// A ticked row the curve cannot use, and why (a German sentence).
struct Unusable_Row {
  int number = 0;
  std::string element;
  std::string reason;
};

struct Curve_Plan {
  std::vector<Curve_Element> elements;  // every row with a flow
  std::vector<Unusable_Row> unusable;
  Real static_head = 0;  // m: the height differences' heads, with their sign
  Real static_loss = 0;  // bar: their pressure differences, with their sign
  Real design_flow = 0;  // m^3/h: the largest flow among the ticked rows
};

// The windows of a saved case, in its order.
std::vector<Curve_Window> curve_windows(std::span<const Case_Window> windows);

// The plan of the ticked rows of a total (pipe_run_rows of the windows).
Curve_Plan plan_system_curve(std::span<const Curve_Window> windows, std::span<const Total_Row> rows);
// The same for the rows as the total first ticks them (a branch piece's
// through row, not its branch row).
Curve_Plan plan_system_curve(std::span<const Curve_Window> windows);

inline constexpr Real Default_Range_Factor = 1.5;  // Q_max = 1.5 · Q_design

Curve_Range default_curve_range(const Curve_Plan& plan);
// What is wrong with a range (a German sentence), or empty: Q_max must be a
// number above 0, the points 2 to Max_Curve_Points.
std::string curve_range_problem(const Curve_Range& range);

// Where a row's run stops at a flow: its number, element and the run's message.
struct Curve_Break {
  Real flow = 0;
  int number = 0;
  std::string element;
  std::string message;
};

// H at one flow: none where any row's run stops (the curve is broken there).
struct Curve_Head {
  Real flow = 0;
  std::optional<Real> head;  // m
  // bar: every ticked row's loss summed, the height differences' too, as
  // the total of the rows sums them at this flow; 0 where broken.
  Real loss = 0;
  std::optional<Curve_Break> stop;
};

// Every row run at Q_i · flow / Q_design; at flow 0 the static head alone.
Curve_Head system_head(const Curve_Plan& plan, Real flow);

struct System_Curve {
  std::vector<Curve_Head> points;
  // The first stop of each window run, in flow order: the line under the chart.
  std::vector<Curve_Break> breaks;
};
System_Curve system_curve(const Curve_Plan& plan, const Curve_Range& range);

// The pump's curve: H = a + b·Q + c·Q², fitted by least squares to its
// points (Pump_Point, at most Max_Pump_Points).
struct Pump_Fit {
  Real a = 0, b = 0, c = 0;
  Real largest_deviation = 0;  // m: the largest |H_fit − H| over the points
  Real head(Real flow) const { return a + (b + c * flow) * flow; }
};
// The fit, or the German reason there is none (fewer than 3 points of
// different flow, a flow below 0).
struct Pump_Fitting {
  std::optional<Pump_Fit> fit;
  std::string problem;
  int point = 0;  // the faulty point's number from 1; 0 when no one point is at fault
};
Pump_Fitting fit_pump_curve(std::span<const Pump_Point> points);

struct Operating_Point {
  Real flow = 0;  // m^3/h
  Real head = 0;  // m
  Real loss = 0;  // bar: the system's loss there, as Curve_Head::loss
};
// Every sign change of H_pump − H on the curve's points, refined by
// bisection on the runs to a relative 1e-9 in Q; in flow order. A point
// where H_pump = H exactly is one; a change across a broken point is none.
// Where the curve jumps (a pipe turning turbulent) and the pump passes
// between its two heads, the point is the flow of the jump.
std::vector<Operating_Point> operating_points(const Curve_Plan& plan, const System_Curve& curve, const Pump_Fit& pump);

inline constexpr std::string_view No_Operating_Point_Text =
    "Die Pumpenkennlinie und die Anlagenkennlinie schneiden sich zwischen 0 und Q_max nicht.";

// Q;H_Anlage;H_Pumpe tab-separated with decimal commas (a broken point and
// a missing pump leave their cell empty), then the operating points: with a
// pump, a blank line and a row for each (or No_Operating_Point_Text).
// Lines end in '\n', as a spreadsheet pastes them.
std::string curve_table_text(const System_Curve& curve, const std::optional<Pump_Fit>& pump,
                             std::span<const Operating_Point> points);
