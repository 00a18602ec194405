// SPDX-License-Identifier: MIT
#include "windows/branch_flow_dialog.h"

#include "prompts/prompt_rules.h"
#include "windows/prompt_dialog.h"

namespace {

// Asks for one number in a modal dialog and hands the typed text back. ask_branch_flow_on_screen
// owns the optional answer, and the dialog writes into it by reference. ok() fills it once the
// verdict of judge_branch_flow lets the entry through; cancel() empties it.
constexpr Control_Template Controls[] = {
    {-1, Control_Kind::label, "Bei dieser Rohrform wird noch der Volumenstrom des abzweigenden Rohres benötigt:", 10, 6,
     115, 30, Centred},
    {Branch_Flow_Field, Control_Kind::edit, Branch_Flow_Template_Text, 29, 40, 40, 15, Border | Tab_Stop, 0,
     "Volumenstrom des abzweigenden Rohres in m^3/h"},
    {-1, Control_Kind::label, "m^3/h", 75, 45, 20, 8},
    {Ok_Id, Control_Kind::push_button, "OK", 11, 65, 40, 14, Tab_Stop},
    {Cancel_Id, Control_Kind::push_button, "Abbruch", 65, 66, 40, 14, Tab_Stop},
};

}  // namespace

const Dialog_Template Branch_Flow_Template{"VOLUMENSTROM", "Achtung!", 18, 18, 142, 92, Controls};

Branch_Flow_Dialog::Branch_Flow_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Real volume_flow,
                                       std::optional<std::string>& answer)
    : Dialog_3D(parent, dialog_template), volume_flow_(volume_flow), answer_(answer) {
  // A value already in the caller's variable must not pass for an answer if the dialog ends
  // without ok().
  answer_.reset();
}

void Branch_Flow_Dialog::ok() {
  const std::string entry = text(Branch_Flow_Field);
  // A refused entry ends neither the dialog nor changes answer_.
  if (!take_judged_entry(*this, Branch_Flow_Field, judge_branch_flow(entry, volume_flow_))) return;
  answer_ = entry;
  end_dialog(Ok_Id);
}

void Branch_Flow_Dialog::cancel() {
  answer_.reset();
  end_dialog(Cancel_Id);
}

std::optional<std::string> ask_branch_flow_on_screen(QWidget* parent, Real volume_flow) {
  // The dialog keeps a reference to this variable, so it must outlive the dialog.
  std::optional<std::string> answer;
  run_dialog<Branch_Flow_Dialog>(parent, Branch_Flow_Template, volume_flow, answer);
  return answer;
}
