// SPDX-License-Identifier: MIT
#include "core/zeta_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Calls the loss-coefficient operations with chosen dimensions, angles and flows and compares what
// they return with expected numbers. The tests pass lists of finished calls to two helpers:
// expect_cases wants a value close to the expected one, expect_outside wants an empty optional.
// Accepted arguments at a table end in one test often have a partner just beyond that end in
// another, and together they pin where the range stops. The throttle tests need a search for their
// end points, because their ratio is a square and the matching bore has no exact double.
constexpr auto Smooth = Surface::smooth;
constexpr auto Rough = Surface::rough;
constexpr auto At_45 = Branch_Angle::degrees_45;
constexpr auto At_90 = Branch_Angle::degrees_90;
constexpr auto At_15 = Venturi_Angle::degrees_15;
constexpr auto At_30 = Venturi_Angle::degrees_30;

// One call of an operation and the value it must give.
struct Case {
  // Filled while the list is being built, so the calls of a list have run before the first of them
  // is checked.
  std::optional<Real> actual;
  Real expected;
  const char* why;
};

// One call that must give no value.
struct Outside_Case {
  std::optional<Real> actual;
  const char* why;
};

// Checked to 1e-9: π is taken as 3.1415926536, which moves the inlet formula
// by about 1e-12; a wrong row, segment or constant is off by far more.
void expect_cases(std::initializer_list<Case> cases) {
  // An empty result ends the helper at once, which keeps the dereference below valid; a wrong
  // number is recorded and the loop goes on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(c.actual.has_value());
    // The tolerance is absolute up to 1 and relative above it: 0.05 may be off by 1e-9, 251 by
    // 2.51e-7. The absolute value keeps it positive for negative coefficients such as -1.2.
    EXPECT_NEAR(*c.actual, c.expected, 1e-9 * std::max(1.0, std::abs(c.expected)));
  }
}

void expect_outside(std::initializer_list<Outside_Case> cases) {
  for (const Outside_Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The message is built when the check fails, which is when a value is present, so it shows the
    // number that should not have been there.
    EXPECT_FALSE(c.actual.has_value()) << "gave " << c.actual.value_or(0);
  }
}

// The bore D2 in the pipe D1 whose opening ratio (D2/D1)² is the last one
// inside a table that ends at m: the largest not above an upper end, the
// smallest not below a lower end. The next double outward lies outside.
Real bore_at_table_end(Real d1, Real m, bool upper_end) {
  // The search judges the rounded ratio and not the exact one, since a bore whose exact ratio lies
  // inside may round to the outside.
  const auto ratio = [d1](Real bore) { return (bore / d1) * (bore / d1); };
  // nextafter moves one double towards its second argument. 2 · d1 lies above the bores sought
  // here, as m is below 1, so the step goes upwards.
  const auto up = [d1](Real bore) { return std::nextafter(bore, 2 * d1); };
  const auto down = [](Real bore) { return std::nextafter(bore, 0.0); };
  // A starting point that may sit on either side of the end, as both the root and the product
  // round. For d1 = 100 and m = 0.6 it is about 77.46. The first loop of a branch steps inwards
  // until the ratio is inside, the second steps outwards while the next bore is still inside.
  Real d2 = std::sqrt(m) * d1;
  if (upper_end) {
    while (ratio(d2) > m) d2 = down(d2);
    while (ratio(up(d2)) <= m) d2 = up(d2);
  } else {
    while (ratio(d2) < m) d2 = up(d2);
    while (ratio(down(d2)) >= m) d2 = down(d2);
  }
  return d2;
}

// ---------------------------------------------------------------- inlets, cross-sections

