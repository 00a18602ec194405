// SPDX-License-Identifier: MIT
#include "cli/curve_command.h"

#include <cmath>
#include <ostream>

#include "cli/batch.h"
#include "core/numbers.h"
#include "core/text.h"
#include "run/json_output.h"
#include "run/system_curve.h"

namespace {

// A number of an option: the whole text read, as a field reads it.
std::optional<Real> option_number(std::string_view text) {
  // Empty text is refused before parse_real sees it, so a missing number, as in ":30" or "12,5:",
  // counts as a problem and not as a value.
  if (text.empty()) return std::nullopt;
  const Parsed_Real parsed = parse_real(text);
  if (!parsed.ok()) return std::nullopt;
  return parsed.value;
}

// What the curve's lines on standard error begin with.
std::string window_text(int number, std::string_view element) {
  return "Fenster " + std::to_string(number) + " (" + std::string(element) + ")";
}

constexpr std::string_view No_Flow_For_Range_Text =
    "Kein Fenster der Kennlinie hat einen Volumenstrom; --flows QMAX:N gibt ihren Bereich an.";

std::string flow_text(Real flow) { return full_precision_text(flow) + " m^3/h"; }

// Each row keeps three cells: an absent system head, and a pump head that is absent or not finite,
// leave their cell empty while the separators stay, so the columns do not shift.
void write_csv(std::ostream& out, const System_Curve& curve, const std::optional<Pump_Fit>& pump,
               const std::vector<Operating_Point>& points) {
  out << "Q;H_Anlage;H_Pumpe\n";
  for (const Curve_Head& h : curve.points) {
    out << full_precision_text(h.flow) << ';';
    if (h.head) out << full_precision_text(*h.head);
    out << ';';
    // Far beyond the pump's points its parabola may leave the number range.
    if (pump && std::isfinite(pump->head(h.flow))) out << full_precision_text(pump->head(h.flow));
    out << '\n';
  }
  // The second table depends on a fitted pump. With a pump but no operating points it still
  // appears, holding one sentence in place of rows.
  if (!pump) return;
  out << "\nBetriebspunkt;Q;H;Druckverlust_bar\n";
  if (points.empty()) out << No_Operating_Point_Text << '\n';
  for (std::size_t i = 0; i < points.size(); ++i)
    out << i + 1 << ';' << full_precision_text(points[i].flow) << ';' << full_precision_text(points[i].head) << ';'
        << full_precision_text(points[i].loss) << '\n';
}

}  // namespace

Range_Reading read_flows_option(std::string_view text) {
  const std::string_view Problem = "--flows braucht QMAX:N mit QMAX über 0 und N von 2 bis ";
  // Built before the checks, because each way to fail below returns this same sentence.
  const std::string problem = std::string(Problem) + std::to_string(Max_Curve_Points) + ": " + shown_text(text);
  const std::size_t colon = text.find(':');
  // Without a colon find gives npos, and substr(0, npos) is the whole text, so "30" reads as QMAX
  // 30 with the default number of points.
  const std::optional<Real> q_max = option_number(text.substr(0, colon));
  Curve_Range range{q_max.value_or(0), Default_Curve_Points};
  if (colon != std::string_view::npos) {
    const std::string_view count = text.substr(colon + 1);
    // At most three digits keep std::stoi from throwing, and signs and blanks are refused. "30:61"
    // gives 61 points; "30:" and "30:0061" fail here.
    const bool digits = !count.empty() && count.size() <= 3 &&
                        count.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits) return {std::nullopt, problem};
    range.points = std::stoi(std::string(count));
  }
  if (!q_max || !curve_range_problem(range).empty()) return {std::nullopt, problem};
  return {range, {}};
}

Pump_Point_Reading read_pump_point_option(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string problem = "--pump-point braucht Q:H, etwa 12,5:30: " + shown_text(text);
  if (colon == std::string_view::npos) return {std::nullopt, problem};
  const std::optional<Real> flow = option_number(text.substr(0, colon));
  const std::optional<Real> head = option_number(text.substr(colon + 1));
  if (!flow || !head) return {std::nullopt, problem};
  return {Pump_Point{*flow, *head}, {}};
}

// Problems are reported in the order windows, pump, range, curve, and out is written to only at
// the end, so an early return leaves no partial curve there. A status of 1 alone does not stop the
// work: a curve with gaps is still written.
int write_curve(std::ostream& out, std::ostream& err, const Calculation_Case& c, const Curve_Options& options) {
  const std::vector<Curve_Window> windows = curve_windows(c.windows);
  const Curve_Plan plan = plan_system_curve(windows);
  int status = 0;
  for (const Unusable_Row& u : plan.unusable) {
    err << "zavrolin-calc: " << window_text(u.number, u.element) << " fehlt in der Kennlinie: " << u.reason << '\n';
    status = 1;
  }

  std::optional<Pump_Fit> pump;
  // pump_given decides, not whether the list is empty: points from the options replace the case's
  // own entirely. The conditional yields a temporary vector, which the const reference keeps alive
  // to the end of the function.
  const std::vector<Pump_Point>& pump_points =
      options.pump_given ? options.pump : (c.curve ? c.curve->pump : std::vector<Pump_Point>{});
  if (!pump_points.empty()) {
    const Pump_Fitting fitting = fit_pump_curve(pump_points);
    if (!fitting.fit) {
      err << "zavrolin-calc: " << fitting.problem << '\n';
      // Bad points from the options end the command, whereas bad points from the case cost only
      // the pump column and the operating points.
      if (options.pump_given) return 2;
      status = 1;
    }
    pump = fitting.fit;
  }

  // The plan's default gives way to the case's range if that has a q_max above 0, and both give
  // way to --flows.
  Curve_Range range = default_curve_range(plan);
  if (options.range) range = *options.range;
  else if (c.curve && c.curve->range.q_max > 0) range = c.curve->range;
  if (const std::string problem = curve_range_problem(range); !problem.empty()) {
    // No range was given and no window has a flow to take one from (height
    // differences alone, say): the user is told how to give one.
    const bool nothing_to_scale = !options.range && range.q_max == 0 && !(plan.design_flow > 0);
    err << "zavrolin-calc: " << (nothing_to_scale ? std::string(No_Flow_For_Range_Text) : problem) << '\n';
    return 1;
  }

  const System_Curve curve = system_curve(plan, range);
  for (const Curve_Break& b : curve.breaks) {
    // A sum beyond the number range belongs to no one window.
    err << "zavrolin-calc: Kennlinie unterbrochen, zuerst bei " << flow_text(b.flow)
        << (b.number > 0 ? ", " + window_text(b.number, b.element) : std::string()) << ": " << b.message << '\n';
    status = 1;
  }
  const std::vector<Operating_Point> points = pump ? operating_points(plan, curve, *pump)
                                                   : std::vector<Operating_Point>{};
  if (options.json) out << curve_json(plan, curve, pump, points);
  else write_csv(out, curve, pump, points);
  return status;
}
