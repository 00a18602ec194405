// SPDX-License-Identifier: MIT
// The five calculators of the "Be&rechnen" menu: economic nominal size,
// delivery head, velocity to volume flow and back, kinematic to dynamic
// viscosity. Each takes the texts of its dialog's fields and gives what
// "&Berechnen" shows; the dialogs and the command line only display it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "model/message.h"
#include "model/run_events.h"
#include "model/run_inputs.h"

struct Session;
class Run_Context;

// Field numbers of every calculator dialog: the two inputs; the result is
// 102 in NENNWEITE (which has one input) and 103 in the others.
inline constexpr int Calculator_Input_1 = 101;
inline constexpr int Calculator_Input_2 = 102;
inline constexpr int Calculate_Button = 100;

// What one "&Berechnen" gives: the result field's text; or a message
// ("Achtung!", owned by the dialog) with the field that then takes the focus
// and the character selected in it; or nothing at all (a silent zero guard).
struct Calculator_Outcome {
  std::optional<std::string> result;
  std::optional<Message> message;
  int field = 0;  // Calculator_Input_1 or _2; 0: the focus stays where it was
  std::optional<Text_Selection> selection;
};

inline constexpr std::string_view Unreadable_Entry_Text =
    "Falsche oder keine Eingabe im Eingabefeld!\rBitte berichtigen!";
inline constexpr std::string_view Flow_Above_5000_Text =
    "Der Volumenstrom darf maximal 5000 m^3/h betragen!\rBitte berichtigen!";
// A result beyond the range of Real (a diameter of 1e-30 in V_IN_W) is never
// shown as a number.
inline constexpr std::string_view Result_Out_Of_Range_Text =
    "Das Ergebnis liegt außerhalb des darstellbaren Zahlenbereichs!\rBitte berichtigen!";

// ---- Economic nominal size -------------------------------------------------

enum class Viscosity_Class { low, high };  // about 10^-6 and 100·10^-6 m^2/s

struct Nominal_Size_Row {
  Real nominal_size;  // DN in mm
  Real low_limit;     // upper limit of the volume flow in m^3/h, low viscosity
  Real high_limit;    // the same, high viscosity
};

extern const std::array<Nominal_Size_Row, 19> Nominal_Size_Table;

// DN of the first row whose limit is at least flow (a flow on a limit takes
// the smaller size); nothing above the last row.
std::optional<Real> nominal_size(Real flow, Viscosity_Class viscosity);

// NENNWEITE: volume flow in m^3/h (5 characters taken) to the seven lines
// with DN and velocity for both viscosity classes.
Calculator_Outcome economic_nominal_size(std::string_view flow_text);

// ---- Delivery head and conversions -----------------------------------------

// FOERDERHOEHE: pressure loss in bar (9 characters), density in kg/m^3 (6):
// H = Δp / ρ / 9.81 · 100000 in m. Silent for ρ = 0.
Calculator_Outcome delivery_head(std::string_view pressure_loss_text, std::string_view density_text);

// W_IN_V: velocity in m/s (9), diameter in mm (5): V = π · d · d · w · 0.0036 / 4 in m^3/h.
Calculator_Outcome velocity_to_flow(std::string_view velocity_text, std::string_view diameter_text);

// V_IN_W: volume flow in m^3/h (5), diameter in mm (5):
// w = V · 10000 / 36 · 4 / π / d / d in m/s. Silent for d = 0.
Calculator_Outcome flow_to_velocity(std::string_view flow_text, std::string_view diameter_text);

// VISKO: kinematic viscosity in 10^-6 m^2/s (5), density in kg/m^3 (6):
// η = ν · ρ in 10^-6 kg/(m s).
Calculator_Outcome kinematic_to_dynamic(std::string_view viscosity_text, std::string_view density_text);

// ---- The five as one list ----------------------------------------------------

enum class Calculator { nominal_size, delivery_head, velocity_to_flow, flow_to_velocity, kinematic_to_dynamic };

// Where a field's starting text comes from.
enum class Starting_Text {
  one,             // "1,0"
  volume_flow,     // volume_flow_text of the medium window
  density,         // density_text of the medium window
  element_field_1  // field_text of element field 1
};

struct Calculator_Definition {
  Calculator calculator;
  std::string_view name;           // on the command line
  std::string_view template_name;  // the dialog
  int input_count;                 // 1 or 2
  std::array<Starting_Text, 2> starting_texts;
  bool reads_medium;   // read_medium before the dialog ...
  bool reads_element;  // ... then read_element_inputs
};

extern const std::array<Calculator_Definition, 5> Calculator_Definitions;

const Calculator_Definition& calculator_definition(Calculator calculator);
// By its command-line name ("w-in-v"), or nullptr.
const Calculator_Definition* find_calculator(std::string_view name);

// The calculator's function over its inputs (the second unused by NENNWEITE).
Calculator_Outcome calculate(Calculator calculator, std::string_view input_1, std::string_view input_2);

// Reads the windows the calculator needs quietly (quiet_read set; the
// surface question and the branch-flow prompt may still be asked) and gives
// the starting texts of its fields (the second empty for NENNWEITE). Empty
// texts while the run is waiting for an answer.
std::array<std::string, 2> read_starting_texts(Calculator calculator, Session& session, Run_Context& run);

// The same read as a run of its own: finished (a cancelled prompt included),
// its records what was read, or waiting for an answer.
Run_Events read_for_calculator(Calculator calculator, const Run_Inputs& inputs);

// The starting texts from what read_for_calculator read.
std::array<std::string, 2> starting_texts(Calculator calculator, const Session& read);
