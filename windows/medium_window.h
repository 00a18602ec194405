// SPDX-License-Identifier: MIT
// The medium window: name, volume flow, density and viscosity of the medium.
#pragma once

#include "fluid/medium.h"
#include "widgets/window_3d.h"

// Control numbers: field f is 508 + f's place, its label 1205 + f's place.
constexpr int medium_field_control(Medium_Field field) { return 508 + static_cast<int>(field); }
constexpr int medium_label_control(Medium_Field field) { return 1205 + static_cast<int>(field); }

class Medium_Window : public Window_3D {
  Q_OBJECT

 public:
  // Built with the initial texts.
  Medium_Window();

  QLineEdit* field(Medium_Field field) const;
  QLabel* field_label(Medium_Field field) const;

  // The texts a table delivered: density, viscosity, then the name; the
  // volume flow stays as typed.
  void show_medium_texts(const Medium_Data& medium);
  void set_up();
  // Focus to the window, then to the field.
  bool focus_field(Medium_Field field);
};
