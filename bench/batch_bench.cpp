// SPDX-License-Identifier: MIT
// zavrolin-calc --batch over a million rows, read from a stream that makes
// them as it goes and written into one that only counts: rows a second on
// 1 to 8 threads (wall time, so the speed-up is the ratio of two rates), and
// how far the resident memory grew (flat when rows are streamed).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/batch.h"
#include "cli/csv_records.h"

namespace {

// A mix of kinds from every group, with the prompts' answers.
constexpr std::array<std::string_view, 10> Rows = {
    "1.1;100;10;;20;;0,1;\n", "1.3;100;50;10;10;;0,05;\n", "2.3;50;;;10;;;\n",   "3.2;50;100;20;10;;;\n",
    "4.4;;;;10;1;;\n",        "5.5;100;;;10;1;;4\n",       "6.2;100;;;10;2;;\n", "7.6;100;30;;10;;;\n",
    "9.3;100;50;;10;1;;\n",   "10.1;-5;;;;;;\n",
};
constexpr std::string_view Header = "element;field1;field2;field3;flow;choice;roughness;branch_flow\n";

// The header, then `count` rows cycling through Rows, made line by line.
class Row_Source : public std::streambuf {
 public:
  explicit Row_Source(long long count) : left_(count) { set(Header); }

 protected:
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    set(Rows[static_cast<std::size_t>(left_ % static_cast<long long>(Rows.size()))]);
    --left_;
    return traits_type::to_int_type(*gptr());
  }

 private:
  void set(std::string_view line) {
    line_.assign(line);
    setg(line_.data(), line_.data(), line_.data() + line_.size());
  }
  long long left_;
  std::string line_;
};

class Counting_Sink : public std::streambuf {
 public:
  long long bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return c;
  }
};

long max_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void batch_rows(benchmark::State& state) {
  const long long rows = state.range(0);
  const int jobs = static_cast<int>(state.range(1));
  long long bytes = 0;
  const long rss_before = max_rss_kb();
  for (auto _ : state) {
    Row_Source source(rows);
    std::istream in(&source);
    Counting_Sink sink;
    std::ostream out(&sink);
    std::ostringstream err;
    const int status = run_batch(in, out, err, jobs);
    if (status != 0) state.SkipWithError("a row gave no result");
    bytes += sink.bytes;
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["output_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  state.counters["rss_growth_kb"] = static_cast<double>(max_rss_kb() - rss_before);
}

// The reading alone, on the thread that writes too: records a second from
// a file's bytes in memory, plain rows and rows with quoted cells.
void csv_records(benchmark::State& state) {
  const bool quoted = state.range(0) != 0;
  std::string text(Header);
  for (int i = 0; i < 1'000'000; ++i) {
    text += Rows[static_cast<std::size_t>(i) % Rows.size()];
    if (quoted && i % 4 == 0) text += "1.1;\"100\";\"10\";;\"2\n0\";;0,1;\n";
  }
  std::size_t records = 0;
  for (auto _ : state) {
    std::istringstream in(text);
    Csv_Record_Reader reader(in);
    for (Csv_Record r; reader.next(r);) ++records;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(records));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(csv_records)->ArgNames({"quoted"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(batch_rows)
    ->ArgNames({"rows", "jobs"})
    ->Args({10'000, 1})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 2})
    ->Args({1'000'000, 4})
    ->Args({1'000'000, 8})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
