// SPDX-License-Identifier: MIT
#include "shell/screen_host.h"

#include <QLineEdit>
#include <QRadioButton>

#include "shell/main_frame.h"
#include "widgets/message_box.h"
#include "windows/branch_flow_dialog.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "windows/roughness_dialog.h"

// Carries the calculation run's requests to the frame's windows: it reads inputs, shows prompts,
// moves the focus and delivers the report. The windows are fetched from the frame on every call
// and not stored, since either input window may be absent. This lookup turns a field into its edit
// control, or nullptr without its window, and the text and focus methods build on it. A report
// goes to the current output window, so one must be open before write_report.
QLineEdit* Screen_Host::field(Input_Field field) const {
  if (field.is_element()) {
    Element_Window* window = frame_.element_window();
    return window ? window->field(field.element_number()) : nullptr;
  }
  Medium_Window* window = frame_.medium_window();
  return window ? window->field(field.medium()) : nullptr;
}

// A missing control and an empty one both give an empty string, so the caller can't tell them
// apart.
std::string Screen_Host::element_field_text(int n) {
  QLineEdit* edit = field(Input_Field::element(n));
  return edit ? edit->text().toStdString() : std::string();
}

bool Screen_Host::first_option_checked() {
  Element_Window* window = frame_.element_window();
  return window && window->first_option() && window->first_option()->isChecked();
}

// The Medium_Field converts implicitly to the Input_Field that field() takes.
std::string Screen_Host::medium_field_text(Medium_Field which) {
  QLineEdit* edit = field(which);
  return edit ? edit->text().toStdString() : std::string();
}

void Screen_Host::show_message(const Message& message) { show_message_box(focus_window(), message); }

bool Screen_Host::ask_yes_no(const Message& message) { return show_message_box(focus_window(), message); }

void Screen_Host::focus_field(Input_Field which, std::optional<Text_Selection> selection) {
  QLineEdit* edit = field(which);
  // A control was found only if its window exists, so the calls through the window below need no
  // null check of their own.
  if (!edit) return;
  frame_.activateWindow();
  if (which.is_element())
    frame_.element_window()->focus_field(which.element_number());
  else
    frame_.medium_window()->focus_field(which.medium());
  // Set after focusing, so that the focus change can't replace it. Qt wants a length, not an end:
  // start 2 and end 5 select 3 characters.
  if (selection) edit->setSelection(selection->start, selection->end - selection->start);
}

std::optional<std::string> Screen_Host::ask_roughness(Real diameter) {
  QWidget* parent = frame_.current_output_window();
  return ask_roughness_on_screen(parent ? parent : static_cast<QWidget*>(&frame_), diameter);
}

std::optional<std::string> Screen_Host::ask_branch_flow(Real volume_flow) {
  QWidget* parent = frame_.medium_window();
  return ask_branch_flow_on_screen(parent ? parent : static_cast<QWidget*>(&frame_), volume_flow);
}

void Screen_Host::open_output_window() { frame_.open_output_window(); }

void Screen_Host::close_current_output_window() { frame_.abandon_current_output_window(); }

void Screen_Host::write_report(const std::string& report, const Loss_Result& result) {
  // Without a current output window the report is dropped and keep_result isn't called either.
  if (Output_Window* window = frame_.current_output_window())
    window->set_report(report, keep_result(frame_.session(), result));
}
