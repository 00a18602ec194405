// SPDX-License-Identifier: MIT
// The medium record: name, volume flow, density and viscosity as typed and as numbers.
#pragma once

#include <string>

#include "core/numbers.h"

struct Medium_Data {
  std::string medium_name = "Wasser";    // at most 21 characters
  std::string volume_flow_text = "1,0";  // at most 5
  Real volume_flow = 0;                  // m^3/h
  std::string density_text = "999,8";    // at most 6
  Real density = 0;                      // kg/m^3
  std::string viscosity_text = "1000";   // at most 6
  Real viscosity = 0;                    // 10^-6 kg/(m s)
};