TEST(Zeta_Inlets, AngledInletFollowsTheCosineFormula) {
  // At 60 the cosine is 0.5, so the terms are 0.3 · 0.5 and 0.2 · 0.25. At 45 the squared cosine
  // is 0.5, which gives the last term 0.1.
  expect_cases({
      {zeta_inlet_angled(60), 0.7, "w = 60: 0.5 + 0.15 + 0.05"},
      {zeta_inlet_angled(0), 1.0, "w = 0: the full 0.5 + 0.3 + 0.2"},
      {zeta_inlet_angled(45), 0.5 + 0.3 * std::sqrt(0.5) + 0.1, "w = 45, the default"},
  });
  // The tolerances here are set by the distance from the limit and not by rounding. At 0.1 degrees
  // the formula falls about 1.1e-6 short of 1.0; at 89.9 the cosine is about 0.00175 and adds some
  // 5.2e-4 to 0.5.
  EXPECT_NEAR(zeta_inlet_angled(0.1), 1.0, 1e-5) << "w close to 0 gives nearly 1.0";
  EXPECT_NEAR(zeta_inlet_angled(89.9), 0.5, 1e-3) << "w close to 90 gives nearly 0.5";
}

// 0.5 + 0.3 · c + 0.2 · c² to the last bit, c² formed first: at these
// angles 0.2 · c · c from the left ends one bit off.
TEST(Zeta_Inlets, AngledInletFormsTheSquareOfTheCosineFirst) {
  for (const Real w : {19.0, 38.0}) {
    SCOPED_TRACE(testing::Message() << "w = " << w);
    // The result is compared for exact equality below, so the angle has to be converted with the
    // same constant and in an order that rounds alike.
    const Real c = std::cos(w * Pi / 180);
    const Real formula = 0.5 + 0.3 * c + 0.2 * (c * c);
    // Guards the test itself: at an angle where both orders round to the same double, the equality
    // below would pass for either and prove nothing.
    ASSERT_NE(formula, 0.5 + 0.3 * c + 0.2 * c * c) << "an angle at which the two orders differ";
    EXPECT_EQ(zeta_inlet_angled(w), formula);
  }
}

TEST(Zeta_Cross_Sections, ExpansionsAndContractions) {
  // The gradual expansion multiplies (1 - (D1/D2)²)² by φ, read at twice the given angle. For 50
  // to 100 the first factor is 0.75² = 0.5625, so w = 10 gives 0.5625 · 0.43 = 0.241875. The
  // contraction reads its table at D1/D2, and ratio 7 lies midway between 4 and 10.
  expect_cases({
      {zeta_sudden_expansion(50, 100), 9, "Borda-Carnot (4 - 1)²"},
      {zeta_sudden_expansion(100, 100), 0, "no change of section, no loss"},
      {zeta_gradual_expansion(50, 100, 5), 0.09, "2·w = 10: φ = 0.16, 0.5625 · 0.16"},
      {zeta_gradual_expansion(50, 100, 20), 0.5625, "2·w = 40: φ = 1.0 from there on"},
      {zeta_gradual_expansion(50, 100, 30), 0.5625, "2·w = 60: constant above, φ = 1.0"},
      {zeta_gradual_expansion(50, 100, 2.5), 0.5625 * 0.13, "2·w = 5: φ = 0.13 exactly"},
      {zeta_gradual_expansion(50, 100, 1.25), 0.5625 * 0.065, "2·w = 2.5: φ = 0.065"},
      {zeta_gradual_expansion(50, 100, 10), 0.5625 * 0.43, "2·w = 20: φ = 0.43, the default"},
      {zeta_gradual_expansion(50, 100, 89.9), 0.5625, "the largest angle the check lets by"},
      {zeta_sudden_contraction(100, 50), 0.35, "ratio 2"},
      {zeta_sudden_contraction(70, 10), 0.415, "ratio 7, between 4 and 10"},
      {zeta_sudden_contraction(100, 10), 0.45, "ratio 10: 0.45, not the breakpoint's 0.43"},
      {zeta_sudden_contraction(500, 10), 0.45, "ratio 50: constant above"},
      {zeta_sudden_contraction(120, 100), 0.1, "ratio 1.2, a breakpoint"},
  });
}

