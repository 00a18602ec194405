// SPDX-License-Identifier: MIT
// One run under way: the inputs it reads and the events it has shown. The
// reading, checking and prompt steps take their texts and answers from it
// and tell it what they show.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/run_events.h"
#include "model/run_inputs.h"

class Run_Context {
 public:
  explicit Run_Context(const Run_Inputs& inputs) : inputs_(inputs) {}

  const Run_Inputs& inputs() const { return inputs_; }
  const std::string& element_text(int n) const { return inputs_.field_text(n); }
  const std::string& medium_text(Medium_Field field) const { return inputs_.medium_text(field); }
  bool first_option_checked() const { return inputs_.first_option; }

  void show(Message message, std::optional<Focus_Change> focus = std::nullopt) {
    events_.emplace_back(Message_Event{std::move(message), focus});
  }
  void open_output_window() { events_.emplace_back(Output_Window_Opened{}); }

  // The question is shown; its answer when the inputs carry it, otherwise
  // nothing, and the run is waiting: it must end at once.
  std::optional<bool> ask_surface(std::string_view question);
  std::optional<Prompt_Answer> ask_prompt(Question_Kind kind, std::string_view starting_text, Real reference);

  bool waiting() const { return waiting_; }
  std::vector<Run_Event> take_events() { return std::move(events_); }

 private:
  const Run_Inputs& inputs_;
  std::vector<Run_Event> events_;
  bool waiting_ = false;
};
