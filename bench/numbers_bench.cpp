// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "core/numbers.h"

namespace {

// Times parse_real on a decimal-comma text and on one with an exponent, and format_real with two
// sets of width and decimals arguments.
void parse_density(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parse_real("999,8"));
}
BENCHMARK(parse_density);

void parse_exponent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parse_real("1,5E-3"));
}
BENCHMARK(parse_exponent);

void format_fixed(benchmark::State& state) {
  Real x = 980.8038;
  for (auto _ : state) {
    // Handing x to DoNotOptimize makes the compiler treat it as changed, so the formatting cannot
    // be folded into a constant.
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(format_real(x, digit_count(x) + 3, 3, 10));
  }
}
BENCHMARK(format_fixed);

void format_exponent(benchmark::State& state) {
  Real x = 353607;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(format_real(x, 9, -1, 9));
  }
}
BENCHMARK(format_exponent);

}  // namespace