TEST(Zeta_Cross_Sections, OutsideTheTablesGivesNothing) {
  // With D2 = 0 the quotient D1/D2 would be infinite and so satisfy a rule that holds above the
  // last breakpoint; the case demands an empty result instead. The nextafter case shows that a
  // ratio below 1 gets no rounding allowance here.
  expect_outside({
      {zeta_gradual_expansion(50, 100, -0.5), "negative diffuser angle"},
      {zeta_sudden_contraction(50, 100), "an expansion read as contraction: ratio 0.5"},
      {zeta_sudden_contraction(100, std::nextafter(100.0, 200.0)), "ratio a hair below 1"},
      {zeta_sudden_contraction(100, 0), "zero D2: no ratio, not the constant above"},
  });
}

// ---------------------------------------------------------------- bends

TEST(Zeta_Bends, CircularBendIsTheNinetyDegreeValueTimesTheAngleFactor) {
  // The angle factor is 1 at 90 degrees, so those rows show the R/D table alone, while 45, 135 and
  // 180 also exercise the factor. At R/D = 2 the surface moves the result from 0.14 to 0.3.
  expect_cases({
      {zeta_circular_bend(50, 50, 90, Smooth), 0.21, "R/D = 1, w = 90"},
      {zeta_circular_bend(100, 300, 45, Smooth), 0.06875, "R/D = 3: 0.125 · f(45) = 0.55"},
      {zeta_circular_bend(10, 100, 180, Rough), 0.34, "R/D = 10, w = 180: 0.2 · 1.7"},
      {zeta_circular_bend(50, 100, 90, Smooth), 0.14, "R/D = 2, the default"},
      {zeta_circular_bend(50, 100, 90, Rough), 0.3, "R/D = 2 rough, the default"},
      {zeta_circular_bend(100, 500, 135, Rough), 0.205 * 1.375, "R/D = 5, w = 135 rough"},
  });
}

TEST(Zeta_Bends, SegmentCastIronAndKnees) {
  // 75 and 26.25 lie midway between their neighbouring breakpoints, so a lookup that picked the
  // nearest point instead of interpolating would miss them. An exact end still has a value: the
  // segment bend gives 0.25 at 90 and nothing at 90.01.
  expect_cases({
      {zeta_segment_bend(75), 0.225, "segment between 60 and 90"},
      {zeta_segment_bend(90), 0.25, "segment at the exact end"},
      {zeta_cast_iron_bend(150), 1.65, "DN 150"},
      {zeta_cast_iron_bend(50), 1.3, "DN 50, the first breakpoint"},
      {zeta_cast_iron_bend(400), 2.2, "DN 400, from here 2.2"},
      {zeta_cast_iron_bend(450), 2.2, "DN 450, constant above"},
      {zeta_cast_iron_bend(500), 2.2, "DN 500, the largest the check lets by"},
      {zeta_knee(90, Smooth), 1.13, "smooth knee at 90"},
      {zeta_knee(45, Rough), 0.32, "rough knee at 45"},
      {zeta_knee(45, Smooth), 0.24, "smooth knee at 45: the surface picks the row"},
      {zeta_knee(26.25, Rough), 0.14, "rough knee between 22.5 and 30"},
      {zeta_rectangular_knee(75), 1.48, "rectangular knee at 75"},
      {zeta_rectangular_knee(90), 1.6, "rectangular knee at the exact end"},
  });
}

