// SPDX-License-Identifier: MIT
#include "support/script_host.h"

#include "model/session.h"
#include "prompts/prompt_rules.h"

Script_Host::Script_Host(const Session& session) : session_(session) {}

std::vector<std::string> Script_Host::message_lines() const {
  std::vector<std::string> lines;
  for (const auto& m : messages) lines.push_back(std::string(message_caption(m.kind)) + ": " + m.text);
  return lines;
}

std::string Script_Host::element_field_text(int n) {
  if (auto it = element_texts.find(n); it != element_texts.end()) return it->second;
  return session_.inputs.field(n).text;
}

bool Script_Host::first_option_checked() { return first_option; }

std::string Script_Host::medium_field_text(Medium_Field field) {
  if (auto it = medium_texts.find(field); it != medium_texts.end()) return it->second;
  const auto& m = session_.medium;
  switch (field) {
    case Medium_Field::name: return m.medium_name;
    case Medium_Field::volume_flow: return m.volume_flow_text;
    case Medium_Field::density: return m.density_text;
    case Medium_Field::viscosity: break;
  }
  return m.viscosity_text;
}

void Script_Host::show_message(const Message& message) { messages.push_back(message); }

bool Script_Host::ask_yes_no(const Message& message) {
  messages.push_back(message);
  if (yes_no_answers.empty()) return true;
  bool answer = yes_no_answers.front();
  yes_no_answers.pop_front();
  return answer;
}

void Script_Host::focus_field(Input_Field field, std::optional<Text_Selection> selection) {
  focus_changes.push_back({field, selection});
}

template <class Judge>
std::optional<std::string> Script_Host::answer(std::deque<std::optional<std::string>>& queue,
                                               std::string_view template_text, Judge judge) {
  if (queue.empty()) queue.push_back(std::string(template_text));
  while (!queue.empty()) {
    auto text = queue.front();
    queue.pop_front();
    if (!text) return std::nullopt;
    Entry_Verdict verdict = judge(*text);
    if (verdict.accepted) return text;
    if (verdict.objection) messages.push_back(*verdict.objection);
  }
  return std::nullopt;  // refused and nothing more typed: the user cancels
}

std::optional<std::string> Script_Host::ask_roughness(Real diameter) {
  prompts.push_back("roughness");
  return answer(roughness_answers, Roughness_Template_Text,
                [&](const std::string& t) { return judge_roughness(t, diameter); });
}

std::optional<std::string> Script_Host::ask_branch_flow(Real volume_flow) {
  prompts.push_back("branch_flow");
  return answer(branch_flow_answers, Branch_Flow_Template_Text,
                [&](const std::string& t) { return judge_branch_flow(t, volume_flow); });
}

void Script_Host::open_output_window() { ++windows_opened; }
void Script_Host::close_current_output_window() { ++windows_closed; }

void Script_Host::write_report(const std::string& report, const Loss_Result& result) {
  reports.push_back(report);
  results.push_back(result);
}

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
