// SPDX-License-Identifier: MIT
// Whole calculation runs with their report, from reading the fields to the
// finished text, every answer given up front.
#include <benchmark/benchmark.h>

#include "run/calculation.h"
#include "run/report.h"

namespace {

// Times one full run per iteration: run_calculation on inputs prepared once, then build_report on
// its records when there is a result. The captures below differ only in the element selection and
// in the volume flow text.
void run_element(benchmark::State& state, Element_Selection selection, const char* volume_flow) {
  Run_Inputs in = default_run_inputs(selection);
  in.medium_text(Medium_Field::volume_flow) = volume_flow;
  in.surface = true;
  in.roughness = Prompt_Answer{false, "0,1"};
  in.branch_flow = Prompt_Answer{false, "5"};
  std::size_t length = 0;
  for (auto _ : state) {
    const Run_Events run = run_calculation(in);
    // A run without a result adds nothing to length, and using the report's size keeps the text
    // from being built for nothing.
    if (run.result) length += build_report(run.records, *run.result).size();
    benchmark::DoNotOptimize(length);
  }
  // length sums over all iterations, so zero means that none of them wrote a report, and the
  // timing would cover the calculation alone.
  if (length == 0) state.SkipWithError("no report written");
}

}  // namespace

// Flow texts use the decimal comma. This capture and the next share element 1.1 and differ only in
// the flow, 1,0 against 0,5.
BENCHMARK_CAPTURE(run_element, straight_pipe_turbulent_1_1, Element_Selection{1, 1}, "1,0");
BENCHMARK_CAPTURE(run_element, straight_pipe_laminar_1_1, Element_Selection{1, 1}, "0,5");
BENCHMARK_CAPTURE(run_element, annulus_1_3, Element_Selection{1, 3}, "1,0");
BENCHMARK_CAPTURE(run_element, inlet_2_3, Element_Selection{2, 3}, "10");
BENCHMARK_CAPTURE(run_element, diffuser_3_2, Element_Selection{3, 2}, "10");
BENCHMARK_CAPTURE(run_element, rectangular_bend_4_4, Element_Selection{4, 4}, "10");
BENCHMARK_CAPTURE(run_element, dividing_branch_5_5, Element_Selection{5, 5}, "10");
BENCHMARK_CAPTURE(run_element, u_bend_6_3, Element_Selection{6, 3}, "10");
BENCHMARK_CAPTURE(run_element, butterfly_valve_7_6, Element_Selection{7, 6}, "10");
BENCHMARK_CAPTURE(run_element, swing_check_valve_8_3, Element_Selection{8, 3}, "10");
BENCHMARK_CAPTURE(run_element, venturi_nozzle_9_3, Element_Selection{9, 3}, "10");
BENCHMARK_CAPTURE(run_element, height_difference_10_1, Element_Selection{10, 1}, "1,0");