TEST(Zeta_Bends, RectangularBendScalesTheCircularValueAtTheHydraulicDiameter) {
  // R = 200 over dh = 66.667 mm gives R/dh = 3 and a circular 0.125 at 90°.
  const Real wide_dh = 2.0 * 100 * 50 / 150;
  // Unwrapped without a check, so this call has to stay inside the table: R/dh = 200 / 66.667 = 3
  // and w = 90 both do.
  const Real circular = *zeta_circular_bend(wide_dh, 200, 90, Smooth);
  // The circular value is multiplied by H/B where that is below 1 and by its square root above;
  // both give 1 for a square. B = 50, H = 20 gives 0.1175 · 0.4 = 0.047. In the last row B and H
  // alone would mean dh = 100 and R/dh = 3, but the passed 300 gives R/dh = 1 and the value 0.21,
  // scaled by 0.4 for 30 degrees.
  expect_cases({
      {circular, 0.125, "the circular value at R/dh = 3"},
      {zeta_rectangular_bend(100, 50, 200, 90, wide_dh, Smooth), 0.0625, "H/B = 0.5: half"},
      {zeta_rectangular_bend(50, 100, 200, 90, wide_dh, Smooth), 0.125 * std::sqrt(2.0), "H/B = 2: √2 times"},
      {zeta_rectangular_bend(100, 100, 300, 90, 100, Smooth), 0.125, "square: unchanged"},
      {zeta_rectangular_bend(50, 20, 100, 90, 2.0 * 50 * 20 / 70, Smooth), 0.1175 * 0.4,
       "the defaults: R/dh = 3.5, H/B = 0.4"},
      {zeta_rectangular_bend(50, 20, 100, 90, 2.0 * 50 * 20 / 70, Rough), 0.2475 * 0.4, "the defaults, rough"},
      {zeta_rectangular_bend(100, 100, 300, 30, 300, Smooth), 0.21 * 0.4,
       "the ratio comes from the dh argument, not from B and H"},
  });
}

TEST(Zeta_Bends, RectangularBendRatioWithinRoundingOfAnEndIsThatEnd) {
  // 6 × 19 mm with R 91,2: the check's (B + H)·R / (2·B·H) is exactly 10,
  // R / dh with dh as the run forms it lies just above.
  const Real b = 6, h = 19, r = 91.2;
  // Mathematically dh is 228 / 25 = 9.12 and R/dh is 10. Dividing twice rounds differently from
  // the single quotient asserted below, and that difference is what the test needs.
  const Real dh = 2 * b * h / (b + h);
  // This and the next assertion confirm that the chosen numbers still straddle the end; without
  // that, the cases below would be ordinary in-range lookups.
  ASSERT_EQ((b + h) * r / (2 * b * h), 10.0) << "the check lets it by";
  ASSERT_GT(r / dh, 10.0) << "the lookup ratio lies above the table";
  expect_cases({
      {zeta_rectangular_bend(b, h, r, 90, dh, Smooth), 0.11 * std::sqrt(h / b), "R/dh = 10 formed both ways"},
      {zeta_rectangular_bend(b, h, r, 90, dh, Rough), 0.2 * std::sqrt(h / b), "the same, rough"},
      {zeta_rectangular_bend(100, 100, 100, 90, std::nextafter(100.0, 200.0), Smooth), 0.21,
       "R/dh one ulp below 1 is 1"},
  });
  // Bounds the allowance from outside: ratios of 10.001 and 0.999 exceed rounding error by far and
  // must stay without a value.
  expect_outside({
      {zeta_rectangular_bend(100, 100, 1000.1, 90, 100, Smooth), "R/dh = 10.001"},
      {zeta_rectangular_bend(100, 100, 99.9, 90, 100, Smooth), "R/dh = 0.999"},
  });
}

