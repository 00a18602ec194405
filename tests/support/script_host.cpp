// SPDX-License-Identifier: MIT
#include "support/script_host.h"

#include "element/input_checks.h"
#include "fluid/medium.h"
#include "model/session.h"
#include "prompts/prompt_rules.h"
#include "run/calculation.h"
#include "run/report.h"

// The session is kept by reference, so it must outlive the host, and inputs() sees changes made to
// it later.
Script_Host::Script_Host(const Session& session) : session_(session) {}

std::vector<std::string> Script_Host::message_lines() const {
  std::vector<std::string> lines;
  for (const auto& m : messages) lines.push_back(std::string(message_caption(m.kind)) + ": " + m.text);
  return lines;
}

Run_Inputs Script_Host::inputs() const {
  Run_Inputs in;
  in.selection = session_.selection;
  for (int n = 1; n <= Max_Fields; ++n) {
    const auto it = element_texts.find(n);
    // A scripted text wins over the session's, even when it is empty; a field missing from the map
    // falls back to the session.
    in.field_text(n) = it != element_texts.end() ? it->second : session_.inputs.field(n).text;
  }
  in.first_option = first_option;
  const Medium_Data& m = session_.medium;
  in.medium_text(Medium_Field::name) = m.medium_name;
  in.medium_text(Medium_Field::volume_flow) = m.volume_flow_text;
  in.medium_text(Medium_Field::density) = m.density_text;
  in.medium_text(Medium_Field::viscosity) = m.viscosity_text;
  // Runs after the session's medium texts are filled in, so that the scripted ones replace them.
  for (const auto& [field, text] : medium_texts) in.medium_text(field) = text;
  in.last_field_1_value = session_.inputs.field(1).value;
  in.friction = session_.friction;
  return in;
}

// Hands drive_run the starting inputs, the run and two callbacks: record() for the events and
// answer() for the questions. What it returns is stored in runs as well.
Run_Events Script_Host::drive(const std::function<Run_Events(const Run_Inputs&)>& run) {
  Run_Events events = drive_run(
      inputs(), run, [this](const Run_Event& event) { record(event); },
      [this](const Question_Event& question, Run_Inputs& in) { answer(question, in); });
  // A run that opened its output window but ended without a result is counted as having that
  // window closed again.
  if (events.opened_output_window() && !events.result) ++windows_closed;
  runs.push_back(events);
  return events;
}

void Script_Host::record(const Run_Event& event) {
  if (const auto* shown = std::get_if<Message_Event>(&event)) {
    messages.push_back(shown->message);
    // Messages that move no focus leave no entry, so focus_changes does not line up with messages
    // by index.
    if (shown->focus) focus_changes.push_back({shown->focus->field, shown->focus->selection});
  } else if (const auto* question = std::get_if<Question_Event>(&event)) {
    switch (question->kind) {
      // The surface question appears as a Yes/No box and is therefore listed among the messages;
      // the two prompts are listed by name in prompts.
      case Question_Kind::surface: messages.push_back(Message{Message_Kind::question, question->text}); break;
      case Question_Kind::roughness: prompts.push_back("roughness"); break;
      case Question_Kind::branch_flow: prompts.push_back("branch_flow"); break;
    }
  } else {
    ++windows_opened;
  }
}

// Surface questions take one answer from yes_no_answers. The two prompts share the code below,
// which picks the answer queue, the input slot and the judging function by kind.
void Script_Host::answer(const Question_Event& question, Run_Inputs& inputs) {
  if (question.kind == Question_Kind::surface) {
    bool yes = true;
    if (!yes_no_answers.empty()) {
      yes = yes_no_answers.front();
      yes_no_answers.pop_front();
    }
    inputs.surface = yes;
    return;
  }
  const bool roughness = question.kind == Question_Kind::roughness;
  std::deque<std::optional<std::string>>& queue = roughness ? roughness_answers : branch_flow_answers;
  std::optional<Prompt_Answer>& slot = roughness ? inputs.roughness : inputs.branch_flow;
  // With nothing scripted, the prompt's own template text is queued, and it is judged like a typed
  // one.
  if (queue.empty()) queue.push_back(question.text);
  // Cancelled is the preset, so both ways out that accept no text, a nullopt and a queue run dry,
  // leave it in place.
  slot = Prompt_Answer{true, {}};  // refused and nothing more typed: the user cancels
  while (!queue.empty()) {
    const std::optional<std::string> text = queue.front();
    queue.pop_front();
    // Texts queued behind a nullopt stay there for the next prompt of this kind.
    if (!text) return;
    const Entry_Verdict verdict = roughness ? judge_roughness(*text, question.reference)
                                            : judge_branch_flow(*text, question.reference);
    if (verdict.accepted) {
      slot = Prompt_Answer{false, *text};
      return;
    }
    // The loop then tries the next text. With two texts queued, the first refused and the second
    // accepted, one question leaves an objection in messages and the second text in the slot.
    if (verdict.objection) messages.push_back(*verdict.objection);
  }
}

