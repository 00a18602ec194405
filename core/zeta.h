// SPDX-License-Identifier: MIT
// Loss coefficients of the elements of groups 2 to 9 and the velocity each refers to.
#pragma once

#include <array>
#include <optional>

#include "core/element_selection.h"
#include "core/numbers.h"

enum class Surface { smooth, rough };
enum class Reference_Velocity { velocity_1, velocity_2 };

struct Zeta_Inputs {
  Element_Selection selection;
  std::array<Real, 4> field{};  // field values 1 to 4
  bool first_option = true;
  Real volume_flow = 0;         // m^3/h
  Real branch_flow = 0;         // m^3/h, 5.5 and 5.6
  Real hydraulic_diameter = 0;  // mm, 4.4 and 4.6
};

struct Element_Zeta {
  Real zeta = 0;
  std::optional<Real> zeta_branch;  // 5.5 and 5.6
  Reference_Velocity reference = Reference_Velocity::velocity_1;
};

// The kind's zeta, or nothing when an input lies outside its table.
std::optional<Element_Zeta> element_zeta(const Zeta_Inputs& inputs);
