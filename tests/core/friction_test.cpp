// SPDX-License-Identifier: MIT
#include "core/friction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The circular pipe most cases use: D = 100 mm, L = 1 m, water at
// ρ = 999.8 kg/m³, η = 1000 · 10^-6 kg/(m s).
struct Water_Pipe {
  static constexpr Real diameter = 100;
  static constexpr Real length = 1;
  static constexpr Real density = 999.8;
  // Held as a multiple of 10^-6 kg/(m s), so 1000 stands for 0.001; reynolds() has to undo that
  // scale.
  static constexpr Real viscosity = 1000;

  // Takes m³/h and returns m/s. Dividing by 3600 s/h and by D² in mm² leaves 10^6 / 3600 = 10000 /
  // 36, the two constants here. For 1 m³/h: 40000 / (π · 10000 · 36) = 0.035368.
  static Real velocity(Real volume_flow) { return volume_flow * 4 * 10000 / (Pi * diameter * diameter * 36); }
  // The factor 1000 joins two scales: 10^-3 for the diameter in mm and 10^6 for the viscosity. For
  // 1 m³/h this gives 0.035368 · 999.8 · 100 = 3536.07, and it grows in proportion to the flow.
  static Real reynolds(Real volume_flow) { return velocity(volume_flow) * density * diameter * 1000 / viscosity; }
};

// Binds k, Re and d so that the solver sees a function of λ alone. Going to the solver directly
// gives the tests the step count, and bypasses the choice of formula that friction_factor makes.
Friction_Solution solve_colebrook(Real k, Real re, Real d) {
  return solve_friction_equation([=](Real lambda) { return colebrook_residual(lambda, k, re, d); });
}

Friction_Solution solve_smooth(Real re) {
  return solve_friction_equation([=](Real lambda) { return smooth_pipe_residual(lambda, re); });
}

// ---------------------------------------------------------------- worked pipe

TEST(Friction_WaterPipe, OneCubicMetrePerHourIsJustTurbulent) {
  const Real v = Water_Pipe::velocity(1);
  const Real re = Water_Pipe::reynolds(1);
  EXPECT_NEAR(v, 0.035368, 5e-7);
  EXPECT_NEAR(re, 3536.07, 0.005);
  EXPECT_GE(re, Reynolds_Limit);

  const Real lambda = friction_factor(0, re, Water_Pipe::diameter);
  // With k = 0 and Re below 1e5 this is the Blasius value: 0.3164 / 3536.07^0.25 = 0.3164 / 7.711
  // = 0.04103.
  EXPECT_NEAR(lambda, 0.041030, 5e-7);
  const Real loss = pipe_friction_loss(lambda, Water_Pipe::length, Water_Pipe::density, v, Water_Pipe::diameter);
  EXPECT_NEAR(loss, 2.5657e-6, 5e-11);
}

TEST(Friction_WaterPipe, SmallRoughnessIteratesColebrook) {
  const Real re = Water_Pipe::reynolds(1);
  const Real sublayer = laminar_sublayer_thickness(re, Water_Pipe::diameter);
  EXPECT_NEAR(sublayer, 4.9257, 5e-5);
  // A quarter of 4.9257 mm is 1.23 mm, so k = 0.1 mm keeps friction_factor on the Colebrook branch
  // that the last expectation compares with.
  ASSERT_LE(0.1, sublayer / 4) << "k = 0.1 mm lies in the transition range";

  const Friction_Solution solution = solve_colebrook(0.1, re, Water_Pipe::diameter);
  EXPECT_NEAR(solution.lambda, 0.042350, 5e-7);
  // Pins the path of the iteration as well as its result: another start value, difference step or
  // stop tolerance could reach the same λ in a different number of steps.
  EXPECT_EQ(solution.steps, 6);
  EXPECT_EQ(friction_factor(0.1, re, Water_Pipe::diameter), solution.lambda);
}

TEST(Friction_WaterPipe, HalfACubicMetrePerHourIsLaminar) {
  // Half the flow halves the Reynolds number, 3536.07 / 2 = 1768.03, which falls below the limit
  // and gives 64 / 1768.03 = 0.036198.
  const Real re = Water_Pipe::reynolds(0.5);
  EXPECT_NEAR(re, 1768.03, 0.005);
  EXPECT_LT(re, Reynolds_Limit);
  EXPECT_NEAR(64 / re, 0.036198, 5e-7);
}

