// SPDX-License-Identifier: MIT
// Branches, tees and breeches pipes (group 5).
#include "core/zeta_lookup.h"
#include "core/zeta_operations.h"

namespace {

// The branch pieces over the share q = Vb/V of the branching pipe. The
// negative values belong to the tables.
constexpr Real branch_share[] = {0, 0.2, 0.4, 0.6, 0.8, 1.0};

// A negative result is a valid ζ, here a pressure gain in the main pipe: q = 0.1 gives -0.01.
// Failure shows only as an empty optional, so never test the sign for it.
constexpr Real dividing_run_45[] = {0.04, -0.06, -0.04, 0.07, 0.2, 0.33};
constexpr Real dividing_run_90[] = {0.04, -0.08, -0.05, 0.07, 0.21, 0.35};
constexpr Real dividing_branch_45[] = {0.9, 0.68, 0.5, 0.38, 0.35, 0.48};
constexpr Real dividing_branch_90[] = {0.95, 0.88, 0.89, 0.95, 1.1, 1.28};
// The 45° row changes sign between 0.6 and 0.8, q = 0.7 giving -0.04, whereas the 90° row stays
// positive throughout.
constexpr Real combining_run_45[] = {0.04, 0.17, 0.19, 0.09, -0.17, -0.54};
constexpr Real combining_run_90[] = {0.04, 0.17, 0.3, 0.41, 0.51, 0.6};
constexpr Real combining_branch_45[] = {-0.92, -0.38, 0, 0.22, 0.37, 0.37};
constexpr Real combining_branch_90[] = {-1.2, -0.4, 0.08, 0.47, 0.72, 0.91};

// One row per angle of the choice.
struct Angle_Rows {
  // The tables hold spans, not copies, so the rows they are built from must outlive them. The
  // constants above do, having static storage.
  Zeta_Table at_45;
  Zeta_Table at_90;
  const Zeta_Table& row(Branch_Angle angle) const { return angle == Branch_Angle::degrees_45 ? at_45 : at_90; }
};

// The initialisers go by position, 45° first. Swapped rows would still compile and give wrong
// values without any error.
constexpr Angle_Rows Dividing_Run{make_zeta_table(branch_share, dividing_run_45),
                                  make_zeta_table(branch_share, dividing_run_90)};
constexpr Angle_Rows Dividing_Branch{make_zeta_table(branch_share, dividing_branch_45),
                                     make_zeta_table(branch_share, dividing_branch_90)};
constexpr Angle_Rows Combining_Run{make_zeta_table(branch_share, combining_run_45),
                                   make_zeta_table(branch_share, combining_run_90)};
constexpr Angle_Rows Combining_Branch{make_zeta_table(branch_share, combining_branch_45),
                                      make_zeta_table(branch_share, combining_branch_90)};

constexpr Real breeches_angle[] = {0, 10, 30, 45, 60, 90};
constexpr Real breeches_straight_zeta[] = {0, 0.1, 0.3, 0.7, 1.0, 1.4};
constexpr Zeta_Table Breeches_Straight_Zeta = make_zeta_table(breeches_angle, breeches_straight_zeta);

// Breakpoints are unevenly spaced and ζ falls as the radius grows: R = D gives 0.4, R = 2·D gives
// 0.2. A tighter curve than R = D/2 has no value.
constexpr Real breeches_radius_ratio[] = {0.5, 0.75, 1.0, 1.5, 2.0};
constexpr Real breeches_curved_zeta[] = {1.1, 0.6, 0.4, 0.25, 0.2};
constexpr Zeta_Table Breeches_Curved_Zeta = make_zeta_table(breeches_radius_ratio, breeches_curved_zeta);

// Flows may be in any unit as long as both share it. A zero total flow makes the quotient infinite
// or NaN, which zeta_lookup refuses, and a branch flow above the total gives q > 1, outside the
// table. With vb equal to v, q is exactly 1 and the last value applies.
std::optional<Real> at_share(const Angle_Rows& rows, Real v, Real vb, Branch_Angle angle) {
  return zeta_lookup(rows.row(angle), vb / v);
}

}  // namespace

std::optional<Real> zeta_dividing_run(Real v, Real vb, Branch_Angle angle) {
  return at_share(Dividing_Run, v, vb, angle);
}

std::optional<Real> zeta_dividing_branch(Real v, Real vb, Branch_Angle angle) {
  return at_share(Dividing_Branch, v, vb, angle);
}

std::optional<Real> zeta_combining_run(Real v, Real vb, Branch_Angle angle) {
  return at_share(Combining_Run, v, vb, angle);
}

std::optional<Real> zeta_combining_branch(Real v, Real vb, Branch_Angle angle) {
  return at_share(Combining_Branch, v, vb, angle);
}

std::optional<Real> zeta_breeches_straight(Real w) { return zeta_lookup(Breeches_Straight_Zeta, w); }

std::optional<Real> zeta_breeches_curved(Real d, Real r) { return zeta_lookup(Breeches_Curved_Zeta, r / d); }
