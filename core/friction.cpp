// SPDX-License-Identifier: MIT
#include "core/friction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/zeta_lookup.h"

namespace {

// 2/ln(10), rounded as the method prescribes (not 0.8685890).
constexpr Real Two_Log10 = 0.868588;
// 1/3.71 of the Colebrook-White equation, rounded as the method prescribes.
constexpr Real Colebrook_Roughness = 0.269;
constexpr Real Colebrook_Reynolds = 2.51;

constexpr Real Not_A_Number = std::numeric_limits<Real>::quiet_NaN();

// x^y the way the method computes it.
Real power(Real x, Real y) { return std::exp(y * std::log(x)); }

// Laminar correction φ of rectangular ducts over r = smaller/larger side,
// at the tenths 0, 0.1, ..., 1.0.
constexpr std::array<Real, 11> Rectangular_Factor = {1.5, 1.34, 1.2, 1.1, 1.02, 0.97, 0.94, 0.92, 0.9, 0.89, 0.88};

// Laminar correction φ of the annulus over D/Di; D/Di above 100 is refused
// by the input checks.
constexpr std::array<Real, 6> Annulus_Ratio = {1, 5, 10, 20, 50, 100};
constexpr std::array<Real, 6> Annulus_Factor = {1.5, 1.45, 1.4, 1.35, 1.28, 1.25};
constexpr Zeta_Table Annulus_Table{Annulus_Ratio, Annulus_Factor, Upper_Rule::exact_end, 0, Lower_Rule::none, 0};

}  // namespace

// The segment is the integer part of 10·r; r = 1 gives the last value.
// 100 mm × 50 mm: r = 0.5, λ = 0.97 · 64 / Re.
Real laminar_factor_rectangular(Real reynolds, Real width, Real height) {
  const Real r = height <= width ? height / width : width / height;
  if (!(r >= 0 && r <= 1)) return Not_A_Number;
  const int i = static_cast<int>(10 * r);
  const Real phi =
      i >= 10 ? Rectangular_Factor[10]
              : interpolate_linear(r, i / 10.0, (i + 1) / 10.0, Rectangular_Factor[i], Rectangular_Factor[i + 1]);
  return phi * 64 / reynolds;
}

// D/Di from 1 to 100 exactly; D/Di = 100 gives λ = 1.25 · 64 / Re.
Real laminar_factor_annulus(Real reynolds, Real outer_diameter, Real inner_diameter) {
  const auto phi = lookup_table(Annulus_Table, outer_diameter / inner_diameter);
  if (!phi) return Not_A_Number;
  return *phi * 64 / reynolds;
}

// Colebrook-White as F(λ) = 0: 1/√λ + 2·log10(2.51/(Re·√λ) + 0.269·k/d).
Real colebrook_residual(Real lambda, Real roughness, Real reynolds, Real diameter) {
  const Real root = std::sqrt(lambda);
  return 1 / root +
         Two_Log10 * std::log(Colebrook_Reynolds / (reynolds * root) + Colebrook_Roughness * roughness / diameter);
}

// Prandtl-Kármán, smooth wall, as F(λ) = 0: 1/√λ − (2·log10(Re·√λ) − 0.8).
Real smooth_pipe_residual(Real lambda, Real reynolds) {
  const Real root = std::sqrt(lambda);
  return 1 / root - (Two_Log10 * std::log(reynolds * root) - 0.8);
}

// D = 100 mm, Re = 3536.07: δ = 4.9257 mm.
Real laminar_sublayer_thickness(Real reynolds, Real diameter) { return 34.2 * diameter / power(reynolds / 2, 0.875); }

// Turbulent flow only (Re ≥ 2320); k and d in the same unit, 0 ≤ k < d/2.
// D = 100 mm, Re = 3536.07: k = 0 gives 0.041030, k = 0.1 mm gives 0.042350.
Real friction_factor(Real roughness, Real reynolds, Real diameter) {
  if (roughness == 0) {
    if (reynolds <= Blasius_Limit) return 0.3164 * power(reynolds, -0.25);
    if (reynolds <= Second_Smooth_Limit) return 0.0032 + 0.221 * power(reynolds, -0.237);
    return solve_friction_equation([reynolds](Real lambda) { return smooth_pipe_residual(lambda, reynolds); }).lambda;
  }

  if (roughness > laminar_sublayer_thickness(reynolds, diameter) / 4) {
    // Rough wall: the larger of the two rough-pipe laws.
    const Real relative = roughness / diameter;
    const Real lambda_a = 0.0055 + 0.15 * power(relative, 1.0 / 3);
    const Real rough_law = 1 / (Two_Log10 * std::log(diameter / roughness) + 1.14);
    const Real lambda_b = rough_law * rough_law;
    return std::max(lambda_a, lambda_b);
  }

  return solve_friction_equation([=](Real lambda) { return colebrook_residual(lambda, roughness, reynolds, diameter); })
      .lambda;
}

// Halley's method on x = 1/√λ for f(x) = x + 2·log10(a + b·x),
// a = k/(3.71·d), b = 2.51/Re, started from Swamee-Jain's explicit λ: f is
// increasing and concave, and each step cubes the relative error, so two or
// three steps reach the last bits.
// D = 100 mm, Re = 70721, k = 0.1 mm: λ = 0.022986.
Real colebrook_white_factor(Real roughness_mm, Real reynolds, Real diameter_mm) {
  constexpr Real two_over_ln10 = 2 / std::numbers::ln10;
  const Real a = roughness_mm / (3.71 * diameter_mm);
  const Real b = 2.51 / reynolds;
  Real x = -two_over_ln10 * std::log(a + 5.74 * std::exp(-0.9 * std::log(reynolds)));
  for (int i = 0; i < 20; ++i) {
    const Real inner = a + b * x;
    const Real f = x + two_over_ln10 * std::log(inner);
    const Real slope = b / inner;
    const Real f1 = 1 + two_over_ln10 * slope;
    const Real f2 = -two_over_ln10 * slope * slope;
    const Real step = 2 * f * f1 / (2 * f1 * f1 - f * f2);
    x -= step;
    // A step below 1e-6 leaves an error of about its cube.
    if (std::abs(step) <= 1e-6 * x) break;
  }
  return 1 / (x * x);
}

Real turbulent_friction_factor(Friction_Law law, Real roughness_mm, Real reynolds, Real diameter_mm) {
  return law == Friction_Law::colebrook_white ? colebrook_white_factor(roughness_mm, reynolds, diameter_mm)
                                              : friction_factor(roughness_mm, reynolds, diameter_mm);
}

// v² is formed first, as the formula has it.
Real pipe_friction_loss(Real lambda, Real length, Real density, Real velocity, Real diameter) {
  return lambda * length * density * (velocity * velocity) * 0.01 / (2 * diameter);
}
