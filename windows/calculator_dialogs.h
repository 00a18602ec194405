// SPDX-License-Identifier: MIT
// The five calculator dialogs of the "Be&rechnen" menu (NENNWEITE,
// FOERDERHOEHE, W_IN_V, V_IN_W, VISKO) and the commands 402 to 406 that run
// them. The computing is the engine's (calculators/calculators.h).
#pragma once

#include <array>
#include <string>

#include "calculators/calculators.h"
#include "widgets/dialog_3d.h"

class Frame_Commands;

extern const Dialog_Template Nominal_Size_Template;          // NENNWEITE
extern const Dialog_Template Delivery_Head_Template;         // FOERDERHOEHE
extern const Dialog_Template Velocity_To_Flow_Template;      // W_IN_V
extern const Dialog_Template Flow_To_Velocity_Template;      // V_IN_W
extern const Dialog_Template Kinematic_To_Dynamic_Template;  // VISKO

const Dialog_Template& calculator_template(Calculator calculator);
// The result field: 102 in NENNWEITE, 103 in the others.
int result_field(Calculator calculator);
// The command number that runs the calculator.
int calculator_command(Calculator calculator);

// One calculator: its fields start with the given texts; "&Berechnen"
// empties the result, then shows the engine's text or its message.
class Calculator_Dialog : public Dialog_3D {
  Q_OBJECT

 public:
  Calculator_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Calculator calculator,
                    std::array<std::string, 2> starting_texts);

  Calculator calculator() const { return calculator_; }

  // Public so that the dialog can be driven without running it modally.
  void setup() override;
  void calculate();

 protected:
  void command(int id) override;

 private:
  Calculator calculator_;
  std::array<std::string, 2> starting_texts_;
};

// The command: reads the windows quietly, then runs the dialog over the frame.
void run_calculator(Frame_Commands& frame, Calculator calculator);

// Binds 402 to 406.
void register_calculator_commands(Frame_Commands& frame);
