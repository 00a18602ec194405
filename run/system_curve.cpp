// SPDX-License-Identifier: MIT
#include "run/system_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/compensated_sum.h"
#include "core/text.h"
#include "model/calc_state.h"
#include "run/calculation.h"
#include "run/case_file.h"

namespace {

constexpr std::string_view No_Inputs_Text =
    "Das Fenster hält die Eingaben seiner Berechnung nicht (ein Fall der Version 1) und kann nicht neu berechnet "
    "werden.";
constexpr std::string_view Other_Result_Text =
    "Die Eingaben des Fensters ergeben nicht sein Ergebnis (die Datei wurde verändert oder stammt von einer "
    "anderen Programmversion); es kann nicht neu berechnet werden.";
constexpr std::string_view No_Result_Text = "Das Fenster hält kein Ergebnis einer Berechnung.";
constexpr std::string_view No_Density_Text = "Die Dichte des Fensters ist nicht größer als Null.";
constexpr std::string_view No_Flow_Text = "Ohne Volumenstrom unter den gewählten Zeilen gibt es keine Kennlinie.";
constexpr std::string_view Unasked_Roughness_Text =
    "Bei diesem Volumenstrom ist die Strömung turbulent; nach der Rauhigkeit des Rohres hat die Berechnung des "
    "Fensters nicht gefragt.";
constexpr std::string_view Unasked_Question_Text =
    "Bei diesem Volumenstrom stellt die Berechnung eine Frage, die die Berechnung des Fensters nicht gestellt hat.";

// Relative accuracy of an operating point's flow.
constexpr Real Operating_Point_Tolerance = 1e-9;
// Far more halvings than any interval of doubles needs to reach it.
constexpr int Most_Bisections = 200;

const Curve_Window* window_of(std::span<const Curve_Window> windows, int number) {
  for (const Curve_Window& w : windows)
    if (w.number == number) return &w;
  return nullptr;
}

// A flow of the window scaled to the curve's flow. The row that has the
// design flow runs at the curve's flow itself, and every row at its own
// flow at the design flow, without a rounding in between.
Real scaled_flow(Real own, Real flow, Real design) {
  if (flow == design) return own;
  if (own == design) return flow;
  return own * flow / design;
}

// The run's first message as one line: the line under a chart has no breaks.
std::string stop_message(const Run_Events& events) {
  if (const Question_Event* question = events.question())
    return std::string(question->kind == Question_Kind::roughness ? Unasked_Roughness_Text : Unasked_Question_Text);
  for (const Run_Event& e : events.events)
    if (const auto* message = std::get_if<Message_Event>(&e)) return replace_char(message->message.text, '\r', ' ');
  return std::string(Not_Computable_Text);
}

// The head at a flow, with every row's stop there (in row order).
Curve_Head evaluate(const Curve_Plan& plan, Real flow, std::vector<Curve_Break>* stops) {
  Curve_Head h;
  h.flow = flow;
  if (flow == 0 || plan.elements.empty()) {
    h.loss = plan.static_loss;
    // Heights summed beyond the number range: no head, as at any other flow.
    if (!std::isfinite(plan.static_head) || !std::isfinite(plan.static_loss)) {
      h.loss = 0;
      h.stop = Curve_Break{flow, 0, {}, replace_char(Not_Computable_Text, '\r', ' ')};
      if (stops) stops->push_back(*h.stop);
      return h;
    }
    h.head = plan.static_head;
    return h;
  }
  Compensated_Sum head, loss;
  head.add(plan.static_head);
  loss.add(plan.static_loss);
  bool broken = false;
  // The rows of one window follow each other (a branch piece's two ways):
  // each window is run once.
  std::optional<Run_Events> run;
  int run_number = 0;
  for (const Curve_Element& e : plan.elements) {
    if (!run || run_number != e.number) {
      Run_Inputs in = e.inputs;
      in.volume_flow_value = scaled_flow(e.volume_flow, flow, plan.design_flow);
      if (is_branch_piece(in.selection)) in.branch_flow_value = scaled_flow(e.branch_flow, flow, plan.design_flow);
      run = run_calculation(in);
      run_number = e.number;
      if (!run->result) {
        Curve_Break stop{flow, e.number, e.element, stop_message(*run)};
        if (!h.stop) h.stop = stop;
        if (stops) stops->push_back(std::move(stop));
        broken = true;
        if (!stops) break;
      }
    }
    if (!run->result) continue;
    const Loss_Result& r = *run->result;
    const Real bar = loss_in_bar(r, e.way == Branch_Way::branch ? r.loss_2 : r.loss_1);
    loss.add(bar);
    head.add(delivery_head_metres(bar, e.density));
  }
  if (broken) return h;
  if (!std::isfinite(head.value()) || !std::isfinite(loss.value())) {
    h.stop = Curve_Break{flow, 0, {}, replace_char(Not_Computable_Text, '\r', ' ')};
    if (stops) stops->push_back(*h.stop);
    return h;
  }
  h.loss = loss.value();
  h.head = head.value();
  return h;
}

// Run at its own flow, a window's inputs give the result it keeps: a file
// changed by hand, or one from a version that computes otherwise, may not.
// The file still opens; only the curve cannot run such a window again.
bool inputs_give_kept_result(const Curve_Window& w) {
  const Run_Events run = run_calculation(*w.inputs);
  return run.result && run.result->loss_1 == w.kept->result.loss_1 && run.result->loss_2 == w.kept->result.loss_2;
}

std::string table_number(Real x, int decimals) { return display_text(x, decimals, 24); }

constexpr int Flow_Decimals = 3;
constexpr int Head_Decimals = 3;

}  // namespace