Run_Events run_calculation(Session& session, Script_Host& host) {
  Run_Events events = host.drive([](const Run_Inputs& in) { return run_calculation(in); });
  // The report is built from the records of the run itself, so it does not depend on the session
  // assignment below.
  if (events.result) {
    host.reports.push_back(build_report(events.records, *events.result));
    host.results.push_back(*events.result);
  }
  // Done with or without a result, so records changed by a run that stopped early reach the
  // session too.
  session = events.records;
  return events;
}

namespace {

// A step run on a copy of the session, again after each answer; the copy of
// the last run becomes the session.
template <class Step>
void drive_step(Session& session, Script_Host& host, Step step) {
  // The step is run from its beginning after each answer, with the answers so far in its inputs.
  // Starting every pass from this untouched copy keeps the changes of an earlier pass from being
  // applied twice.
  const Session start = session;
  host.drive([&](const Run_Inputs& in) {
    Run_Context run(in);
    Run_Events events;
    events.records = start;
    step(events.records, run);
    events.events = run.take_events();
    // Waiting marks a pass that stopped at a question, finished one that went through.
    events.end = run.waiting() ? Run_End::waiting : Run_End::finished;
    // Overwritten on every pass, so the session ends up with the records of the last one.
    session = events.records;
    return events;
  });
}

}  // namespace

void read_element_inputs(Session& session, Script_Host& host) {
  // The Run_Context argument selects the step's own overload, so this does not call itself.
  drive_step(session, host, [](Session& s, Run_Context& run) { read_element_inputs(s, run); });
}

void check_element_inputs(Session& session, Script_Host& host) {
  drive_step(session, host, [](Session& s, Run_Context& run) { check_element_inputs(s, run); });
}

void read_medium(Session& session, Script_Host& host) {
  drive_step(session, host, [](Session& s, Run_Context& run) { read_medium(s, run); });
}

void check_medium(Session& session, Script_Host& host) {
  drive_step(session, host, [](Session& s, Run_Context& run) { check_medium(s, run); });
}

void check_field_value(Calc_State& state, Script_Host& host, Real value, std::string_view label, Input_Field field,
                       std::optional<Real> maximum) {
  // The step helper works on a session, so the state travels in a temporary one and is copied back
  // afterwards. The typed texts still come from the session the host was built with.
  Session session;
  session.state = state;
  drive_step(session, host,
             [&](Session& s, Run_Context& run) { check_field_value(s.state, run, value, label, field, maximum); });
  state = session.state;
}

std::array<std::string, 2> read_starting_texts(Calculator calculator, Session& session, Script_Host& host) {
  std::array<std::string, 2> texts;
  // Assigned on every pass; the texts returned are those of the last one.
  drive_step(session, host, [&](Session& s, Run_Context& run) { texts = read_starting_texts(calculator, s, run); });
  return texts;
}

// GoogleTest finds PrintTo by argument-dependent lookup and uses it instead of dumping the value's
// bytes.
void PrintTo(Medium_Field field, std::ostream* out) {
  switch (field) {
    case Medium_Field::name: *out << "medium name"; return;
    case Medium_Field::volume_flow: *out << "volume flow"; return;
    case Medium_Field::density: *out << "density"; return;
    case Medium_Field::viscosity: *out << "viscosity"; return;
  }
}

void PrintTo(const Input_Field& field, std::ostream* out) {
  if (field.is_element()) *out << "element field " << field.element_number();
  else PrintTo(field.medium(), out);
}
