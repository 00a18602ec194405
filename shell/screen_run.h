// SPDX-License-Identifier: MIT
// A run on the screen: the element and medium windows' texts go in, and its
// events come out as the user sees them (message boxes, focus, the output
// window, the prompts), each question answered on the screen and the run
// taken up again with the answer.
#pragma once

#include <functional>

#include "model/run_events.h"
#include "model/run_inputs.h"

class Main_Frame;
class QLineEdit;

using Run_Function = std::function<Run_Events(const Run_Inputs&)>;

class Screen_Run {
 public:
  explicit Screen_Run(Main_Frame& frame) : frame_(frame) {}

  // What the windows hold now, for the frame's selection.
  Run_Inputs inputs() const;

  // Shows each event once, in order, until the run ends; its last events.
  Run_Events show(Run_Inputs inputs, const Run_Function& run);
  // The inputs of the last run shown, with every answer given on the screen.
  const Run_Inputs& last_inputs() const { return last_inputs_; }

  // The window's edit control of the field, or nullptr.
  QLineEdit* field(Input_Field field) const;

 private:
  void show_message(const Message_Event& event);
  // The user's answer, written into inputs.
  void answer(const Question_Event& question, Run_Inputs& inputs);

  Main_Frame& frame_;
  Run_Inputs last_inputs_;
};