TEST(Zeta_Bends, OutsideTheTablesGivesNothing) {
  // Most arguments here sit a small step past an end that another test accepts, such as 180.01
  // against 180 or 49.9 against 50. If a range is widened, both sides need to move together.
  expect_outside({
      {zeta_circular_bend(100, 99, 90, Smooth), "R/D = 0.99"},
      {zeta_circular_bend(100, 1001, 90, Rough), "R/D = 10.01"},
      {zeta_circular_bend(100, 1000.0000001, 90, Smooth),
       "R/D a hair above 10: its check forms R/D as the lookup does, so no allowance"},
      {zeta_circular_bend(100, 200, 180.01, Smooth), "w above 180"},
      {zeta_circular_bend(100, 200, -1, Smooth), "negative w"},
      {zeta_segment_bend(90.01), "segment above 90"},
      {zeta_segment_bend(-0.01), "negative segment angle"},
      {zeta_cast_iron_bend(49.9), "DN below 50"},
      {zeta_rectangular_bend(100, 100, 300, 180.5, 100, Smooth), "rectangular w above 180"},
      {zeta_knee(90.01, Smooth), "smooth knee above 90"},
      {zeta_knee(90.01, Rough), "rough knee above 90"},
      {zeta_knee(-1, Rough), "negative knee angle"},
      {zeta_rectangular_knee(90.01), "rectangular knee above 90"},
  });
}

// ---------------------------------------------------------------- branches

TEST(Zeta_Branches, BranchPiecesReadTheRowOfTheChosenAngle) {
  // The row is read at q = Vb / V, total flow first in the argument list: 4 of 20 gives q = 0.2.
  // Negative coefficients are valid results, so neither a clamp at zero nor a negative marker for
  // failure would fit these operations.
  expect_cases({
      {zeta_dividing_run(1, 0.5, At_45), 0.015, "dividing 45°, q = 0.5, main pipe"},
      {zeta_dividing_branch(1, 0.5, At_45), 0.44, "dividing 45°, q = 0.5, branching pipe"},
      {zeta_dividing_run(1, 0.5, At_90), 0.01, "dividing 90°, q = 0.5, main pipe"},
      {zeta_dividing_branch(1, 0.5, At_90), 0.92, "dividing 90°, q = 0.5, branching pipe"},
      {zeta_combining_run(1, 1, At_45), -0.54, "combining 45°, q = 1: negative main pipe"},
      {zeta_combining_branch(1, 1, At_45), 0.37, "combining 45°, q = 1, branching pipe"},
      {zeta_combining_run(1, 0, At_45), 0.04, "combining 45°, no branch flow, main pipe"},
      {zeta_combining_branch(1, 0, At_45), -0.92, "combining 45°, no branch flow, branching"},
      {zeta_combining_branch(1, 0, At_90), -1.2, "combining 90°, no branch flow, branching"},
      {zeta_combining_run(1, 1, At_90), 0.6, "combining 90°, q = 1, main pipe"},
      {zeta_dividing_run(20, 4, At_90), -0.08, "q = 0.2 from V = 20 and Vb = 4"},
      {zeta_dividing_branch(10, 10, At_90), 1.28, "dividing 90°, all flow into the branch"},
      {zeta_combining_run(1, 0.5, At_90), 0.355, "combining 90°, q = 0.5, the default"},
      {zeta_combining_branch(1, 0.5, At_45), 0.11, "combining 45°, q = 0.5, the default"},
  });
}

TEST(Zeta_Branches, BreechesPipes) {
  // The curved form takes D first and then R: 100 and 125 give R/D = 1.25. Swapped they would give
  // 0.8, still inside the table, so the mistake would show in the value alone.
  expect_cases({
      {zeta_breeches_straight(20), 0.2, "straight w = 20"},
      {zeta_breeches_straight(90), 1.4, "straight at the exact end"},
      {zeta_breeches_curved(100, 125), 0.325, "curved R/D = 1.25"},
      {zeta_breeches_curved(100, 200), 0.2, "curved R/D = 2, the exact end"},
      {zeta_breeches_curved(100, 50), 1.1, "curved R/D = 0.5, the first breakpoint"},
  });
}

