// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "core/friction.h"

namespace {

// One friction factor of a law, its inputs hidden from the optimiser.
template <Real (*Factor)(Real, Real, Real)>
void friction_law(benchmark::State& state, Real k, Real re, Real d) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(re);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(Factor(k, re, d));
  }
}

void friction(benchmark::State& state, Real k, Real re, Real d) { friction_law<friction_factor>(state, k, re, d); }

// Blasius, one power.
BENCHMARK_CAPTURE(friction, smooth_re_50000, 0.0, 50000.0, 100.0);
// Colebrook iteration, six Newton steps.
BENCHMARK_CAPTURE(friction, transition_re_3536_k_0_1, 0.1, 3536.07, 100.0);
// Rough wall, the larger of two laws.
BENCHMARK_CAPTURE(friction, rough_re_353607_k_0_05, 0.05, 353607.0, 100.0);
// Smooth-pipe iteration with the guard against negative iterates.
BENCHMARK_CAPTURE(friction, smooth_iteration_re_1e8, 0.0, 1e8, 100.0);

void colebrook_white(benchmark::State& state, Real k, Real re, Real d) {
  friction_law<colebrook_white_factor>(state, k, re, d);
}

// The exact Colebrook-White equation: Halley from Swamee-Jain.
BENCHMARK_CAPTURE(colebrook_white, smooth_re_2320, 0.0, 2320.0, 100.0);
BENCHMARK_CAPTURE(colebrook_white, rough_re_70721_k_0_1, 0.1, 70721.0, 100.0);
BENCHMARK_CAPTURE(colebrook_white, very_rough_re_1e8_k_5, 5.0, 1e8, 100.0);

}  // namespace
