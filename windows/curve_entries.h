// SPDX-License-Identifier: MIT
// The entries of the system curve's window read and checked as every field
// of the program is: the flow range, the number of points and the pump's
// points; or the message of the first faulty one, with the field that then
// takes the focus and what is selected in it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/message.h"
#include "run/system_curve.h"

// The labels of the fields, as the window shows them without "&" and ":".
inline constexpr std::string_view Curve_Q_Max_Label = "Q_max in m^3/h";
inline constexpr std::string_view Curve_Points_Label = "Anzahl der Punkte";
inline constexpr std::string_view Pump_Flow_Label = "Q in m^3/h";
inline constexpr std::string_view Pump_Head_Label = "H in m";

// A field of the window: the range's two, or a cell of the pump's table.
struct Curve_Field {
  enum class Kind { q_max, points, pump_flow, pump_head };
  Kind kind = Kind::q_max;
  int row = 0;  // pump cells: 0 to Max_Pump_Points - 1
  bool operator==(const Curve_Field&) const = default;
};

// The field's name in messages and for a screen reader: its label, and for
// a pump cell the point's number ("Q in m^3/h, Punkt 2").
std::string curve_field_name(Curve_Field field);

struct Curve_Entry_Texts {
  std::string q_max;
  std::string points;
  // A row whose two cells are empty is no point.
  std::array<std::string, Max_Pump_Points> pump_flow;
  std::array<std::string, Max_Pump_Points> pump_head;
};

struct Curve_Refusal {
  Message message;
  Curve_Field field;
  Text_Selection selection;
};

// The settings the texts give, or the first refusal, field by field in
// the window's order (range, then the table row by row); last, a pump of
// points that give no curve (fewer than 3 of different flow).
struct Curve_Entries {
  std::optional<Curve_Settings> settings;
  std::optional<Curve_Refusal> refusal;
};
Curve_Entries read_curve_entries(const Curve_Entry_Texts& texts);

// A number as a field shows it: a decimal comma, no more digits than it
// needs, at most six significant ones.
std::string curve_field_text(Real value);

// The texts of the settings; a range of q_max 0 takes default_range.
Curve_Entry_Texts curve_entry_texts(const Curve_Settings& settings, const Curve_Range& default_range);
