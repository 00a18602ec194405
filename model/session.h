// SPDX-License-Identifier: MIT
// The records that live for the whole run of the program.
#pragma once

#include <string>

#include "core/friction.h"
#include "model/calc_state.h"
#include "model/element_records.h"
#include "model/medium_data.h"

struct Session {
  Element_Selection selection;  // 1.1 at start
  Element_Inputs inputs;        // filled by select_element
  Medium_Data medium;
  Calc_State state;
  Zeta_Results zeta;
  Real pipe_roughness = 0;  // mm
  std::string roughness_text;
  Real branch_flow = 0;  // m^3/h
  std::string branch_flow_text;
  bool selection_changed = false;
  // The law of the turbulent straight pipes: the screen's choice, and in a
  // run's records the law that run used.
  Friction_Law friction = Friction_Law::program;
};
