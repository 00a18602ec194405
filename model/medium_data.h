// SPDX-License-Identifier: MIT
// The medium record: name, volume flow, density and viscosity as typed and as numbers.
#pragma once

#include <string>

#include "core/numbers.h"

struct Medium_Data {
  std::string medium_name = "Wasser";  // at most 21 characters
  std::string volume_flow_text = "1,0";  // at most 5
  Real volume_flow = 0;                  // m^3/h
  std::string density_text = "999,8";    // at most 6
  Real density = 0;                      // kg/m^3
  std::string viscosity_text = "1000";   // at most 6
  Real viscosity = 0;                    // 10^-6 kg/(m s)
};

// Control numbers of the medium window's fields.
inline constexpr int Medium_Name_Field = 508;
inline constexpr int Volume_Flow_Field = 509;
inline constexpr int Density_Field = 510;
inline constexpr int Viscosity_Field = 511;