TEST(Zeta_Branches, OutsideTheTablesGivesNothing) {
  // 0/0 is NaN, for which both q < 0 and q > 1 are false, so a range test written that way would
  // let it through. A branch flow without total flow gives infinity instead.
  expect_outside({
      {zeta_dividing_run(1, 1.01, At_45), "dividing run, q above 1"},
      {zeta_dividing_branch(1, -0.1, At_90), "dividing branch, negative branch flow"},
      {zeta_combining_run(1, -0.1, At_45), "combining run, negative branch flow"},
      {zeta_combining_branch(1, 1.01, At_90), "combining branch, q above 1"},
      {zeta_dividing_run(0, 0, At_45), "no total flow: 0/0 is no share"},
      {zeta_combining_branch(0, 1, At_45), "no total flow with branch flow"},
      {zeta_breeches_straight(90.01), "straight above 90"},
      {zeta_breeches_straight(-1), "straight, negative angle"},
      {zeta_breeches_curved(100, 49), "curved R/D = 0.49"},
      {zeta_breeches_curved(100, 201), "curved R/D = 2.01"},
  });
}

// ---------------------------------------------------------------- fittings

TEST(Zeta_Fittings, ExpansionJointsAndValves) {
  // The compensator grows by 0.2 per corrugation, hence 2.5 gives 0.5 and 12 gives 2.4. The gate
  // valve takes D and then H; 12.5 / 100 is exactly 0.125 in binary, so its first breakpoint is
  // hit without rounding.
  expect_cases({
      {zeta_corrugated_compensator(12), 2.4, "12 corrugations"},
      {zeta_corrugated_compensator(2.5), 0.5, "n is taken as entered, not rounded"},
      {zeta_u_bend(100, 100), 0.27, "U-bend L/D = 1"},
      {zeta_u_bend(100, 0), 0.33, "U-bend without length"},
      {zeta_u_bend(100, 500), 0.21, "U-bend L/D = 5"},
      {zeta_u_bend(100, 1000), 0.21, "U-bend L/D = 10, the largest the check lets by"},
      {zeta_gate_valve(100, 12.5), 97.8, "gate H/D = 0.125, the first breakpoint"},
      {zeta_gate_valve(100, 45), 3.33, "gate H/D = 0.45"},
      {zeta_gate_valve(100, 100), 0, "gate fully open"},
      {zeta_gate_valve(100, 50), 2.06, "gate H/D = 0.5, the default"},
      {zeta_plug_cock(45), 58.0, "cock at 45"},
      {zeta_plug_cock(50), 95.3, "cock at the exact end"},
      {zeta_plug_cock(0), 0, "cock open"},
      {zeta_butterfly_valve(65), 184.5, "butterfly at 65"},
      {zeta_butterfly_valve(70), 251, "butterfly at the exact end"},
      {zeta_butterfly_valve(30), 3.91, "butterfly at 30, the default"},
  });
}

TEST(Zeta_Fittings, SwingCheckValveHasConstantsOnBothSides) {
  // Both ends are covered, so small and large diameters still give a value. Close to 200 the
  // segment runs towards 1.2, which is why 199 gives 1.202, and the constant then drops the result
  // to 1.0 at 200 itself.
  expect_cases({
      {zeta_swing_check_valve(10), 2.2, "D = 10: below the table, 2.2"},
      {zeta_swing_check_valve(24.99), 2.2, "just below 25"},
      {zeta_swing_check_valve(25), 2.2, "the first breakpoint"},
      {zeta_swing_check_valve(75), 1.75, "D = 75"},
      {zeta_swing_check_valve(199), 1.202, "D = 199, still interpolated"},
      {zeta_swing_check_valve(200), 1.0, "D = 200: 1.0, not the breakpoint's 1.2"},
      {zeta_swing_check_valve(1000), 1.0, "D = 1000: constant above"},
  });
}

TEST(Zeta_Fittings, OutsideTheTablesGivesNothing) {
  // Lengths and angles below zero must give nothing even where the table starts at 0 and has a
  // value there, as the U-bend and the cock do.
  expect_outside({
      {zeta_u_bend(100, -1), "negative U-bend length"},
      {zeta_gate_valve(100, 12.4), "gate H/D below 0.125"},
      {zeta_gate_valve(100, 100.1), "gate H above D"},
      {zeta_plug_cock(-1), "negative cock angle"},
      {zeta_plug_cock(50.01), "cock above 50"},
      {zeta_butterfly_valve(-1), "negative butterfly angle"},
      {zeta_butterfly_valve(70.01), "butterfly above 70"},
  });
}

