// SPDX-License-Identifier: MIT
// The small interface through which a calculation run reaches the windows,
// prompts and message boxes. The desktop program, the command-line front end
// and the tests each implement it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "model/input_field.h"

struct Loss_Result;

// One kind per message box look; caption, icon and buttons follow from it.
enum class Message_Kind {
  input_problem,  // "Achtung!", exclamation, OK
  laminar_flow,   // "Achtung", exclamation, OK
  question,       // "Achtung", question, Ja/Nein
  data_error,     // "Fehler", exclamation, OK
  printer,        // "Zavrolin", stop, OK
};

enum class Message_Icon { exclamation, question, stop };

std::string_view message_caption(Message_Kind kind);
Message_Icon message_icon(Message_Kind kind);

struct Message {
  Message_Kind kind = Message_Kind::input_problem;
  std::string text;  // '\r' is a line break
};

// A character range of an edit control, counted from 0.
struct Text_Selection {
  int start = 0;
  int end = 0;
};

class Run_Host {
 public:
  virtual ~Run_Host() = default;

  // Element window: the text of field n (1 to 4), and whether the first
  // option is checked.
  virtual std::string element_field_text(int n) = 0;
  virtual bool first_option_checked() = 0;

  // Medium window: the text of a field.
  virtual std::string medium_field_text(Medium_Field field) = 0;

  // A modal message box owned by the window with the focus.
  virtual void show_message(const Message& message) = 0;
  // A Yes/No box; true for Yes.
  virtual bool ask_yes_no(const Message& message) = 0;

  // Focus to an element or medium field; with a selection, that range is
  // selected, otherwise the selection is kept.
  virtual void focus_field(Input_Field field, std::optional<Text_Selection> selection) = 0;

  // The roughness prompt, modal over the current output window. The host
  // judges every OK with judge_roughness and shows its objection; the result
  // is the accepted text, or nothing when cancelled.
  virtual std::optional<std::string> ask_roughness(Real diameter) = 0;

  // The branch-flow prompt, modal over the medium window; judged with
  // judge_branch_flow. The accepted text, or nothing when cancelled.
  virtual std::optional<std::string> ask_branch_flow(Real volume_flow) = 0;

  // Output windows: open the next numbered one (shown empty, becomes
  // current); close the current one again after an aborted run, which also
  // gives its number back (the next window gets the same number); or give
  // the current one its finished report.
  virtual void open_output_window() = 0;
  virtual void close_current_output_window() = 0;
  virtual void write_report(const std::string& report, const Loss_Result& result) = 0;
};
