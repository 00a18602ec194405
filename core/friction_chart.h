// SPDX-License-Identifier: MIT
// The samples of the friction-factor chart: λ over Re on log-log axes, with
// the laminar line, the program's own friction_factor (or Colebrook-White)
// for the smooth pipe and for fixed relative roughnesses, and the border of
// the rough range of the program's law.
// Nothing is smoothed: each law's switch is sampled on both of its sides.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/friction.h"
#include "core/numbers.h"

struct Chart_Point {
  Real reynolds = 0;
  Real lambda = 0;
};

// The chart's range.
inline constexpr Real Chart_Reynolds_Min = 500;
inline constexpr Real Chart_Reynolds_Max = 1e8;
inline constexpr Real Chart_Lambda_Min = 0.006;
inline constexpr Real Chart_Lambda_Max = 0.1;

// k/d of the curves, the smooth pipe (0) first.
inline constexpr std::array<Real, 12> Chart_Relative_Roughness = {0,    1e-5, 5e-5, 1e-4, 2e-4, 5e-4,
                                                                  1e-3, 2e-3, 5e-3, 0.01, 0.02, 0.05};

// Samples per decade of Re on the turbulent curves and the border.
inline constexpr int Chart_Samples_Per_Decade = 200;

// λ = 64/Re from the chart's left edge up to the turbulent limit.
std::vector<Chart_Point> laminar_line();

struct Friction_Curve {
  Real relative_roughness = 0;      // k/d; 0 for the smooth pipe
  std::vector<Chart_Point> points;  // rising Re
};

// friction_factor(k/d, Re, 1) from the turbulent limit to 10^8 on a
// logarithmic grid, and at the last Re of one law and the first of the
// next where the law changes: the smooth pipe's two limits, the entry into
// the rough range (k above a quarter of the laminar sublayer) of a rough one.
// Colebrook-White has no switch: the grid alone.
Friction_Curve friction_curve(Real relative_roughness, Friction_Law law = Friction_Law::program);

// The border of the rough range: at each Re the k/d that equals a quarter
// of the laminar sublayer, and λ there (the last value before the switch).
std::vector<Chart_Point> rough_range_border();

// The Re from which the pipe of this k/d counts as rough: the first double
// above the last smooth-side one; 0 when it is rough from the turbulent
// limit, none when k/d is 0 or the switch lies beyond 10^8.
std::optional<Real> rough_range_entry(Real relative_roughness);