// ---------------------------------------------------------------- throttles

TEST(Zeta_Throttles, TablesOverTheOpeningRatio) {
  // The tables are read at m = (D2/D1)², so a bore of 50 in 100 means 0.25 and not 0.5. The bore
  // made from a square root may miss m = 0.6 by a rounding step, which is harmless in the middle
  // of a segment.
  expect_cases({
      {zeta_orifice(100, 50), 34, "orifice m = 0.25"},
      {zeta_nozzle(100, 100 * std::sqrt(0.6)), 0.6, "nozzle m = 0.6, middle of the last segment"},
      {zeta_nozzle(100, 50), 11.5, "nozzle m = 0.25"},
      {zeta_venturi_nozzle(100, 50, At_15), 2.0, "venturi m = 0.25 at 15°"},
      {zeta_venturi_nozzle(100, 50, At_30), 3.4, "venturi m = 0.25 at 30°"},
  });
  // The table ends lie at irrational D2/D1, so no pair of diameters meets
  // them exactly; the nearest bore inside the table comes within rounding.
  const Real near = 1e-9;
  // An empty result turns into -1, which is more than 1 away from the positive values expected
  // here. A miss therefore fails its own line and the remaining ends are still checked.
  EXPECT_NEAR(zeta_orifice(100, bore_at_table_end(100, 0.6, true)).value_or(-1), 2, near);
  EXPECT_NEAR(zeta_orifice(100, bore_at_table_end(100, 0.05, false)).value_or(-1), 800, near);
  EXPECT_NEAR(zeta_nozzle(100, bore_at_table_end(100, 0.7, true)).value_or(-1), 0.2, near);
  EXPECT_NEAR(zeta_nozzle(100, bore_at_table_end(100, 0.1, false)).value_or(-1), 80, near);
  EXPECT_NEAR(zeta_venturi_nozzle(100, bore_at_table_end(100, 0.6, true), At_15).value_or(-1), 0.15, near);
  EXPECT_NEAR(zeta_venturi_nozzle(100, bore_at_table_end(100, 0.6, true), At_30).value_or(-1), 0.2, near);
  EXPECT_NEAR(zeta_venturi_nozzle(100, bore_at_table_end(100, 0.1, false), At_30).value_or(-1), 22, near);
}

TEST(Zeta_Throttles, OutsideTheTablesGivesNothing) {
  const Real d1 = 100;
  // The first two cases take the last bore inside the table and move it one double outwards, which
  // leaves no room for an allowance at the orifice's ends. The others use whole bores that are
  // clearly outside, such as 84² / 100² = 0.7056 against an end at 0.7.
  expect_outside({
      {zeta_orifice(d1, std::nextafter(bore_at_table_end(d1, 0.6, true), 2 * d1)), "orifice m > 0.6"},
      {zeta_orifice(d1, std::nextafter(bore_at_table_end(d1, 0.05, false), 0.0)), "orifice m < 0.05"},
      {zeta_nozzle(d1, 84), "nozzle m = 0.7056"},
      {zeta_nozzle(d1, 31), "nozzle m = 0.0961"},
      {zeta_venturi_nozzle(d1, 78, At_15), "venturi 15° m = 0.6084"},
      {zeta_venturi_nozzle(d1, 78, At_30), "venturi 30° m = 0.6084"},
      {zeta_venturi_nozzle(d1, 31, At_15), "venturi 15° m = 0.0961"},
      {zeta_venturi_nozzle(d1, 31, At_30), "venturi 30° m = 0.0961"},
  });
}

}  // namespace
