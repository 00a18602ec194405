// SPDX-License-Identifier: MIT
// Reading case files of 1, 16 and 64 MB made of many small objects: a sound
// case of many output windows, a damaged one whose unknown member holds a
// list of empty objects, and one of nothing but opening brackets. Wall time
// and how far the resident memory grew past the file's own text (reading
// must stay linear in the file's size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <string>
#include <utility>

#include "run/case_file.h"

namespace {

long max_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The text of a case without windows up to its list of windows, and after.
std::pair<std::string, std::string> around_windows() {
  Calculation_Case c;
  c.field_texts = {"100", "10"};
  c.medium_texts = {"Wasser", "1,0", "999,8", "1000"};
  const std::string text = case_text(c);
  const std::size_t list = text.find("[]");
  return {text.substr(0, list), text.substr(list + 2)};
}

// A sound case of about `bytes` bytes, written as case_text writes it:
// windows without a calculation, as a pipe run's total leaves them. Made
// as text, so making it raises the peak memory no higher than the text.
std::string windows_text(std::size_t bytes) {
  const auto [head, tail] = around_windows();
  std::string text = head + "[";
  for (int n = 1; text.size() + 100 < bytes; ++n) {
    text += n == 1 ? "\n" : ",\n";
    text += "    {\n      \"number\": " + std::to_string(n) +
            ",\n      \"report\": \"Summe\\r\\n\",\n      \"calculation\": null\n    }";
  }
  return text + "\n  ]" + tail;
}

// A damaged case of about `bytes` bytes: a sound one with an unknown member
// that lists "{}" again and again.
std::string empty_objects_text(std::size_t bytes) {
  const auto [head, tail] = around_windows();
  std::string text = head + "[],\n  \"x\": [{}";
  while (text.size() + tail.size() + 3 < bytes) text += ",{}";
  return text + "]" + tail;
}

// Nothing but opening brackets: damage that would nest without end.
std::string brackets_text(std::size_t bytes) { return std::string(bytes, '['); }

void read_case(benchmark::State& state, std::string (*make)(std::size_t), bool sound) {
  const std::string text = make(static_cast<std::size_t>(state.range(0)) << 20);
  const long rss_before = max_rss_kb();
  for (auto _ : state) {
    const Case_Reading reading = read_case_text(text);
    if (reading.value.has_value() != sound) state.SkipWithError(reading.problem.c_str());
    benchmark::DoNotOptimize(reading);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
  state.counters["rss_growth_kb"] = static_cast<double>(max_rss_kb() - rss_before);
  state.counters["file_kb"] = static_cast<double>(text.size() >> 10);
}

void read_windows(benchmark::State& state) { read_case(state, windows_text, true); }
void read_empty_objects(benchmark::State& state) { read_case(state, empty_objects_text, false); }
void read_brackets(benchmark::State& state) { read_case(state, brackets_text, false); }

}  // namespace

// ru_maxrss only rises: for the memory of one size, run it alone
// (--benchmark_filter=read_windows/MB:16).
BENCHMARK(read_windows)->ArgName("MB")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(read_empty_objects)->ArgName("MB")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(read_brackets)->ArgName("MB")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
