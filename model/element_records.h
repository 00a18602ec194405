// SPDX-License-Identifier: MIT
// The record the element fields and the choice are read into.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/element_selection.h"
#include "core/numbers.h"

inline constexpr int Max_Fields = 4;
inline constexpr int Field_Text_Capacity = 5;

// Labels and choice texts are the catalogue's own, which lasts for the whole
// program.
struct Element_Field {
  std::string_view label;
  std::string text;
  Real value = 0;
};

struct Element_Choice {
  std::string_view title;
  std::string_view first_text;
  std::string_view second_text;
  bool first_option = true;
};

struct Element_Inputs {
  std::array<Element_Field, Max_Fields> fields;
  Element_Choice choice;
  Element_Field& field(int n) { return fields[static_cast<std::size_t>(n - 1)]; }
  const Element_Field& field(int n) const { return fields[static_cast<std::size_t>(n - 1)]; }
};
