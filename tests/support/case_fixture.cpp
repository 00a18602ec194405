// SPDX-License-Identifier: MIT
#include "support/case_fixture.h"

#include <gtest/gtest.h>

#include "element/catalogue.h"
#include "model/session.h"
#include "run/calculation.h"
#include "run/pipe_run_total.h"
#include "run/report.h"
#include "support/script_host.h"

// Builds case windows from real calculations, along two paths. One selects the element in a
// session and lets a scripted host supply the texts and answers; the other drives a run from typed
// inputs and answers its questions in a callback. Both fill in the report and the kept result, but
// only the second stores the inputs too. The two case builders at the end of each path collect
// such windows under fixed numbers.
Case_Window calculated_window(int number, Element_Selection s, std::map<int, std::string> fields, std::string flow) {
  Session session;
  select_element(session, s);
  Script_Host host(session);
  host.element_texts = std::move(fields);
  host.medium_texts[Medium_Field::volume_flow] = flow;
  host.branch_flow_answers.push_back("4");
  run_calculation(session, host);
  EXPECT_EQ(host.reports.size(), 1u) << "no report for " << s.group << "." << s.kind;
  Case_Window w;
  w.number = number;
  if (!host.reports.empty()) {
    w.report = host.reports.back();
    w.kept = keep_result(session, host.results.back());
  }
  return w;
}

Calculation_Case five_window_case() {
  Calculation_Case c;
  c.selection = {5, 5};
  c.first_option = false;  // 90 Grad
  c.field_texts = {"80"};
  c.medium_texts = {"Wasser 20 °C", "12,5", "998,2", "1002"};
  c.windows.push_back(calculated_window(1, {1, 1}));
  c.windows.push_back(calculated_window(2, {5, 5}));
  c.windows.push_back(calculated_window(3, {10, 1}, {{1, "-3"}}));
  // The numbers leave gaps, so a window's number is not its position: window 5 is the fourth in
  // the list. Its report is changed after the calculation, while its kept result stays as
  // calculated.
  Case_Window edited = calculated_window(5, {4, 1});
  edited.report += "Anmerkung:\tVentil prüfen \"DN 100\" \\ Ä\r\n";
  c.windows.push_back(edited);
  // The rows are gathered before the total is appended: the total window has no kept result, and
  // the loop dereferences w.kept.
  std::vector<Numbered_Result> numbered;
  for (const Case_Window& w : c.windows) numbered.push_back({w.number, *w.kept});
  const std::vector<Total_Row> rows = pipe_run_rows(numbered);
  Case_Window total;
  total.number = 7;
  total.report = total_report(rows, pipe_run_total(rows));
  c.windows.push_back(total);
  return c;
}

Run_Inputs typed_inputs(Element_Selection s, std::map<int, std::string> fields, std::string flow) {
  Run_Inputs in = default_run_inputs(s);
  // Fields missing from the map keep their default text; the volume flow is overwritten in every
  // case.
  for (const auto& [n, text] : fields) in.field_text(n) = text;
  in.medium_text(Medium_Field::volume_flow) = std::move(flow);
  return in;
}

Case_Window run_window(int number, Run_Inputs inputs, std::string branch_flow) {
  // Copied before inputs is moved into the run. A run that asks nothing leaves this copy as the
  // window's inputs; otherwise each answer replaces it.
  Run_Inputs answered = inputs;
  const Run_Events run = drive_run(
      std::move(inputs), [](const Run_Inputs& in) { return run_calculation(in); }, [](const Run_Event&) {},
      [&](const Question_Event& question, Run_Inputs& in) {
        switch (question.kind) {
          case Question_Kind::surface: in.surface = true; break;
          case Question_Kind::roughness: in.roughness = Prompt_Answer{false, question.text}; break;
          case Question_Kind::branch_flow: in.branch_flow = Prompt_Answer{false, branch_flow}; break;
        }
        answered = in;
      });
  Case_Window w;
  w.number = number;
  // Without a result the test is marked as failed but goes on, and the window carries only its
  // number.
  EXPECT_TRUE(run.result) << "no result for " << element_code_text(answered.selection);
  if (run.result) {
    w.report = build_report(run.records, *run.result);
    w.kept = run.kept();
    w.inputs = answered;
  }
  return w;
}

Calculation_Case five_kinds_case() {
  Calculation_Case c;
  c.field_texts = {"100", "50"};
  c.medium_texts = {"Wasser", "10", "999,8", "1000"};
  c.windows.push_back(run_window(1, typed_inputs({1, 1}, {{1, "100"}, {2, "50"}})));
  c.windows.push_back(run_window(2, typed_inputs({5, 5})));
  c.windows.push_back(run_window(3, typed_inputs({10, 1}, {{1, "5"}})));
  c.windows.push_back(run_window(4, typed_inputs({4, 1})));
  c.windows.push_back(run_window(6, typed_inputs({7, 1})));
  return c;
}
