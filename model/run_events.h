// SPDX-License-Identifier: MIT
// What one calculation run shows, in order, and how it ends. A client shows
// the events, answers a question by running again with the answer added
// (the same events come again up to the question, then the run goes on),
// and takes the outcome.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/numbers.h"
#include "model/calc_state.h"
#include "model/input_field.h"
#include "model/kept_result.h"
#include "model/message.h"
#include "model/run_inputs.h"
#include "model/session.h"

// After a message the focus goes to a field; with a selection that range is
// selected, otherwise the field's selection is kept.
struct Focus_Change {
  Input_Field field;
  std::optional<Text_Selection> selection;
};

struct Message_Event {
  Message message;
  std::optional<Focus_Change> focus;
};

enum class Question_Kind {
  surface,      // Ja/Nein box: is the pipe's surface smooth?
  branch_flow,  // prompt over the medium window
  roughness,    // prompt over the run's output window
};

struct Question_Event {
  Question_Kind kind = Question_Kind::surface;
  // The surface question's text; a prompt's starting text.
  std::string text;
  // What a prompt's answer is judged against: the pipe's (hydraulic)
  // diameter in mm for the roughness, the volume flow for the branch flow.
  Real reference = 0;
};

// The run's output window: opened, shown empty and current. A run that
// then stops without a result closes it again and gives its number back.
struct Output_Window_Opened {};

using Run_Event = std::variant<Message_Event, Question_Event, Output_Window_Opened>;

enum class Run_End {
  waiting,   // the last event is a question without an answer
  stopped,   // the messages said why; no result
  finished,  // the outcome holds the result
};

struct Run_Events {
  std::vector<Run_Event> events;
  Run_End end = Run_End::stopped;
  // What the run read and computed, as far as it got: element, medium,
  // answers, zeta values. The caller keeps what it needs for the next run.
  Session records;
  std::optional<Loss_Result> result;  // when finished

  // What an output window keeps of a finished run.
  Kept_Result kept() const { return keep_result(records, *result); }

  // The question the run waits for; nullptr unless waiting.
  const Question_Event* question() const {
    return end == Run_End::waiting ? std::get_if<Question_Event>(&events.back()) : nullptr;
  }
  bool opened_output_window() const {
    for (const Run_Event& e : events)
      if (std::holds_alternative<Output_Window_Opened>(e)) return true;
    return false;
  }
};

// A client's loop over a run: each event handed to show once, in order;
// while the run waits, answer adds the user's answer to the inputs and the
// run is taken up again. The last events.
template <class Run, class Show, class Answer>
Run_Events drive_run(Run_Inputs inputs, const Run& run, Show&& show, Answer&& answer) {
  std::size_t shown = 0;
  while (true) {
    Run_Events events = run(static_cast<const Run_Inputs&>(inputs));
    // Running again gives the events already shown once more: skip them.
    for (; shown < events.events.size(); ++shown) show(events.events[shown]);
    const Question_Event* question = events.question();
    if (!question) return events;
    answer(*question, inputs);
  }
}
