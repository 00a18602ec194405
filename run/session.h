// The records that live for the whole run of the program.
#pragma once

#include <string>

#include "element/catalogue.h"
#include "fluid/medium.h"
#include "run/calc_state.h"

struct Session {
  Element_Selection selection;  // 1.1 at start
  Element_Inputs inputs;
  Medium_Data medium;
  Calc_State state;
  Zeta_Results zeta;
  Real pipe_roughness = 0;  // mm
  std::string roughness_text;
  Real branch_flow = 0;  // m^3/h
  std::string branch_flow_text;
  bool selection_changed = false;

  Session() { load_element_defaults(inputs, selection); }

  // Makes a selection current, as building its element window does.
  void select(Element_Selection s) {
    selection = s;
    load_element_defaults(inputs, selection);
  }
};
