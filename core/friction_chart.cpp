// SPDX-License-Identifier: MIT
#include "core/friction_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/friction.h"

namespace {

// Re on a logarithmic grid from `from` to `to`, both ends included.
std::vector<Real> reynolds_grid(Real from, Real to) {
  // The number of steps is rounded up, so the spacing stays within 1/200 of a decade: 2320 to 10^8
  // spans 4.6345 decades, which gives 926.9, hence 927 steps and 928 points. At least one step
  // keeps the division by steps below defined.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::log10(to / from) * Chart_Samples_Per_Decade)));
  std::vector<Real> grid;
  grid.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) grid.push_back(from * std::pow(to / from, static_cast<Real>(i) / steps));
  // pow may land a rounding error beside `to`; the exact end lets the laminar line stop at the
  // very Re where the turbulent curves start.
  grid.back() = to;
  return grid;
}

bool is_rough(Real relative_roughness, Real reynolds) {
  // With d = 1 the sublayer thickness comes out as δ/d, directly comparable with k/d.
  return relative_roughness > laminar_sublayer_thickness(reynolds, 1) / 4;
}

}  // namespace

std::vector<Chart_Point> laminar_line() {
  std::vector<Chart_Point> points;
  for (Real re : reynolds_grid(Chart_Reynolds_Min, Reynolds_Limit)) points.push_back({re, 64 / re});
  return points;
}

std::optional<Real> rough_range_entry(Real relative_roughness) {
  if (relative_roughness <= 0) return std::nullopt;
  if (is_rough(relative_roughness, Reynolds_Limit)) return 0;
  if (!is_rough(relative_roughness, Chart_Reynolds_Max)) return std::nullopt;
  // The sublayer thins as Re grows: one switch, found to the last double.
  Real smooth = Reynolds_Limit, rough = Chart_Reynolds_Max;
  // `smooth` is never rough and `rough` always is, as the two checks above established for the
  // ends; halving stops once no double lies between them.
  while (std::nextafter(smooth, rough) < rough) {
    const Real middle = smooth + (rough - smooth) / 2;
    if (middle <= smooth || middle >= rough) break;
    (is_rough(relative_roughness, middle) ? rough : smooth) = middle;
  }
  return rough;
}

Friction_Curve friction_curve(Real relative_roughness, Friction_Law law) {
  std::vector<Real> reynolds = reynolds_grid(Reynolds_Limit, Chart_Reynolds_Max);
  // Both sides of every switch of the law.
  std::vector<Real> switches;
  if (law == Friction_Law::program && relative_roughness == 0) {
    switches = {Blasius_Limit, Second_Smooth_Limit};
  } else if (const std::optional<Real> entry = rough_range_entry(relative_roughness);
             law == Friction_Law::program && entry && *entry > 0) {
    // The entry is the first rough Re, while the loop below expects the last Re of the old law,
    // one double lower. An entry of 0 has no smooth side and adds nothing.
    switches = {std::nextafter(*entry, 0.0)};
  }
  for (Real last : switches) {
    auto at = std::lower_bound(reynolds.begin(), reynolds.end(), last);
    at = reynolds.insert(at, last);
    const Real first = std::nextafter(last, Chart_Reynolds_Max);
    // If the entry is 10^8 itself, the double after `last` is already the grid's end and must not
    // be inserted twice.
    if (at + 1 == reynolds.end() || *(at + 1) != first) reynolds.insert(at + 1, first);
  }
  Friction_Curve curve;
  curve.relative_roughness = relative_roughness;
  curve.points.reserve(reynolds.size());
  for (Real re : reynolds) curve.points.push_back({re, turbulent_friction_factor(law, relative_roughness, re, 1)});
  return curve;
}

std::vector<Chart_Point> rough_range_border() {
  std::vector<Chart_Point> points;
  for (Real re : reynolds_grid(Reynolds_Limit, Chart_Reynolds_Max)) {
    const Real border = laminar_sublayer_thickness(re, 1) / 4;
    points.push_back({re, friction_factor(border, re, 1)});
  }
  return points;
}
