// SPDX-License-Identifier: MIT
// Pipe friction of the straight pipes.
#pragma once

#include "core/numbers.h"

// Laminar below, turbulent from here on.
inline constexpr Real Reynolds_Limit = 2320;

// Limits of the three smooth-wall laws: Blasius up to and with the first,
// the second law up to and with the second, Prandtl-Kármán above.
inline constexpr Real Blasius_Limit = 100000;
inline constexpr Real Second_Smooth_Limit = 1000000;

// φ(smaller/larger of B, H) · 64 / Re.
Real laminar_factor_rectangular(Real reynolds, Real width, Real height);
// φ(D/Di) · 64 / Re.
Real laminar_factor_annulus(Real reynolds, Real outer_diameter, Real inner_diameter);

// Thickness δ of the laminar sublayer, in the unit of d; a wall with k > δ/4
// counts as rough.
Real laminar_sublayer_thickness(Real reynolds, Real diameter);

// Turbulent friction factor; roughness k and diameter d in the same unit.
Real friction_factor(Real roughness, Real reynolds, Real diameter);

// The law of the turbulent straight pipes: the program's own (the default)
// or the exact Colebrook-White equation.
enum class Friction_Law { program, colebrook_white };

// The exact Colebrook-White equation 1/√λ = −2·log10(k/(3.71·d) + 2.51/(Re·√λ)),
// solved to a relative 1e-12; turbulent flow only (Re ≥ 2320); k and d in
// the same unit (mm in a run).
Real colebrook_white_factor(Real roughness_mm, Real reynolds, Real diameter_mm);

// The turbulent friction factor by the law; k and d in the same unit.
Real turbulent_friction_factor(Friction_Law law, Real roughness_mm, Real reynolds, Real diameter_mm);

Real colebrook_residual(Real lambda, Real roughness, Real reynolds, Real diameter);
Real smooth_pipe_residual(Real lambda, Real reynolds);

struct Friction_Solution {
  Real lambda = 0;
  int steps = 0;
};

// Newton's method with a forward difference quotient, started at 0.02.
template <class Residual>
Friction_Solution solve_friction_equation(Residual&& residual);

// Δp in bar: λ · L · ρ · v² · 0.01 / (2 · d), L in m, d in mm.
Real pipe_friction_loss(Real lambda, Real length, Real density, Real velocity, Real diameter);

#include "core/friction_solver.h"
