// SPDX-License-Identifier: MIT
// The fields of the medium window, and reading and checking them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "model/medium_data.h"

struct Medium_Field_Definition {
  int id;                  // edit control
  int label_id;            // static label
  std::string_view label;  // with its "&n. " prefix
  std::string_view initial_text;
  int capacity;  // characters the field accepts
};

inline constexpr std::array<Medium_Field_Definition, 4> Medium_Fields{{
    {Medium_Name_Field, 1205, "&6. Fördermedium:", "Wasser", 21},
    {Volume_Flow_Field, 1206, "&7. Volumenstrom V in m^3/h:", "1,0", 5},
    {Density_Field, 1207, "&8. Dichte in kg/m^3:", "999,8", 6},
    {Viscosity_Field, 1208, "&9. Dyn.Viskos. in 10^-6 kg/ms:", "1000", 6},
}};

const Medium_Field_Definition& medium_field(int id);

struct Session;
class Run_Host;

// Reads fields 508 to 511 into Medium_Data, with a message for each
// unreadable field; runs the branch-flow prompt for the branch pieces 5.5
// and 5.6 when everything read is usable.
void read_medium(Session& session, Run_Host& host);

// Volume flow, density and viscosity must each be greater than zero.
void check_medium(Session& session, Run_Host& host);
