// SPDX-License-Identifier: MIT
// Standard throttling devices (group 9): orifice plate, nozzle, venturi nozzle.
#include "core/zeta_lookup.h"
#include "core/zeta_operations.h"

namespace {

constexpr Real orifice_opening[] = {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
// ζ drops by a factor of 400 over the row, so linear interpolation is coarse in the first
// segments: m = 0.075 gives 525.
constexpr Real orifice_zeta[] = {800, 250, 50, 18, 8, 4, 2};
constexpr Zeta_Table Orifice_Zeta = make_zeta_table(orifice_opening, orifice_zeta);

// The last segment runs from 0.5 to 0.7.
constexpr Real nozzle_opening[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.7};
constexpr Real nozzle_zeta[] = {80, 18, 5, 2, 1, 0.2};
constexpr Zeta_Table Nozzle_Zeta = make_zeta_table(nozzle_opening, nozzle_zeta);

constexpr Real venturi_opening[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
constexpr Real venturi_15[] = {13, 3, 1, 0.5, 0.27, 0.15};
constexpr Real venturi_30[] = {22, 5, 1.8, 0.8, 0.4, 0.2};
// Both cones share one breakpoint row, so the choice of angle never changes which m is accepted.
constexpr Zeta_Table Venturi_15_Zeta = make_zeta_table(venturi_opening, venturi_15);
constexpr Zeta_Table Venturi_30_Zeta = make_zeta_table(venturi_opening, venturi_30);

// m = (D2/D1)², formed as the check forms it.
Real opening_ratio(Real d1, Real d2) {
  // Squaring the quotient instead of dividing squares keeps the rounding equal to the check's,
  // which matters at the exact upper end. D1 = 100 and D2 = 80 give m = 0.64: the nozzle yields
  // 0.44, orifice and venturi nothing. D1 = 0 gives no finite ratio and so no ζ.
  const Real diameter_ratio = d2 / d1;
  return diameter_ratio * diameter_ratio;
}

}  // namespace

std::optional<Real> zeta_orifice(Real d1, Real d2) { return zeta_lookup(Orifice_Zeta, opening_ratio(d1, d2)); }

std::optional<Real> zeta_nozzle(Real d1, Real d2) { return zeta_lookup(Nozzle_Zeta, opening_ratio(d1, d2)); }

std::optional<Real> zeta_venturi_nozzle(Real d1, Real d2, Venturi_Angle angle) {
  return zeta_lookup(angle == Venturi_Angle::degrees_15 ? Venturi_15_Zeta : Venturi_30_Zeta, opening_ratio(d1, d2));
}
