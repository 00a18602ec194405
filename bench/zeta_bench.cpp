// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "core/zeta.h"

namespace {

// The inputs of a kind at its default fields, as the run hands them over.
Zeta_Inputs inputs(Element_Group group, Element_Kind kind, std::array<Real, 4> fields, bool first_option = true) {
  Zeta_Inputs in;
  in.selection = {group, kind};
  in.field = fields;
  in.first_option = first_option;
  in.volume_flow = 1.0;
  in.branch_flow = 0.5;
  in.hydraulic_diameter = 2 * fields[0] * fields[1] / (fields[0] + fields[1]);
  return in;
}

void element_zeta_of(benchmark::State& state, Zeta_Inputs in) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(element_zeta(in));
  }
}

// Closed formula with a cosine.
BENCHMARK_CAPTURE(element_zeta_of, inlet_angled_2_3, inputs(2, 3, {100, 45, 0, 0}));
// Diffuser: one lookup and the area ratio.
BENCHMARK_CAPTURE(element_zeta_of, gradual_expansion_3_2, inputs(3, 2, {50, 100, 10, 0}));
// Two lookups, a square root only for H > B; here H < B.
BENCHMARK_CAPTURE(element_zeta_of, rectangular_bend_4_4, inputs(4, 4, {50, 20, 100, 90}));
// Two lookups: main and branching pipe.
BENCHMARK_CAPTURE(element_zeta_of, dividing_branch_5_5, inputs(5, 5, {100, 0, 0, 0}));
BENCHMARK_CAPTURE(element_zeta_of, u_bend_6_3, inputs(6, 3, {100, 200, 0, 0}));
// Eight breakpoints, the value in the fourth segment.
BENCHMARK_CAPTURE(element_zeta_of, butterfly_valve_7_6, inputs(7, 6, {100, 30, 0, 0}));
BENCHMARK_CAPTURE(element_zeta_of, swing_check_valve_8_3, inputs(8, 3, {100, 0, 0, 0}));
BENCHMARK_CAPTURE(element_zeta_of, venturi_nozzle_9_3_30_grad, inputs(9, 3, {100, 50, 0, 0}, false));

}  // namespace
