// SPDX-License-Identifier: MIT
// A Run_Host for tests: field texts and prompt answers are scripted, and
// everything the run shows is recorded in order.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/calc_state.h"
#include "model/host.h"

struct Session;

class Script_Host : public Run_Host {
 public:
  // What the user has typed. Fields not set answer with the session's
  // current texts (the defaults the window was built with).
  explicit Script_Host(const Session& session);

  std::map<int, std::string> element_texts;  // field 1..4
  std::map<Medium_Field, std::string> medium_texts;
  bool first_option = true;                  // the first radio button
  std::deque<bool> yes_no_answers;           // surface question; Yes when empty
  // Prompt answers: a text is judged like the dialog's OK; nullopt cancels.
  // When the queue is empty the template text is given.
  std::deque<std::optional<std::string>> roughness_answers;
  std::deque<std::optional<std::string>> branch_flow_answers;

  struct Focus {
    Input_Field field;
    std::optional<Text_Selection> selection;
  };
  std::vector<Message> messages;      // every box shown, questions included
  std::vector<Focus> focus_changes;
  std::vector<std::string> prompts;   // "roughness", "branch_flow", in order
  int windows_opened = 0;
  int windows_closed = 0;
  std::vector<std::string> reports;
  std::vector<Loss_Result> results;

  // Messages as "caption: text", for compact expectations.
  std::vector<std::string> message_lines() const;

  std::string element_field_text(int n) override;
  bool first_option_checked() override;
  std::string medium_field_text(Medium_Field field) override;
  void show_message(const Message& message) override;
  bool ask_yes_no(const Message& message) override;
  void focus_field(Input_Field field, std::optional<Text_Selection> selection) override;
  std::optional<std::string> ask_roughness(Real diameter) override;
  std::optional<std::string> ask_branch_flow(Real volume_flow) override;
  void open_output_window() override;
  void close_current_output_window() override;
  void write_report(const std::string& report, const Loss_Result& result) override;

 private:
  const Session& session_;
  // Answers a prompt from the queue: judges each text, records objections,
  // and gives up (cancels) when a text is refused and nothing follows.
  template <class Judge>
  std::optional<std::string> answer(std::deque<std::optional<std::string>>& queue,
                                    std::string_view template_text, Judge judge);
};

// Fields by name in test failures.
void PrintTo(Medium_Field field, std::ostream* out);
void PrintTo(const Input_Field& field, std::ostream* out);
