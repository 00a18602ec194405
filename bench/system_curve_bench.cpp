// SPDX-License-Identifier: MIT
// One system curve of a pipe run of six elements (a pipe, an inlet, a bend,
// a dividing branch piece, a valve and a height difference) at 41 and at
// 500 points, and its operating point with a pump of three points.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "run/calculation.h"
#include "run/system_curve.h"

namespace {

// A window as a run at 20 m^3/h leaves it, every answer given up front.
Curve_Window window(int number, Element_Selection selection, const std::map<int, std::string>& fields = {}) {
  Run_Inputs in = default_run_inputs(selection);
  for (const auto& [n, text] : fields) in.field_text(n) = text;
  in.medium_text(Medium_Field::volume_flow) = "20";
  in.surface = true;
  in.roughness = Prompt_Answer{false, "0,1"};
  in.branch_flow = Prompt_Answer{false, "5"};
  const Run_Events run = run_calculation(in);
  return {number, in, run.result ? std::optional<Kept_Result>(run.kept()) : std::nullopt};
}

Curve_Plan six_elements() {
  const std::vector<Curve_Window> windows{
      window(1, {1, 1}, {{1, "100"}, {2, "120"}}),
      window(2, {2, 3}, {{1, "100"}}),
      window(3, {4, 1}, {{1, "100"}}),
      window(4, {5, 5}, {{1, "100"}}),
      window(5, {7, 1}, {{1, "100"}}),
      window(6, {10, 1}, {{1, "8"}}),
  };
  return plan_system_curve(windows);
}

void curve(benchmark::State& state) {
  const Curve_Plan plan = six_elements();
  if (plan.elements.size() != 5 || !plan.unusable.empty()) state.SkipWithError("not six usable windows");
  const Curve_Range range{30, static_cast<int>(state.range(0))};
  std::size_t drawn = 0;
  for (auto _ : state) {
    const System_Curve c = system_curve(plan, range);
    for (const Curve_Head& h : c.points) drawn += h.head.has_value();
    benchmark::DoNotOptimize(drawn);
  }
  if (drawn == 0) state.SkipWithError("no point drawn");
  state.counters["runs_per_curve"] = static_cast<double>(range.points - 1) * static_cast<double>(plan.elements.size());
}

void operating_point(benchmark::State& state) {
  const Curve_Plan plan = six_elements();
  const System_Curve c = system_curve(plan, {30, 41});
  const Real h = *system_head(plan, 20).head;
  const std::vector<Pump_Point> points{{0, h + 8}, {20, h + 2}, {40, h - 20}};
  const Pump_Fit pump = *fit_pump_curve(points).fit;
  benchmark::IterationCount found = 0;
  for (auto _ : state) found += static_cast<benchmark::IterationCount>(operating_points(plan, c, pump).size());
  if (found != state.iterations()) state.SkipWithError("not one operating point");
}

}  // namespace

BENCHMARK(curve)->Arg(41)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(operating_point)->Unit(benchmark::kMicrosecond);
