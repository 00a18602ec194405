// SPDX-License-Identifier: MIT
// The current element selection and the record its fields are read into.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/numbers.h"

using Element_Group = std::int16_t;  // 1 to 10
using Element_Kind = std::int16_t;   // 1 to the group's kind count

inline constexpr Element_Group Group_Count = 10;
inline constexpr Element_Group Height_Group = 10;

struct Element_Selection {
  Element_Group group = 1;
  Element_Kind kind = 1;
  friend bool operator==(const Element_Selection&, const Element_Selection&) = default;
};

// The dividing and combining branch pieces (5.5, 5.6): they ask for the
// branch flow and report a second zeta value and loss.
constexpr bool is_branch_piece(Element_Selection s) { return s.group == 5 && (s.kind == 5 || s.kind == 6); }

inline constexpr int Max_Fields = 4;
inline constexpr int Field_Text_Capacity = 5;

struct Element_Field {
  std::string label;
  std::string text;
  Real value = 0;
};

struct Element_Choice {
  std::string title;
  std::string first_text;
  std::string second_text;
  bool first_option = true;
};

struct Element_Inputs {
  std::array<Element_Field, Max_Fields> fields;
  Element_Choice choice;
  Element_Field& field(int n) { return fields[static_cast<std::size_t>(n - 1)]; }
  const Element_Field& field(int n) const { return fields[static_cast<std::size_t>(n - 1)]; }
};