// k and d share one unit. The expected values are rounded to six decimals, hence the tolerance of
// 5e-7, half a unit in the last place.
struct Factor_Case {
  Real k;
  Real re;
  Real d;
  Real expected;
  const char* why;
};

// In the rough range the larger of λa and λb counts, with λa = 0.0055 + 0.15 · ∛(k/d): for k/d =
// 0.0005 that is 0.0055 + 0.15 · 0.07937 = 0.017406. The rows at 1e5 and 1e6 belong to the formula
// below the limit. At 1e6 the result jumps from 0.011564 to 0.011647, far more than the tolerance,
// so a comparison that puts the limit on the wrong side shows up.
TEST(Friction_Factor, WorkedValues) {
  const Real re_100 = Water_Pipe::reynolds(100);
  const Factor_Case cases[] = {
      {0, re_100, 100, 0.013900, "V = 100 m³/h smooth: second smooth formula"},
      {0.01, re_100, 100, 0.015077, "k = 0.01 mm below δ/4: Colebrook"},
      {0.05, re_100, 100, 0.017406, "k = 0.05 mm rough: λa = 0.017406 above λb = 0.016684"},
      {10, re_100, 100, 0.101424, "k/d = 0.1 rough: λb = 0.101424 above λa = 0.075124"},
      {0, 2320, 100, 0.045589, "Re = 2320 exactly is turbulent: Blasius"},
      {0, 100000, 100, 0.017792, "Re = 1e5 exactly still uses Blasius"},
      {0, 1000000, 100, 0.011564, "Re = 1e6 exactly still uses the second formula"},
      {0, 1000001, 100, 0.011647, "just above 1e6 the smooth-pipe iteration"},
      {0, 2000000, 100, 0.010374, "smooth-pipe iteration at 2e6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(friction_factor(c.k, c.re, c.d), c.expected, 5e-7);
  }
}

TEST(Friction_Factor, SublayerQuarterSeparatesTransitionFromRough) {
  const Real re = Water_Pipe::reynolds(100);
  const Real quarter = laminar_sublayer_thickness(re, 100) / 4;
  EXPECT_NEAR(quarter, 0.021898, 5e-7);

  // k = δ/4 is still transition, anything above is rough.
  EXPECT_EQ(friction_factor(quarter, re, 100), solve_colebrook(quarter, re, 100).lambda);
  // The next double above the limit is the smallest k that has to leave the Colebrook branch, so
  // the two checks pin the comparison to a single bit.
  const Real above = std::nextafter(quarter, 1.0);
  const Real relative = above / 100;
  // At k/d near 0.00022 λa is the rough value that counts, about 0.0055 + 0.15 · 0.0603 = 0.0145.
  const Real lambda_a = 0.0055 + 0.15 * std::cbrt(relative);
  EXPECT_NEAR(friction_factor(above, re, 100), lambda_a, 1e-12);
}

TEST(Friction_Factor, SameUnitForRoughnessAndDiameter) {
  // Only k/d and Re count: mm or m give the same λ.
  const Real re = Water_Pipe::reynolds(100);
  // One roughness for each branch at this Re: the smooth formula, Colebrook below δ/4 = 0.0219 mm,
  // and the rough range above it.
  for (const Real k : {0.0, 0.01, 0.05}) {
    SCOPED_TRACE(k);
    // A tolerance instead of equality, because k / 1000 and 0.1 are rounded on their own and k/d
    // can differ in the last bits.
    EXPECT_NEAR(friction_factor(k, re, 100), friction_factor(k / 1000, re, 0.1), 1e-12);
  }
}

// ---------------------------------------------------------------- the iteration

TEST(Friction_Solver, SmoothPipeAtHighReynoldsFindsThePositiveRoot) {
  // From about Re = 5.9e6 on, the first Newton step from 0.02 lands below zero.
  const Real plain_first_step = [] {
    // One Newton step with the slope taken as (f1 - f0) / 1e-8. It proves that Re = 1e7 really
    // leads the unguarded method to a λ of zero or less.
    const Real f0 = smooth_pipe_residual(0.02, 1e7);
    const Real f1 = smooth_pipe_residual(0.02 + 1e-8, 1e7);
    return 0.02 - f0 * 1e-8 / (f1 - f0);
  }();
  ASSERT_LE(plain_first_step, 0) << "this case must exercise the overshoot";

  for (const Real re : {5.9e6, 6e6, 1e7, 1e8, 1e9, 1e10, 1e12}) {
    SCOPED_TRACE(testing::Message() << "Re = " << re);
    const Friction_Solution solution = solve_smooth(re);
    EXPECT_GT(solution.lambda, 0);
    // Reaching 100 steps would mean that the step limit ended the iteration and not convergence;
    // the solver reports that in no other way.
    EXPECT_LT(solution.steps, 100);
    // Putting λ back into the residual checks the root itself, so no table of expected values is
    // needed.
    EXPECT_NEAR(smooth_pipe_residual(solution.lambda, re), 0, 1e-6);
    EXPECT_EQ(friction_factor(0, re, 100), solution.lambda);
  }
}

TEST(Friction_Solver, ColebrookWithTinyRoughnessAtHighReynolds) {
  const Real re = 1e10;
  const Real k = 1e-7;  // k/d = 1e-9, well below δ/4
  // Without this premise friction_factor would take the rough formulas, and the Colebrook residual
  // below would say nothing about its result.
  ASSERT_LE(k, laminar_sublayer_thickness(re, 100) / 4);
  const Real lambda = friction_factor(k, re, 100);
  EXPECT_GT(lambda, 0);
  EXPECT_NEAR(colebrook_residual(lambda, k, re, 100), 0, 1e-6);
}

// Newton's method exactly as written, without any guard.
Real plain_newton(Real re) {
  Real lambda = 0.02;
  for (int n = 1;; ++n) {
    const Real f0 = smooth_pipe_residual(lambda, re);
    const Real previous = lambda;
    const Real f1 = smooth_pipe_residual(lambda + 1e-8, re);
    lambda = lambda - f0 * 1e-8 / (f1 - f0);
    if (std::abs(previous - lambda) < 1e-8 || n >= 100) return lambda;
  }
}

TEST(Friction_Solver, GuardDoesNotChangeResultsWhereThePlainIterationStaysPositive) {
  for (const Real re : {1.000001e6, 1.5e6, 2e6, 3e6, 5e6, 5.5e6}) {
    SCOPED_TRACE(testing::Message() << "Re = " << re);
    const Real plain = plain_newton(re);
    // Also fails for NaN, so the exact comparison runs only where the unguarded method gave a
    // usable root.
    ASSERT_GT(plain, 0);
    EXPECT_EQ(solve_smooth(re).lambda, plain);
  }
}

TEST(Friction_Solver, StopsAfterHundredStepsWithoutComplaint) {
  // A residual without root: every step moves the iterate by about 1, so
  // only the step count ends it, and the last iterate is the result.
  const Friction_Solution solution = solve_friction_equation([](Real lambda) { return std::exp(-lambda); });
  EXPECT_EQ(solution.steps, 100);
  EXPECT_NEAR(solution.lambda, 100.02, 0.01);
}

// ---------------------------------------------------------------- sweep

TEST(Friction_Sweep, FinitePositiveOverTurbulentRangeAndRoughness) {
  // Re on a log grid from 2320 to 1e12, k/d from 0 up to just below 1/2,
  // in two diameters: λ must always be a finite number between 0 and 1.
  std::vector<Real> reynolds;
  for (Real re = 2320; re < 1e12; re *= 1.25) reynolds.push_back(re);
  // The growing grid would step over the limits between formulas, so both sides of 1e5 and 1e6 are
  // added by hand, and so is 1e12, which the loop leaves out.
  reynolds.insert(reynolds.end(), {1e5, std::nextafter(1e5, 1e6), 1e6, std::nextafter(1e6, 1e7), 5.9e6, 1e10, 1e12});
  std::vector<Real> relative{0, 1e-12};
  for (Real r = 1e-10; r < 0.49; r *= 2) relative.push_back(r);
  relative.insert(relative.end(), {0.1, 0.25, 0.4, 0.49, std::nextafter(0.5, 0.0)});

  int failures = 0;
  for (const Real d : {100.0, 1.0}) {
    for (const Real re : reynolds) {
      for (const Real r : relative) {
        // Scaling r by d keeps k/d the same for both diameters.
        const Real lambda = friction_factor(r * d, re, d);
        if (std::isfinite(lambda) && lambda > 0 && lambda < 1) continue;
        ADD_FAILURE() << "d = " << d << ", Re = " << re << ", k/d = " << r << ": lambda = " << lambda;
        // ADD_FAILURE lets the test go on, so a broken formula would print thousands of lines; the
        // eleventh failure ends the sweep.
        if (++failures > 10) return;
      }
    }
  }
}

// ---------------------------------------------------------------- Colebrook-White

// x = 1/√λ of the exact equation x = −2·log10(k/(3.71·d) + 2.51·x/Re), by
// bisection in long double: f(x) = x + 2·log10(a + b·x) rises with x.
long double reference_colebrook_x(long double relative, long double re) {
  const long double a = relative / 3.71L;
  const long double b = 2.51L / re;
  // The bracket covers λ = 1/x² from 4 down to 0.0004. f has to be negative at the low end and
  // positive at the high end: for a smooth pipe at Re = 2320 it is about -6.0 at x = 0.5.
  long double low = 0.5L, high = 50.0L;
  while (high - low > 1e-18L * low) {
    const long double mid = (low + high) / 2;
    // Once low and high are neighbouring numbers, mid rounds to one of them and the interval can
    // shrink no more; without the break the loop might never end.
    if (mid == low || mid == high) break;
    (mid + 2 * std::log10(a + b * mid) < 0 ? low : high) = mid;
  }
  return (low + high) / 2;
}

TEST(Friction_ColebrookWhite, MatchesTheExactEquationOverTheTurbulentRange) {
  std::vector<Real> relative{0};
  for (Real r = 1e-7; r < 0.05; r *= 3) relative.push_back(r);
  relative.push_back(0.05);
  // Where long double is as small as double, the test fails here instead of measuring 1e-9 against
  // a reference with no spare digits.
  ASSERT_GE(sizeof(long double), 10u) << "the reference needs more digits than double";

  Real worst = 0;
  int failures = 0;
  for (int i = 0; i <= 120; ++i) {
    // Re from 2320 to 1e8 on a log grid, both ends included.
    const Real re = 2320 * std::pow(1e8 / 2320, i / 120.0);
    for (const Real r : relative) {
      const long double x = reference_colebrook_x(r, re);
      const long double expected = 1 / (x * x);
      // The reference depends on k/d and Re alone, so one value serves both diameters.
      for (const Real d : {100.0, 0.5}) {
        const Real lambda = colebrook_white_factor(r * d, re, d);
        const Real error = static_cast<Real>(std::abs((lambda - expected) / expected));
        worst = std::max(worst, error);
        // Written as a test for success, so that a NaN error falls through and is reported.
        // std::max above keeps the old worst value in that case.
        if (error <= 1e-9) continue;
        ADD_FAILURE() << "Re = " << re << ", k/d = " << r << ", d = " << d << ": lambda = " << lambda
                      << ", relative error " << error;
        if (++failures > 10) return;
      }
    }
  }
  // Goes into the test report, not into a check. A sweep given up after eleven failures records
  // nothing.
  RecordProperty("worst_relative_error", (testing::Message() << worst).GetString());
}

TEST(Friction_ColebrookWhite, WorkedPipeAndTheProgramsOwnLaw) {
  // DN 100 at 20 m³/h of water (Re = 70721): in the rough range the
  // program's law stays well below Colebrook-White; smooth and transition
  // agree closely. Colebrook-White checked by fixed-point iteration.
  const Real re = Water_Pipe::reynolds(20);
  // The program's value for k = 0.1 mm can be followed by hand: k/d = 0.001 has the cube root 0.1,
  // so λa = 0.0055 + 0.15 · 0.1 = 0.0205.
  struct Case {
    Real k;
    Real colebrook;
    Real program;
    const char* why;
  } cases[] = {
      {0.1, 0.022986, 0.020500, "k = 0.1 mm: rough range, the program's law 11 % below"},
      {0, 0.019362, 0.019402, "smooth: the program's Blasius"},
      {0.01, 0.019792, 0.019791, "k = 0.01 mm: the program's rounded Colebrook"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(colebrook_white_factor(c.k, re, Water_Pipe::diameter), c.colebrook, 5e-7);
    EXPECT_NEAR(friction_factor(c.k, re, Water_Pipe::diameter), c.program, 5e-7);
  }
}

// ---------------------------------------------------------------- laminar

struct Laminar_Case {
  // a and b are the two sides of a rectangle, or the outer and inner diameter of an annulus, in
  // that order.
  Real a;
  Real b;
  // Correction to the circular pipe: the expected factor is phi · 64 / Re, so 0.97 at Re = 1000
  // means 0.06208.
  Real phi;
  const char* why;
};

// Values between table points are linear. The flat duct fits a line from 1.5 at r = 0 to 1.34 at r
// = 0.1: 1.5 - 0.01 · 0.16 = 1.4984.
TEST(Friction_Laminar, RectangularDuct) {
  const Real re = 1000;
  const Laminar_Case cases[] = {
      {100, 50, 0.97, "100 mm x 50 mm: r = 0.5"}, {50, 100, 0.97, "orientation does not matter"},
      {80, 80, 0.88, "square duct: r = 1"},       {100, 15, 1.27, "r = 0.15 between the tenths"},
      {100, 95, 0.885, "r = 0.95, last segment"}, {1000, 1, 1.4984, "very flat duct: r = 0.001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(laminar_factor_rectangular(re, c.a, c.b), c.phi * 64 / re, 1e-12);
  }
}

TEST(Friction_Laminar, Annulus) {
  const Real re = 1000;
  const Laminar_Case cases[] = {
      {100, 1, 1.25, "D/Di = 100 exactly: exact end"},
      {10, 10, 1.5, "D/Di = 1: first breakpoint"},
      {75, 10, 1.425, "D/Di = 7.5 between 5 and 10"},
      {500, 10, 1.28, "D/Di = 50: inner breakpoint"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(laminar_factor_annulus(re, c.a, c.b), c.phi * 64 / re, 1e-12);
  }
}

// The ratios are 101 and 0.9 for an annulus whose table runs from 1 to 100, and a negative one for
// the duct. Callers have to test for NaN, since no error is raised.
TEST(Friction_Laminar, OutsideTheTablesGivesNaNNotACrash) {
  EXPECT_TRUE(std::isnan(laminar_factor_annulus(1000, 101, 1)));
  EXPECT_TRUE(std::isnan(laminar_factor_annulus(1000, 9, 10)));
  EXPECT_TRUE(std::isnan(laminar_factor_rectangular(1000, -1, 10)));
}

TEST(Friction_Loss, PascalToBarWithDiameterInMillimetres) {
  // λ · L/d · ρ v²/2 = 0.02 · 10 m / 0.05 m · 1000 · 2² / 2 Pa = 8000 Pa.
  EXPECT_NEAR(pipe_friction_loss(0.02, 10, 1000, 2, 50), 0.08, 1e-15);
}

// λ · L · ρ · v² · 0.01 / (2 · d) to the last bit, v² formed first: on
// these inputs λ · L · ρ · v · v from the left ends one bit off.
TEST(Friction_Loss, FormsTheSquareOfTheVelocityFirst) {
  struct Case {
    Real lambda, length, density, velocity, diameter;
  } cases[] = {
      {0.0205, 1, 999.8, 0.1, 50},
      {0.0205, 1, 999.8, 0.23, 50},
      {0.04103, 10, 998.2, 1.5, 100},
      {0.0185, 100, 998.2, 2.73, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v = " << c.velocity << ", d = " << c.diameter);
    // The 0.01 combines mm to m (· 1000) with Pa to bar (· 10^-5). The brackets around the square
    // matter, because floating-point products depend on their grouping.
    const Real formula = c.lambda * c.length * c.density * (c.velocity * c.velocity) * 0.01 / (2 * c.diameter);
    const Real from_the_left = c.lambda * c.length * c.density * c.velocity * c.velocity * 0.01 / (2 * c.diameter);
    // If the two orders agreed on an input, the exact comparison below could not tell which one
    // the function uses.
    ASSERT_NE(formula, from_the_left) << "inputs on which the two orders differ";
    EXPECT_EQ(pipe_friction_loss(c.lambda, c.length, c.density, c.velocity, c.diameter), formula);
  }
}

}  // namespace
