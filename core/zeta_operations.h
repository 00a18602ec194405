// SPDX-License-Identifier: MIT
// The loss coefficient of each element kind of groups 2 to 9, one operation
// per correlation. Lengths in mm, angles in degrees, flows in m^3/h.
//
// Operations that read a table give nothing for an input outside it; the
// plausibility checks keep the inputs of a run inside. Closed formulas
// always give a value.
#pragma once

#include <optional>

#include "core/numbers.h"
#include "core/zeta.h"

// Angle of the branch pieces 5.5 and 5.6: first option "45 Grad".
enum class Branch_Angle { degrees_45, degrees_90 };

// Outlet cone of the venturi nozzle 9.3: first option "15 Grad".
enum class Venturi_Angle { degrees_15, degrees_30 };

// Fixed zeta of the kinds without a formula; the choice picks between the two
// values where the kind has one. Nothing for a kind with a formula.
std::optional<Real> zeta_constant(Element_Selection selection, bool first_option);

// --- Inlets and cross-section changes ---------------------------------------

// Sharp inlet at angle w to the wall: 0.5 + 0.3·cos w + 0.2·cos² w.
// w = 60 gives 0.7. Refers to the velocity in the pipe.
Real zeta_inlet_angled(Real w);

// Borda-Carnot loss ((D2/D1)² - 1)², referred to the velocity in the larger
// pipe D2. 50 -> 100 mm gives 9.
Real zeta_sudden_expansion(Real d1, Real d2);

// Diffuser with half opening angle w: (1 - D1²/D2²)² · φ(2·w), referred to the
// velocity in D1. 50 -> 100 mm at w = 5 gives 0.09; 2·w from 40 on gives φ = 1.
std::optional<Real> zeta_gradual_expansion(Real d1, Real d2, Real w);

// Sudden contraction over D1/D2 from 1, referred to the velocity in D2.
// Ratio 2 gives 0.35; from 10 on 0.45.
std::optional<Real> zeta_sudden_contraction(Real d1, Real d2);

// --- Bends and knees ---------------------------------------------------------

// Circular bend: ζ of the 90° bend over R/d (1 to 10) times the angle factor
// (w up to 180). Smooth, R/d = 1, w = 90 gives 0.21.
std::optional<Real> zeta_circular_bend(Real d, Real r, Real w, Surface surface);

// Segment bend over w from 0 to 90; 75 gives 0.225.
std::optional<Real> zeta_segment_bend(Real w);

// Cast-iron bend over DN from 50 mm; from 400 on 2.2. DN 150 gives 1.65.
std::optional<Real> zeta_cast_iron_bend(Real dn);

// Rectangular bend B × H: the circular bend at the hydraulic diameter dh,
// times H/B when H ≤ B, else times √(H/B). R/dh from 1 to 10; a ratio within
// rounding of either end counts as that end.
std::optional<Real> zeta_rectangular_bend(Real b, Real h, Real r, Real w, Real dh, Surface surface);

// Circular knee over w from 0 to 90; smooth at 90 gives 1.13.
std::optional<Real> zeta_knee(Real w, Surface surface);

// Rectangular knee over w from 0 to 90; 75 gives 1.48.
std::optional<Real> zeta_rectangular_knee(Real w);

// --- Branches and breeches pipes ---------------------------------------------
// The branch pieces read their tables at q = Vb/V from 0 to 1; all four
// values refer to the velocity of the total flow V in the main pipe.

// Dividing piece, main pipe; 45° at q = 0.5 gives 0.015.
std::optional<Real> zeta_dividing_run(Real v, Real vb, Branch_Angle angle);
// Dividing piece, branching pipe; 45° at q = 0.5 gives 0.44.
std::optional<Real> zeta_dividing_branch(Real v, Real vb, Branch_Angle angle);
// Combining piece, main pipe; 45° at q = 1 gives -0.54.
std::optional<Real> zeta_combining_run(Real v, Real vb, Branch_Angle angle);
// Combining piece, branching pipe; 45° at q = 1 gives 0.37.
std::optional<Real> zeta_combining_branch(Real v, Real vb, Branch_Angle angle);

// Straight breeches pipe over w from 0 to 90; 20 gives 0.2.
std::optional<Real> zeta_breeches_straight(Real w);

// Curved breeches pipe over R/D from 0.5 to 2; 1.25 gives 0.325.
std::optional<Real> zeta_breeches_curved(Real d, Real r);

// --- Expansion joints, valves and check valves -------------------------------

// 0.2 per corrugation, n taken as entered; 12 gives 2.4.
Real zeta_corrugated_compensator(Real n);

// U-bend over L/D from 0; from 5 on 0.21. L/D = 1 gives 0.27.
std::optional<Real> zeta_u_bend(Real d, Real l);

// Gate valve over the opening H/D from 0.125 to 1; 0.45 gives 3.33.
std::optional<Real> zeta_gate_valve(Real d, Real h);

// Plug cock over the angle w from 0 to 50; 45 gives 58.
std::optional<Real> zeta_plug_cock(Real w);

// Butterfly valve over the angle w from 0 to 70; 65 gives 184.5.
std::optional<Real> zeta_butterfly_valve(Real w);

// Swing check valve over D: 2.2 below 25 mm, 1.0 from 200 mm on; 75 gives 1.75.
std::optional<Real> zeta_swing_check_valve(Real d);

// --- Throttling devices --------------------------------------------------------
// Each reads its table at the opening ratio m = (D2/D1)², D1 the pipe and
// D2 the bore; ζ refers to the velocity in D1.

// Orifice plate, m from 0.05 to 0.6; m = 0.25 gives 34.
std::optional<Real> zeta_orifice(Real d1, Real d2);
// Nozzle, m from 0.1 to 0.7; m = 0.6 gives 0.6.
std::optional<Real> zeta_nozzle(Real d1, Real d2);
// Venturi nozzle, m from 0.1 to 0.6; m = 0.25 gives 2.0 at 15°, 3.4 at 30°.
std::optional<Real> zeta_venturi_nozzle(Real d1, Real d2, Venturi_Angle angle);
