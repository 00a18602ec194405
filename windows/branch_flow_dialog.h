// SPDX-License-Identifier: MIT
// The branch-flow prompt (VOLUMENSTROM) of the dividing and combining branch pieces.
#pragma once

#include <optional>
#include <string>

#include "core/numbers.h"
#include "widgets/dialog_3d.h"

extern const Dialog_Template Branch_Flow_Template;  // VOLUMENSTROM

inline constexpr int Branch_Flow_Field = 101;

// Asks for the branch volume flow in m^3/h; OK is judged by
// judge_branch_flow against the total volume flow.
class Branch_Flow_Dialog : public Dialog_3D {
  Q_OBJECT

 public:
  Branch_Flow_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Real volume_flow,
                     std::optional<std::string>& answer);

 protected:
  void ok() override;
  void cancel() override;

 private:
  Real volume_flow_;
  std::optional<std::string>& answer_;
};

// Runs the prompt over parent; the accepted text, or nothing when cancelled.
std::optional<std::string> ask_branch_flow_on_screen(QWidget* parent, Real volume_flow);
