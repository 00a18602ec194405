// SPDX-License-Identifier: MIT
// Bends and knees (group 4).
#include <cmath>
#include <iterator>

#include "core/zeta_lookup.h"
#include "core/zeta_operations.h"

namespace {

// Factor over the bend angle w in degrees, relative to the 90° bend.
constexpr Real bend_angle[] = {0, 30, 60, 90, 120, 150, 180};
// The factor is 1.0 at 90°, so the 90° rows come through unchanged. Between breakpoints it runs
// linearly: 45° gives 0.55.
constexpr Real bend_angle_factor[] = {0, 0.4, 0.7, 1.0, 1.25, 1.5, 1.7};
constexpr Zeta_Table Bend_Angle_Factor = make_zeta_table(bend_angle, bend_angle_factor);

// ζ of the 90° circular bend over R/D.
constexpr Real bend_radius_ratio[] = {1, 2, 4, 6, 10};
// Both rows reach their minimum at R/D = 6 and rise again at 10, so a larger radius does not
// always lower ζ: smooth gives 0.09 at 6 but 0.1 at 8.
constexpr Real bend_90_smooth[] = {0.21, 0.14, 0.11, 0.09, 0.11};
constexpr Real bend_90_rough[] = {0.51, 0.3, 0.23, 0.18, 0.2};
constexpr Zeta_Table Bend_90_Smooth = make_zeta_table(bend_radius_ratio, bend_90_smooth);
constexpr Zeta_Table Bend_90_Rough = make_zeta_table(bend_radius_ratio, bend_90_rough);

constexpr Real segment_angle[] = {0, 30, 45, 60, 90};
constexpr Real segment_zeta[] = {0, 0.1, 0.15, 0.2, 0.25};
constexpr Zeta_Table Segment_Bend_Zeta = make_zeta_table(segment_angle, segment_zeta);

// Over DN in mm; from 400 on 2.2.
constexpr Real cast_iron_dn[] = {50, 100, 200, 300, 400};
constexpr Real cast_iron_zeta[] = {1.3, 1.5, 1.8, 2.1, 2.2};
// DN 500 still gives 2.2, while a DN below 50 gives nothing because no lower rule is set.
constexpr Zeta_Table Cast_Iron_Bend_Zeta =
    make_zeta_table(cast_iron_dn, cast_iron_zeta, Upper_Rule::constant_above, 2.2);

constexpr Real knee_angle[] = {0, 22.5, 30, 45, 60, 90};
constexpr Real knee_smooth[] = {0, 0.07, 0.11, 0.24, 0.47, 1.13};
constexpr Real knee_rough[] = {0, 0.11, 0.17, 0.32, 0.68, 1.27};
constexpr Zeta_Table Knee_Smooth = make_zeta_table(knee_angle, knee_smooth);
constexpr Zeta_Table Knee_Rough = make_zeta_table(knee_angle, knee_rough);

constexpr Real rectangular_knee_angle[] = {0, 30, 45, 60, 75, 90};
constexpr Real rectangular_knee_zeta[] = {0, 0.15, 0.52, 1.08, 1.48, 1.6};
constexpr Zeta_Table Rectangular_Knee_Zeta = make_zeta_table(rectangular_knee_angle, rectangular_knee_zeta);

// The check forms R/dh as (B + H)·R / (2·B·H), the lookup as R / dh; the two
// may differ in the last bits, so a ratio this close to an end is that end.
constexpr Real Ratio_Rounding = 1e-9;

// The lookup accepts the last breakpoint only on exact equality, so a ratio one bit above 10 would
// otherwise give nothing. The tolerance is relative: 10.000000001 becomes 10, while 10.1 is
// returned unchanged and then refused by the lookup.
Real snap_to_ends(Real x, Real lo, Real hi) {
  if (x > hi && x <= hi * (1 + Ratio_Rounding)) return hi;
  if (x < lo && x >= lo * (1 - Ratio_Rounding)) return lo;
  return x;
}

// Takes the finished ratio, so round and rectangular bends share it. Both lookups must succeed.
// Smooth at R/D = 3 and w = 45 gives 0.125 · 0.55 = 0.06875.
std::optional<Real> circular_bend_at_ratio(Real radius_ratio, Real w, Surface surface) {
  const auto factor = zeta_lookup(Bend_Angle_Factor, w);
  const auto zeta_90 = zeta_lookup(surface == Surface::smooth ? Bend_90_Smooth : Bend_90_Rough, radius_ratio);
  if (!factor || !zeta_90) return std::nullopt;
  return *zeta_90 * *factor;
}

}  // namespace

std::optional<Real> zeta_circular_bend(Real d, Real r, Real w, Surface surface) {
  return circular_bend_at_ratio(r / d, w, surface);
}

std::optional<Real> zeta_segment_bend(Real w) { return zeta_lookup(Segment_Bend_Zeta, w); }

std::optional<Real> zeta_cast_iron_bend(Real dn) { return zeta_lookup(Cast_Iron_Bend_Zeta, dn); }

std::optional<Real> zeta_rectangular_bend(Real b, Real h, Real r, Real w, Real dh, Surface surface) {
  // The limits come from the breakpoint row itself, so they follow when the row is changed.
  const Real radius_ratio =
      snap_to_ends(r / dh, bend_radius_ratio[0], bend_radius_ratio[std::size(bend_radius_ratio) - 1]);
  const auto circular = circular_bend_at_ratio(radius_ratio, w, surface);
  if (!circular) return std::nullopt;
  // Both forms have the factor 1 at H = B, so there is no jump. Smooth with B = 50, H = 20, R =
  // 100, w = 90 and dh = 28.57: R/dh = 3.5 gives 0.1175, times 0.4 is 0.047.
  const Real aspect = h / b;
  return aspect <= 1 ? *circular * h / b : *circular * std::sqrt(h / b);
}

std::optional<Real> zeta_knee(Real w, Surface surface) {
  return zeta_lookup(surface == Surface::smooth ? Knee_Smooth : Knee_Rough, w);
}

std::optional<Real> zeta_rectangular_knee(Real w) { return zeta_lookup(Rectangular_Knee_Zeta, w); }
