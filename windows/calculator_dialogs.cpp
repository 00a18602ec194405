// SPDX-License-Identifier: MIT
#include "windows/calculator_dialogs.h"

#include <string_view>
#include <utility>

#include "model/run_events.h"
#include "widgets/screen_fonts.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"

namespace {

// No template has a default button: Enter ends the dialog as a plain OK
// does, also with the focus on a button, and never calculates.
constexpr unsigned Button = Tab_Stop | No_Auto_Default;
constexpr unsigned Field = Border | Tab_Stop;
// Disabled in look, but its text can be selected and copied.
constexpr unsigned Result = Border | Read_Only;
// The result fields have no label control of their own; their template rows carry this name
// instead.
constexpr std::string_view Result_Name = "Ergebnis";

// The result id differs between the templates, so calculate() gets it from result_field() and does
// not name it directly.
constexpr int Nominal_Size_Result = 102;
constexpr int Conversion_Result = 103;

// The one template without Calculator_Input_2: setup() and calculate() check input_count before
// they touch that field.
constexpr Control_Template Nominal_Size_Controls[] = {
    {-1, Control_Kind::label, "&Fördermenge in m^3/h:", 11, 6, 85, 8},
    {Calculator_Input_1, Control_Kind::edit, "1,0", 105, 5, 30, 12, Field},
    {Calculate_Button, Control_Kind::push_button, "&Berechnen", 15, 116, 45, 14, Button},
    {Cancel_Id, Control_Kind::push_button, "&Abbrechen", 80, 116, 45, 14, Button},
    {Nominal_Size_Result, Control_Kind::edit, "", 11, 21, 140, 80, Result | Multi_Line, 0, Result_Name},
};

// Each label has an id of its own (−1, −2, −3), because setup() looks the controls up by id to
// give them their font; with a repeated id it could not tell two labels apart.
constexpr Control_Template Delivery_Head_Controls[] = {
    {-1, Control_Kind::label,
     "Es wird die Förderhöhe berechnet, die eine Pumpe aufbringen muß, um einen bestimmten Druckverlust in der "
     "Rohrleitung zu überwinden:",
     10, 5, 125, 35},
    {-2, Control_Kind::label, "&Druckverlust in bar:", 10, 47, 70, 8},
    {Calculator_Input_1, Control_Kind::edit, "", 90, 45, 40, 12, Field},
    // 70 wide like the label above: at 55 the text is cut in the desktop's face.
    {-3, Control_Kind::label, "D&ichte in kg/m^3:", 10, 62, 70, 8},
    {Calculator_Input_2, Control_Kind::edit, "", 90, 60, 40, 12, Field},
    {Conversion_Result, Control_Kind::edit, "", 11, 76, 120, 12, Result, 0, Result_Name},
    {Calculate_Button, Control_Kind::push_button, "&Berechnen", 11, 95, 50, 14, Button},
    {Cancel_Id, Control_Kind::push_button, "&Abbruch", 70, 95, 50, 14, Button},
};

// W_IN_V, V_IN_W and VISKO share one layout and differ in their labels.
constexpr std::array<Control_Template, 7> conversion_controls(std::string_view label_1, std::string_view label_2) {
  // The outer braces are the std::array, the inner ones the array it holds. The 7 in the return
  // type has to follow the number of rows: an eighth row would not compile, and a missing one
  // would leave an empty entry at the end.
  return {{
      {-1, Control_Kind::label, label_1, 10, 6, 120, 8},
      {Calculator_Input_1, Control_Kind::edit, "", 130, 5, 40, 12, Field},
      {-2, Control_Kind::label, label_2, 10, 20, 105, 8},
      {Calculator_Input_2, Control_Kind::edit, "", 130, 20, 40, 12, Field},
      {Conversion_Result, Control_Kind::edit, "", 11, 36, 160, 12, Result, 0, Result_Name},
      {Calculate_Button, Control_Kind::push_button, "&Berechnen", 10, 60, 50, 14, Button},
      {Cancel_Id, Control_Kind::push_button, "&Abbruch", 81, 61, 45, 14, Button},
  }};
}

// The labels are string literals, so the string_views in the finished array stay valid for the
// whole run.
constexpr auto Velocity_To_Flow_Controls =
    conversion_controls("&Strömungsgeschwindigkeit in m/s:", "&Rohrdurchmesser in mm:");
constexpr auto Flow_To_Velocity_Controls = conversion_controls("&Volumenstrom in m^3/h:", "&Rohrdurchmesser in mm:");
constexpr auto Kinematic_To_Dynamic_Controls =
    conversion_controls("&Kinem. Viskosität in 10^-6 m^2/s:", "&Dichte in kg/m^3:");

// Ties a calculator to its template, its command number and its result field. The lookups below
// and the registration of the commands read these rows, so a further calculator needs a row here
// to be reachable.
struct Calculator_Screen {
  Calculator calculator;
  const Dialog_Template* dialog_template;
  int command;
  int result_field;
};

// Takes just the addresses of the templates, so it does not matter that they are defined further
// down. The first row doubles as the fallback of screen_of().
const Calculator_Screen Screens[] = {
    {Calculator::nominal_size, &Nominal_Size_Template, Command::nominal_size, Nominal_Size_Result},
    {Calculator::delivery_head, &Delivery_Head_Template, Command::delivery_head, Conversion_Result},
    {Calculator::velocity_to_flow, &Velocity_To_Flow_Template, Command::velocity_to_flow, Conversion_Result},
    {Calculator::flow_to_velocity, &Flow_To_Velocity_Template, Command::flow_to_velocity, Conversion_Result},
    {Calculator::kinematic_to_dynamic, &Kinematic_To_Dynamic_Template, Command::kinematic_to_dynamic,
     Conversion_Result},
};

const Calculator_Screen& screen_of(Calculator calculator) {
  for (const Calculator_Screen& s : Screens)
    if (s.calculator == calculator) return s;
  // A calculator without a row gets the first one, NENNWEITE, so the returned reference is valid
  // for any argument.
  return Screens[0];
}

}  // namespace

