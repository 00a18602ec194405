// SPDX-License-Identifier: MIT
// An element group and kind, the key of every zeta table and catalogue entry.
#pragma once

#include <cstdint>
#include <string>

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

// "G.K", as the command line, its help and the case files name an element.
inline std::string element_code_text(Element_Selection s) {
  return std::to_string(s.group) + "." + std::to_string(s.kind);
}
