// SPDX-License-Identifier: MIT
// Whole calculation runs with their report, from reading the fields to the
// finished text, through a host that answers at once.
#include <benchmark/benchmark.h>

#include "element/catalogue.h"
#include "model/session.h"
#include "prompts/prompt_rules.h"
#include "run/calculation.h"

namespace {

class Quick_Host : public Run_Host {
 public:
  explicit Quick_Host(const Session& session) : session_(session) {}
  std::string element_field_text(int n) override { return session_.inputs.field(n).text; }
  bool first_option_checked() override { return true; }
  std::string medium_field_text(Medium_Field field) override {
    switch (field) {
      case Medium_Field::name: return "Wasser";
      case Medium_Field::volume_flow: return volume_flow;
      case Medium_Field::density: return "999,8";
      case Medium_Field::viscosity: break;
    }
    return "1000";
  }
  void show_message(const Message&) override {}
  bool ask_yes_no(const Message&) override { return true; }
  void focus_field(Input_Field, std::optional<Text_Selection>) override {}
  std::optional<std::string> ask_roughness(Real diameter) override {
    return judge_roughness("0,1", diameter).accepted ? std::optional<std::string>("0,1") : std::nullopt;
  }
  std::optional<std::string> ask_branch_flow(Real volume_flow) override {
    return judge_branch_flow("5", volume_flow).accepted ? std::optional<std::string>("5") : std::nullopt;
  }
  void open_output_window() override {}
  void close_current_output_window() override {}
  void write_report(const std::string& report, const Loss_Result&) override { length += report.size(); }

  std::string volume_flow = "1,0";
  std::size_t length = 0;

 private:
  const Session& session_;
};

void run_element(benchmark::State& state, Element_Selection selection, const char* volume_flow) {
  Session session;
  select_element(session, selection);
  Quick_Host host(session);
  host.volume_flow = volume_flow;
  for (auto _ : state) {
    run_calculation(session, host);
    benchmark::DoNotOptimize(host.length);
  }
  if (host.length == 0) state.SkipWithError("no report written");
}

}  // namespace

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
