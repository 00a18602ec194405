// SPDX-License-Identifier: MIT
// The medium window: name, volume flow, density and viscosity of the medium.
#pragma once

#include "fluid/medium.h"
#include "widgets/window_3d.h"

class Medium_Window : public Window_3D {
  Q_OBJECT

 public:
  // Built with the initial texts.
  Medium_Window();

  // Field 508 to 511, or nullptr.
  QLineEdit* field(int id) const;
  QLabel* field_label(int id) const;

  // The texts a table delivered: density, viscosity, then the name; the
  // volume flow stays as typed.
  void show_medium_texts(const Medium_Data& medium);
  void set_up();
  // Focus to the window, then to field id.
  bool focus_field(int id);
};
