#include "core/friction.h"
Real laminar_factor_rectangular(Real re, Real, Real) { return 64 / re; }
Real laminar_factor_annulus(Real re, Real, Real) { return 64 / re; }
Real friction_factor(Real, Real, Real) { return 0.02; }
Real colebrook_residual(Real, Real, Real, Real) { return 0; }
Real smooth_pipe_residual(Real, Real) { return 0; }
Real pipe_friction_loss(Real lambda, Real l, Real rho, Real v, Real d) { return lambda * l * rho * v * v * 0.01 / (2 * d); }