std::vector<Curve_Window> curve_windows(std::span<const Case_Window> windows) {
  std::vector<Curve_Window> out;
  out.reserve(windows.size());
  for (const Case_Window& w : windows) out.push_back({w.number, w.inputs, w.kept});
  return out;
}

Curve_Plan plan_system_curve(std::span<const Curve_Window> windows) {
  std::vector<Numbered_Result> results;
  for (const Curve_Window& w : windows)
    if (w.kept) results.push_back({w.number, *w.kept});
  const std::vector<Total_Row> rows = pipe_run_rows(results);
  return plan_system_curve(windows, rows);
}

Curve_Plan plan_system_curve(std::span<const Curve_Window> windows, std::span<const Total_Row> rows) {
  Curve_Plan plan;
  for (const Total_Row& row : rows) {
    if (!row.ticked) continue;
    auto unusable = [&](std::string_view reason) {
      plan.unusable.push_back({row.number, row.element, std::string(reason)});
    };
    if (!(row.density > 0) || !std::isfinite(row.density)) {
      unusable(No_Density_Text);
      continue;
    }
    if (!row.carries_flow) {
      plan.static_head += delivery_head_metres(row.loss, row.density);
      plan.static_loss += row.loss;
      continue;
    }
    // Every ticked flow counts for the design flow, a row left out too: the
    // design point is the run as it was computed.
    if (std::isfinite(row.volume_flow)) plan.design_flow = std::max(plan.design_flow, row.volume_flow);
    const Curve_Window* w = window_of(windows, row.number);
    if (!w || !w->kept) {
      unusable(No_Result_Text);
      continue;
    }
    if (!w->inputs) {
      unusable(No_Inputs_Text);
      continue;
    }
    if (!inputs_give_kept_result(*w)) {
      unusable(Other_Result_Text);
      continue;
    }
    Curve_Element e;
    e.number = row.number;
    e.way = row.way;
    e.element = row.element;
    e.inputs = *w->inputs;
    // The flows come from the numbers, not from texts a run may have cut.
    e.inputs.volume_flow_value.reset();
    e.inputs.branch_flow_value.reset();
    e.design_flow = row.volume_flow;
    e.volume_flow = w->kept->medium.volume_flow;
    e.branch_flow = w->kept->branch_flow;
    e.density = row.density;
    plan.elements.push_back(std::move(e));
  }
  if (!plan.elements.empty() && !(plan.design_flow > 0)) {
    for (const Curve_Element& e : plan.elements)
      plan.unusable.push_back({e.number, e.element, std::string(No_Flow_Text)});
    plan.elements.clear();
    plan.design_flow = 0;
  }
  return plan;
}

