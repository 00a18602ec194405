// SPDX-License-Identifier: MIT
// The fields of the medium window, and reading and checking them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "model/input_field.h"
#include "model/medium_data.h"

struct Medium_Field_Definition {
  Medium_Field field;
  std::string_view label;  // with its "&n. " prefix
  std::string_view initial_text;
  int capacity;  // characters the field accepts
};

// In the order of Medium_Field.
inline constexpr std::array<Medium_Field_Definition, Medium_Field_Count> Medium_Fields{{
    {Medium_Field::name, "&6. Fördermedium:", "Wasser", 21},
    {Medium_Field::volume_flow, "&7. Volumenstrom V in m^3/h:", "1,0", 5},
    {Medium_Field::density, "&8. Dichte in kg/m^3:", "999,8", 6},
    {Medium_Field::viscosity, "&9. Dyn.Viskos. in 10^-6 kg/ms:", "1000", 6},
}};

constexpr const Medium_Field_Definition& medium_field(Medium_Field field) {
  return Medium_Fields[static_cast<std::size_t>(field)];
}

struct Session;
class Run_Context;

// Reads the medium fields into Medium_Data, with a message for each
// unreadable field; asks the branch-flow prompt for the branch pieces 5.5
// and 5.6 when everything read is usable (the run is waiting when its answer
// is missing).
void read_medium(Session& session, Run_Context& run);

// Volume flow, density and viscosity must each be greater than zero.
void check_medium(Session& session, Run_Context& run);