const Dialog_Template Nominal_Size_Template{"NENNWEITE",          "Wirtschaftliche Rohrnennweite", 18, 18, 167, 135,
                                            Nominal_Size_Controls};
const Dialog_Template Delivery_Head_Template{"FOERDERHOEHE",        "Berechnung Förderhöhe", 18, 18, 142, 117,
                                             Delivery_Head_Controls};
const Dialog_Template Velocity_To_Flow_Template{
    "W_IN_V", "Umrechnung Geschwindigkeit in Volumenstrom", 18, 18, 178, 92, Velocity_To_Flow_Controls};
const Dialog_Template Flow_To_Velocity_Template{
    "V_IN_W", "Umrechnung Volumenstrom in Geschwindigkeit", 18, 18, 178, 92, Flow_To_Velocity_Controls};
const Dialog_Template Kinematic_To_Dynamic_Template{
    "VISKO", "Umrechnung kinem. in dynamische Viskosität", 18, 18, 178, 92, Kinematic_To_Dynamic_Controls};

// This and the next two functions read the same row, so template, result field and command of a
// calculator cannot drift apart.
const Dialog_Template& calculator_template(Calculator calculator) { return *screen_of(calculator).dialog_template; }
int result_field(Calculator calculator) { return screen_of(calculator).result_field; }
int calculator_command(Calculator calculator) { return screen_of(calculator).command; }

// The starting texts are just stored here; setup() puts them into the fields. They are taken by
// value so that the caller can move them in.
Calculator_Dialog::Calculator_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Calculator calculator,
                                     std::array<std::string, 2> starting_texts)
    : Dialog_3D(parent, dialog_template), calculator_(calculator), starting_texts_(std::move(starting_texts)) {}

void Calculator_Dialog::setup() {
  // With Large_Fonts every control of a calculator takes Field_Font.
  for (const Control_Template& c : dialog_template().controls) apply_field_font({control(c.id)});
  set_text(Calculator_Input_1, starting_texts_[0]);
  // With one input there is no second field to fill, and starting_texts_[1] goes unused.
  if (calculator_definition(calculator_).input_count > 1) set_text(Calculator_Input_2, starting_texts_[1]);
}

void Calculator_Dialog::command(int id) {
  // Other ids are passed over here without any effect.
  if (id == Calculate_Button) calculate();
}

// Reads the fields anew on each press, lets the engine compute and shows what comes back. The
// dialog stays open, so the user can change an entry and calculate again.
void Calculator_Dialog::calculate() {
  const int result = result_field(calculator_);
  // Emptied before computing: when the engine returns no result, the previous one must not stand
  // beside the new entries.
  set_text(result, "");
  const bool two_inputs = calculator_definition(calculator_).input_count > 1;
  // The :: is needed, because inside the class the plain name finds this member function and not
  // the engine's. A calculator with one input passes an empty second text.
  const Calculator_Outcome outcome =
      ::calculate(calculator_, text(Calculator_Input_1), two_inputs ? text(Calculator_Input_2) : std::string());
  if (outcome.result) set_text(result, *outcome.result);
  // The outcome itself names the field and the selection, so the refusal can point at the entry
  // the message is about.
  if (outcome.message) refuse_entry(outcome.message, outcome.field, outcome.selection);
}

void run_calculator(Frame_Commands& frame, Calculator calculator) {
  const Run_Events read =
      frame.show_run([calculator](const Run_Inputs& inputs) { return read_for_calculator(calculator, inputs); });
  // Both texts stay empty unless the reading run finished; the dialog opens in either case, and
  // the user can type the values.
  std::array<std::string, 2> texts;
  if (read.end == Run_End::finished) texts = starting_texts(calculator, read.records);
  run_dialog<Calculator_Dialog>(frame.owner(), calculator_template(calculator), calculator, std::move(texts));
}

void register_calculator_commands(Frame_Commands& frame) {
  for (const Calculator_Screen& s : Screens) {
    Dialog_Templates::add(*s.dialog_template);
    // Copied so that the command holds the plain value. The frame is held by reference and must
    // outlive the command.
    const Calculator calculator = s.calculator;
    frame.set_command(s.command, [&frame, calculator] { run_calculator(frame, calculator); });
  }
}