Curve_Range default_curve_range(const Curve_Plan& plan) {
  return {plan.design_flow * Default_Range_Factor, Default_Curve_Points};
}

std::string curve_range_problem(const Curve_Range& range) {
  if (!(range.q_max > 0) || !std::isfinite(range.q_max))
    return "Der größte Volumenstrom Q_max muß größer als Null sein.";
  if (range.points < 2 || range.points > Max_Curve_Points)
    return "Die Kennlinie hat 2 bis " + std::to_string(Max_Curve_Points) + " Punkte.";
  return {};
}

Curve_Head system_head(const Curve_Plan& plan, Real flow) { return evaluate(plan, flow, nullptr); }

System_Curve system_curve(const Curve_Plan& plan, const Curve_Range& range) {
  System_Curve curve;
  if (!curve_range_problem(range).empty()) return curve;
  curve.points.reserve(static_cast<std::size_t>(range.points));
  std::vector<Curve_Break> stops;
  for (int i = 0; i < range.points; ++i) {
    // The last point is Q_max itself; Q_max · i may overflow where Q_max is
    // near the largest number.
    const int last = range.points - 1;
    const Real flow = i == last                        ? range.q_max
                      : std::isfinite(range.q_max * i) ? range.q_max * i / last
                                                       : range.q_max / last * i;
    curve.points.push_back(evaluate(plan, flow, &stops));
  }
  // The first stop of each window, in flow order (stops come in flow order).
  std::vector<int> seen;
  for (Curve_Break& stop : stops) {
    if (std::find(seen.begin(), seen.end(), stop.number) != seen.end()) continue;
    seen.push_back(stop.number);
    curve.breaks.push_back(std::move(stop));
  }
  return curve;
}

Pump_Fitting fit_pump_curve(std::span<const Pump_Point> points) {
  if (points.size() > static_cast<std::size_t>(Max_Pump_Points))
    return {std::nullopt, "Die Pumpenkennlinie hat höchstens " + std::to_string(Max_Pump_Points) + " Punkte.", 0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (!std::isfinite(points[i].flow) || !std::isfinite(points[i].head))
      return {std::nullopt, "Der Punkt " + std::to_string(number) + " der Pumpenkennlinie ist keine Zahl.", number};
    if (points[i].flow < 0)
      return {std::nullopt,
              "Der Volumenstrom im Punkt " + std::to_string(number) + " der Pumpenkennlinie darf nicht negativ sein!",
              number};
  }
  std::vector<Real> flows;
  for (const Pump_Point& p : points) flows.push_back(p.flow);
  std::sort(flows.begin(), flows.end());
  if (std::unique(flows.begin(), flows.end()) - flows.begin() < 3)
    return {std::nullopt, "Für die Pumpenkennlinie sind mindestens 3 Punkte mit verschiedenem Volumenstrom nötig.", 0};

  // Least squares on x = (Q − m) / r in [−1, 1], by a QR decomposition
  // (modified Gram-Schmidt) of the columns 1, x, x²: the normal equations
  // in Q itself would square an already poor condition.
  const Real m = (flows.front() + flows.back()) / 2;
  const Real r = (flows.back() - flows.front()) / 2;
  const std::size_t n = points.size();
  std::array<std::vector<Real>, 3> q;
  for (auto& column : q) column.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Real x = (points[i].flow - m) / r;
    q[0][i] = 1;
    q[1][i] = x;
    q[2][i] = x * x;
  }
  std::array<std::array<Real, 3>, 3> R{};
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t k = 0; k < j; ++k) {
      Real dot = 0;
      for (std::size_t i = 0; i < n; ++i) dot += q[k][i] * q[j][i];
      R[k][j] = dot;
      for (std::size_t i = 0; i < n; ++i) q[j][i] -= dot * q[k][i];
    }
    Real norm = 0;
    for (std::size_t i = 0; i < n; ++i) norm += q[j][i] * q[j][i];
    norm = std::sqrt(norm);
    R[j][j] = norm;
    for (std::size_t i = 0; i < n; ++i) q[j][i] /= norm;
  }
  std::array<Real, 3> beta{};
  for (std::size_t j = 0; j < 3; ++j)
    for (std::size_t i = 0; i < n; ++i) beta[j] += q[j][i] * points[i].head;
  for (std::size_t j = 3; j-- > 0;) {
    for (std::size_t k = j + 1; k < 3; ++k) beta[j] -= R[j][k] * beta[k];
    beta[j] /= R[j][j];
  }
  // Back to H = a + b·Q + c·Q².
  Pump_Fit fit;
  fit.c = beta[2] / (r * r);
  fit.b = beta[1] / r - 2 * beta[2] * m / (r * r);
  fit.a = beta[0] - beta[1] * m / r + beta[2] * m * m / (r * r);
  for (const Pump_Point& p : points)
    fit.largest_deviation = std::max(fit.largest_deviation, std::abs(fit.head(p.flow) - p.head));
  if (!std::isfinite(fit.a) || !std::isfinite(fit.b) || !std::isfinite(fit.c) || !std::isfinite(fit.largest_deviation))
    return {std::nullopt, replace_char(Not_Computable_Text, '\r', ' '), 0};
  return {fit, {}, 0};
}

