// SPDX-License-Identifier: MIT
// Template part of friction.h: the Newton iteration of the friction laws.
#pragma once

#include <cmath>

template <class Residual>
Friction_Solution solve_friction_equation(Residual&& residual) {
  constexpr Real step = 1e-8;
  constexpr Real tolerance = 1e-8;
  constexpr int max_steps = 100;
  Real lambda = 0.02;
  int n = 0;
  for (;;) {
    const Real f0 = residual(lambda);
    const Real previous = lambda;
    const Real f1 = residual(lambda + step);
    Real next = lambda - f0 * step / (f1 - f0);
    // A step to zero or below would leave the domain of the square root:
    // halve instead, which keeps the iterate on the positive root's side.
    if (!std::isfinite(next) || next <= 0) next = lambda / 2;
    lambda = next;
    ++n;
    if (std::abs(previous - lambda) < tolerance || n >= max_steps) return {lambda, n};
  }
}
