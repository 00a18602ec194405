// SPDX-License-Identifier: MIT
#include "shell/screen_run.h"

#include <QLineEdit>
#include <QRadioButton>

#include <utility>

#include "fluid/medium.h"
#include "shell/main_frame.h"
#include "widgets/message_box.h"
#include "windows/branch_flow_dialog.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "windows/roughness_dialog.h"

// Takes a run from the windows to the driver and brings its events back to the screen. The texts
// come from whichever of the element and medium windows are open; drive_run then gets two
// callbacks, one that shows messages and opens the output window, and one that asks a question and
// writes the answer into the run's own inputs. Windows are looked up through the frame at each
// use, since a closed one yields null.
QLineEdit* Screen_Run::field(Input_Field field) const {
  if (field.is_element()) {
    Element_Window* window = frame_.element_window();
    return window ? window->field(field.element_number()) : nullptr;
  }
  Medium_Window* window = frame_.medium_window();
  return window ? window->field(field.medium()) : nullptr;
}

Run_Inputs Screen_Run::inputs() const {
  Run_Inputs in;
  in.selection = frame_.session().selection;
  in.last_field_1_value = frame_.session().inputs.field(1).value;
  in.friction = frame_.session().friction;
  // Fields count from 1 up to and including Max_Fields. A field without an edit control is skipped
  // and keeps the text a new Run_Inputs starts with.
  for (int n = 1; n <= Max_Fields; ++n)
    if (QLineEdit* edit = field(Input_Field::element(n))) in.field_text(n) = edit->text().toStdString();
  Element_Window* window = frame_.element_window();
  // Counts as unchecked when the window is closed or has no such button.
  in.first_option = window && window->first_option() && window->first_option()->isChecked();
  for (const Medium_Field_Definition& definition : Medium_Fields)
    if (QLineEdit* edit = field(definition.field)) in.medium_text(definition.field) = edit->text().toStdString();
  return in;
}

Run_Events Screen_Run::show(Run_Inputs inputs, const Run_Function& run) {
  // Copied before the move below, which leaves the parameter without its contents.
  last_inputs_ = inputs;
  return drive_run(
      std::move(inputs), run,
      [this](const Run_Event& event) {
        if (const auto* message = std::get_if<Message_Event>(&event)) show_message(*message);
        else if (std::holds_alternative<Output_Window_Opened>(event)) frame_.open_output_window();
        // A question is asked when the run waits for it.
      },
      [this](const Question_Event& question, Run_Inputs& in) {
        answer(question, in);
        // Stored after each answer, so last_inputs() holds the answers given so far.
        last_inputs_ = in;
      });
}

void Screen_Run::show_message(const Message_Event& event) {
  show_message_box(focus_window(), event.message);
  if (!event.focus) return;
  const Input_Field which = event.focus->field;
  QLineEdit* edit = field(which);
  if (!edit) return;
  frame_.activateWindow();
  if (which.is_element()) frame_.element_window()->focus_field(which.element_number());
  else frame_.medium_window()->focus_field(which.medium());
  // setSelection takes a start and a length, while the event holds a start and an end: {1, 2}
  // selects the one character at index 1.
  if (const auto& s = event.focus->selection) edit->setSelection(s->start, s->end - s->start);
}

void Screen_Run::answer(const Question_Event& question, Run_Inputs& inputs) {
  // A missing text sets the flag and leaves the text empty; an entered but empty text stays
  // distinct from it, with the flag false.
  auto prompt_answer = [](const std::optional<std::string>& text) {
    return text ? Prompt_Answer{false, *text} : Prompt_Answer{true, {}};
  };
  switch (question.kind) {
    case Question_Kind::surface:
      inputs.surface = show_message_box(focus_window(), Message{Message_Kind::question, question.text});
      break;
    case Question_Kind::roughness: {
      QWidget* parent = frame_.current_output_window();
      inputs.roughness =
          prompt_answer(ask_roughness_on_screen(parent ? parent : static_cast<QWidget*>(&frame_), question.reference));
      break;
    }
    case Question_Kind::branch_flow: {
      QWidget* parent = frame_.medium_window();
      inputs.branch_flow = prompt_answer(
          ask_branch_flow_on_screen(parent ? parent : static_cast<QWidget*>(&frame_), question.reference));
      break;
    }
  }
}