std::vector<Operating_Point> operating_points(const Curve_Plan& plan, const System_Curve& curve, const Pump_Fit& pump) {
  std::vector<Operating_Point> found;
  const std::vector<Curve_Head>& p = curve.points;
  auto difference = [&](const Curve_Head& h) { return pump.head(h.flow) - *h.head; };
  auto point_at = [](const Curve_Head& h) { return Operating_Point{h.flow, *h.head, h.loss}; };
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (!p[i].head) continue;
    const Real d = difference(p[i]);
    if (d == 0) {
      found.push_back(point_at(p[i]));
      continue;
    }
    if (i + 1 == p.size() || !p[i + 1].head) continue;
    const Real d_next = difference(p[i + 1]);
    if (d_next == 0 || (d < 0) == (d_next < 0)) continue;

    Curve_Head low = p[i], high = p[i + 1];
    Real d_low = d, d_high = d_next;
    bool broken = false, exact = false;
    for (int k = 0; k < Most_Bisections && high.flow - low.flow > Operating_Point_Tolerance * high.flow; ++k) {
      const Real mid = low.flow + (high.flow - low.flow) / 2;
      if (mid <= low.flow || mid >= high.flow) break;
      Curve_Head h = system_head(plan, mid);
      if (!h.head) {
        broken = true;
        break;
      }
      const Real dm = difference(h);
      if (dm == 0) {
        found.push_back(point_at(h));
        exact = true;
        break;
      }
      if ((dm < 0) == (d_low < 0)) low = std::move(h), d_low = dm;
      else high = std::move(h), d_high = dm;
    }
    // Where an element stops inside the interval, the curves may meet at
    // the gap: that is no operating point.
    if (broken || exact) continue;
    found.push_back(point_at(std::abs(d_low) <= std::abs(d_high) ? low : high));
  }
  return found;
}

std::string curve_table_text(const System_Curve& curve, const std::optional<Pump_Fit>& pump,
                             std::span<const Operating_Point> points) {
  std::string text = "Q in m^3/h\tH_Anlage in m\tH_Pumpe in m\n";
  for (const Curve_Head& h : curve.points) {
    text += table_number(h.flow, Flow_Decimals) + '\t';
    if (h.head) text += table_number(*h.head, Head_Decimals);
    text += '\t';
    if (pump && std::isfinite(pump->head(h.flow))) text += table_number(pump->head(h.flow), Head_Decimals);
    text += '\n';
  }
  if (!pump) return text;
  text += '\n';
  if (points.empty()) return text + std::string(No_Operating_Point_Text) + '\n';
  text += "Betriebspunkt\tQ in m^3/h\tH in m\tDruckverlust in bar\n";
  for (std::size_t i = 0; i < points.size(); ++i)
    text += std::to_string(i + 1) + '\t' + table_number(points[i].flow, Flow_Decimals) + '\t' +
            table_number(points[i].head, Head_Decimals) + '\t' + table_number(points[i].loss, Row_Loss_Decimals) + '\n';
  return text;
}
