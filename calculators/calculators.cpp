// SPDX-License-Identifier: MIT
#include "calculators/calculators.h"

#include <cassert>

#include "element/input_checks.h"
#include "fluid/medium.h"
#include "model/run_context.h"
#include "model/session.h"
#include "run/calculation.h"

using enum Starting_Text;

// Describes the five calculators in one table and uses it to look them up, to read the windows
// they need and to fill their fields. The reading goes through a Session, from which the starting
// texts are then taken; calculate needs no session, only the two input texts.
const std::array<Calculator_Definition, 5> Calculator_Definitions{{
    {Calculator::nominal_size, "nennweite", "NENNWEITE", 1, {volume_flow, one}, true, false},
    {Calculator::delivery_head, "foerderhoehe", "FOERDERHOEHE", 2, {one, density}, true, false},
    {Calculator::velocity_to_flow, "w-in-v", "W_IN_V", 2, {one, element_field_1}, false, true},
    {Calculator::flow_to_velocity, "v-in-w", "V_IN_W", 2, {volume_flow, element_field_1}, true, true},
    {Calculator::kinematic_to_dynamic, "visko", "VISKO", 2, {one, density}, true, false},
}};

// With assertions compiled out, an unlisted value yields the first row, so the reference is valid
// either way.
const Calculator_Definition& calculator_definition(Calculator calculator) {
  for (const Calculator_Definition& d : Calculator_Definitions)
    if (d.calculator == calculator) return d;
  assert(false && "not a calculator");
  return Calculator_Definitions[0];
}

const Calculator_Definition* find_calculator(std::string_view name) {
  for (const Calculator_Definition& d : Calculator_Definitions)
    if (d.name == name) return &d;
  return nullptr;
}

Calculator_Outcome calculate(Calculator calculator, std::string_view input_1, std::string_view input_2) {
  switch (calculator) {
    case Calculator::nominal_size: return economic_nominal_size(input_1);
    case Calculator::delivery_head: return delivery_head(input_1, input_2);
    case Calculator::velocity_to_flow: return velocity_to_flow(input_1, input_2);
    case Calculator::flow_to_velocity: return flow_to_velocity(input_1, input_2);
    case Calculator::kinematic_to_dynamic: return kinematic_to_dynamic(input_1, input_2);
  }
  // Reached only by a value outside the enumeration; the empty outcome shows neither result nor
  // message.
  return {};
}

// The medium is read before the element, and a question left open by the first read stops the
// second. Only the flow_to_velocity row asks for both.
std::array<std::string, 2> read_starting_texts(Calculator calculator, Session& session, Run_Context& run) {
  const Calculator_Definition& d = calculator_definition(calculator);
  session.state.quiet_read = true;
  if (d.reads_medium) read_medium(session, run);
  if (!run.waiting() && d.reads_element) read_element_inputs(session, run);
  if (run.waiting()) return {};
  return starting_texts(calculator, session);
}

// The records serve as the session being read. The returned texts are dropped here, because
// starting_texts can build them again from those records.
Run_Events read_for_calculator(Calculator calculator, const Run_Inputs& inputs) {
  Run_Context run(inputs);
  Run_Events out;
  start_records(out.records, inputs);
  read_starting_texts(calculator, out.records, run);
  out.events = run.take_events();
  out.end = run.waiting() ? Run_End::waiting : Run_End::finished;
  return out;
}

std::array<std::string, 2> starting_texts(Calculator calculator, const Session& read) {
  const Calculator_Definition& d = calculator_definition(calculator);
  std::array<std::string, 2> texts;
  // Stops at input_count: nominal_size lists a second starting text, one, but has a single input,
  // so its second text stays empty.
  for (int i = 0; i < d.input_count; ++i) {
    std::string& text = texts[static_cast<std::size_t>(i)];
    switch (d.starting_texts[static_cast<std::size_t>(i)]) {
      case one: text = "1,0"; break;
      case volume_flow: text = read.medium.volume_flow_text; break;
      case density: text = read.medium.density_text; break;
      case element_field_1: text = read.inputs.field(1).text; break;
    }
  }
  return texts;
}
