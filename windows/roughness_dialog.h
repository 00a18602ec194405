// SPDX-License-Identifier: MIT
// The roughness prompt (RAUHIGKEIT_DIALOG1) and its table of pipe materials
// (RAUHIGKEIT_DIALOG2).
#pragma once

#include <optional>
#include <string>

#include "core/numbers.h"
#include "widgets/dialog_3d.h"

class QLineEdit;

extern const Dialog_Template Roughness_Prompt_Template;  // RAUHIGKEIT_DIALOG1
extern const Dialog_Template Roughness_Table_Template;   // RAUHIGKEIT_DIALOG2

inline constexpr int Roughness_Field = 101;
inline constexpr int Roughness_Table_Button = 901;
inline constexpr int Roughness_List = 101;

// Asks for the wall roughness in mm of a pipe of the given diameter; OK is
// judged by judge_roughness and its objection shown over the prompt.
class Roughness_Dialog : public Dialog_3D {
  Q_OBJECT

 public:
  Roughness_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Real diameter,
                   std::optional<std::string>& answer);

 protected:
  void setup() override;
  void ok() override;
  void cancel() override;
  void command(int id) override;

 private:
  Real diameter_;
  std::optional<std::string>& answer_;
};

// The 42 rows; take-over writes the row's value into the prompt's field.
class Roughness_Table_Dialog : public Dialog_3D {
  Q_OBJECT

 public:
  Roughness_Table_Dialog(QWidget* parent, const Dialog_Template& dialog_template, QLineEdit& prompt_field);

 protected:
  void setup() override;
  void ok() override;

 private:
  QLineEdit& prompt_field_;
};

// Runs the prompt over parent; the accepted text, or nothing when cancelled.
std::optional<std::string> ask_roughness_on_screen(QWidget* parent, Real diameter);
