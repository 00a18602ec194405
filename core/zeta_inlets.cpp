// SPDX-License-Identifier: MIT
// Inlets (group 2) and changes of cross-section (group 3).
#include <cmath>

#include "core/zeta_lookup.h"
#include "core/zeta_operations.h"

namespace {

// Diffuser factor φ over the full opening angle 2·w in degrees; 1.0 from 40 on.
constexpr Real diffuser_full_angle[] = {0, 5, 7.5, 10, 15, 20, 40};
constexpr Real diffuser_factor[] = {0, 0.13, 0.14, 0.16, 0.27, 0.43, 1.0};
constexpr Zeta_Table Diffuser_Factor =
    make_zeta_table(diffuser_full_angle, diffuser_factor, Upper_Rule::constant_above, 1.0);

// Sudden contraction over D1/D2; from 10 on 0.45, not the 0.43 of the last
// breakpoint.
constexpr Real contraction_ratio[] = {1, 1.2, 1.4, 1.6, 1.8, 2, 4, 10};
constexpr Real contraction_zeta[] = {0, 0.1, 0.22, 0.29, 0.33, 0.35, 0.4, 0.43};
constexpr Zeta_Table Contraction_Zeta =
    make_zeta_table(contraction_ratio, contraction_zeta, Upper_Rule::constant_above, 0.45);

}  // namespace

Real zeta_inlet_angled(Real w) {
  const Real c = std::cos(w * Pi / 180);
  return 0.5 + 0.3 * c + 0.2 * (c * c);
}

Real zeta_sudden_expansion(Real d1, Real d2) {
  const Real area_ratio_less_one = d2 * d2 / d1 / d1 - 1;
  return area_ratio_less_one * area_ratio_less_one;
}

std::optional<Real> zeta_gradual_expansion(Real d1, Real d2, Real w) {
  const auto phi = zeta_lookup(Diffuser_Factor, 2 * w);
  if (!phi) return std::nullopt;
  const Real area_loss = 1 - d1 * d1 / (d2 * d2);
  return area_loss * area_loss * *phi;
}

std::optional<Real> zeta_sudden_contraction(Real d1, Real d2) { return zeta_lookup(Contraction_Zeta, d1 / d2); }
