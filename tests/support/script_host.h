// SPDX-License-Identifier: MIT
// A scripted screen for tests: what the user has typed and how they answer
// the questions go in; every event a run shows is recorded in order, as the
// screen would show it. The overloads below drive a whole run or one of its
// steps as the screen drives it: a question is answered from the scripts
// and the run taken up again with the answer.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calculators/calculators.h"
#include "model/calc_state.h"
#include "model/message.h"
#include "model/run_context.h"
#include "model/run_events.h"
#include "model/run_inputs.h"

struct Session;

class Script_Host {
 public:
  // What the user has typed. Fields not set answer with the session's
  // current texts (the defaults the window was built with).
  explicit Script_Host(const Session& session);

  std::map<int, std::string> element_texts;  // field 1..4
  std::map<Medium_Field, std::string> medium_texts;
  bool first_option = true;         // the first radio button
  std::deque<bool> yes_no_answers;  // surface question; Yes when empty
  // Prompt answers: a text is judged like the dialog's OK; nullopt cancels.
  // When the queue is empty the template text is given.
  std::deque<std::optional<std::string>> roughness_answers;
  std::deque<std::optional<std::string>> branch_flow_answers;

  struct Focus {
    Input_Field field;
    std::optional<Text_Selection> selection;
  };
  std::vector<Message> messages;  // every box shown, questions included
  std::vector<Focus> focus_changes;
  std::vector<std::string> prompts;  // "roughness", "branch_flow", in order
  int windows_opened = 0;
  int windows_closed = 0;
  std::vector<std::string> reports;
  std::vector<Loss_Result> results;
  std::vector<Run_Events> runs;  // the last events of each run driven

  // Messages as "caption: text", for compact expectations.
  std::vector<std::string> message_lines() const;

  // What the scripted windows hold for the session's selection.
  Run_Inputs inputs() const;

  // Shows each event of the run once, answering every question from the
  // scripts, until the run ends; its last events.
  Run_Events drive(const std::function<Run_Events(const Run_Inputs&)>& run);

 private:
  void record(const Run_Event& event);
  // The user's answer to a question, into inputs: a prompt's texts are
  // judged as the dialog's OK judges them, objections recorded, and a text
  // refused with nothing typed after it cancels.
  void answer(const Question_Event& question, Run_Inputs& inputs);

  const Session& session_;
};

// The calculate command on the scripted screen: reports and results are
// recorded, and the run's records become the session's.
Run_Events run_calculation(Session& session, Script_Host& host);

// One step of a run on the session, its questions answered from the scripts.
void read_element_inputs(Session& session, Script_Host& host);
void check_element_inputs(Session& session, Script_Host& host);
void read_medium(Session& session, Script_Host& host);
void check_medium(Session& session, Script_Host& host);
void check_field_value(Calc_State& state, Script_Host& host, Real value, std::string_view label, Input_Field field,
                       std::optional<Real> maximum);
std::array<std::string, 2> read_starting_texts(Calculator calculator, Session& session, Script_Host& host);

// Fields by name in test failures.
void PrintTo(Medium_Field field, std::ostream* out);
void PrintTo(const Input_Field& field, std::ostream* out);
