// SPDX-License-Identifier: MIT
// The input fields a run reads and points at, by name: the window's control
// numbers stay with the windows.
#pragma once

// The medium window's fields, in their order on the window.
enum class Medium_Field { name, volume_flow, density, viscosity };

inline constexpr int Medium_Field_Count = 4;

// Element field n (1 to 4) or a medium field.
class Input_Field {
 public:
  static constexpr Input_Field element(int n) { return Input_Field(n, Medium_Field::name); }
  // A medium field is an input field.
  constexpr Input_Field(Medium_Field field) : Input_Field(0, field) {}

  constexpr bool is_element() const { return element_ != 0; }
  // 1 to 4 for an element field, 0 for a medium field.
  constexpr int element_number() const { return element_; }
  // Only meaningful when !is_element().
  constexpr Medium_Field medium() const { return medium_; }

  friend constexpr bool operator==(Input_Field, Input_Field) = default;

 private:
  constexpr Input_Field(int element, Medium_Field medium) : element_(element), medium_(medium) {}

  int element_;
  Medium_Field medium_;
};
