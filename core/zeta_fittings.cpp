// SPDX-License-Identifier: MIT
// Expansion joints (group 6), shut-off and control valves (group 7) and
// check valves (group 8).
#include "core/zeta_lookup.h"
#include "core/zeta_operations.h"

namespace {

// Over L/D; from 5 on 0.21.
constexpr Real u_bend_length_ratio[] = {0, 2, 5};
constexpr Real u_bend_zeta[] = {0.33, 0.21, 0.21};
// ζ is flat from L/D = 2 on, so the constant rule continues the last value without a jump.
constexpr Zeta_Table U_Bend_Zeta = make_zeta_table(u_bend_length_ratio, u_bend_zeta, Upper_Rule::constant_above, 0.21);

// Over the opening H/D; 1 is fully open.
constexpr Real gate_opening[] = {0.125, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
constexpr Real gate_zeta[] = {97.8, 35, 10, 4.6, 2.06, 0.98, 0.44, 0.17, 0.06, 0};
constexpr Zeta_Table Gate_Valve_Zeta = make_zeta_table(gate_opening, gate_zeta);

constexpr Real cock_angle[] = {0, 10, 20, 30, 40, 50};
// The last segment climbs steeply, from 20.7 at 40° to 95.3 at 50°, about 7.5 per degree, so small
// changes of angle matter there.
constexpr Real cock_zeta[] = {0, 0.31, 1.84, 6.15, 20.7, 95.3};
constexpr Zeta_Table Plug_Cock_Zeta = make_zeta_table(cock_angle, cock_zeta);

constexpr Real butterfly_angle[] = {0, 10, 20, 30, 40, 50, 60, 70};
constexpr Real butterfly_zeta[] = {0, 0.52, 1.54, 3.91, 10.8, 32.6, 118, 251};
constexpr Zeta_Table Butterfly_Valve_Zeta = make_zeta_table(butterfly_angle, butterfly_zeta);

// Over D in mm: 2.2 below 25, and 1.0 from 200 on, not the 1.2 of the last
// breakpoint.
constexpr Real swing_check_diameter[] = {25, 50, 100, 150, 200};
constexpr Real swing_check_zeta[] = {2.2, 2.0, 1.5, 1.3, 1.2};
// With a rule at both ends every finite D gets a value. The constant takes over at 200 itself,
// which leaves a step: 199 gives 1.202, 200 gives 1.0.
constexpr Zeta_Table Swing_Check_Valve_Zeta = make_zeta_table(swing_check_diameter, swing_check_zeta,
                                                              Upper_Rule::constant_above, 1.0,
                                                              Lower_Rule::constant_below, 2.2);

constexpr Real Zeta_Per_Corrugation = 0.2;

}  // namespace

// A product needs no range, so this returns a plain Real and leaves any limit on n to the caller.
Real zeta_corrugated_compensator(Real n) { return Zeta_Per_Corrugation * n; }

std::optional<Real> zeta_u_bend(Real d, Real l) { return zeta_lookup(U_Bend_Zeta, l / d); }

std::optional<Real> zeta_gate_valve(Real d, Real h) { return zeta_lookup(Gate_Valve_Zeta, h / d); }

std::optional<Real> zeta_plug_cock(Real w) { return zeta_lookup(Plug_Cock_Zeta, w); }

std::optional<Real> zeta_butterfly_valve(Real w) { return zeta_lookup(Butterfly_Valve_Zeta, w); }

std::optional<Real> zeta_swing_check_valve(Real d) { return zeta_lookup(Swing_Check_Valve_Zeta, d); }
