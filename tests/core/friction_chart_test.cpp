// SPDX-License-Identifier: MIT
#include "core/friction_chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/friction.h"

namespace {

bool rough(Real relative_roughness, Real reynolds) {
  return relative_roughness > laminar_sublayer_thickness(reynolds, 1) / 4;
}

TEST(Friction_Chart, EverySampleIsTheProgramsFrictionFactorOnRisingReynoldsNumbers) {
  for (Real kd : Chart_Relative_Roughness) {
    SCOPED_TRACE(kd);
    const Friction_Curve curve = friction_curve(kd);
    EXPECT_EQ(curve.relative_roughness, kd);
    ASSERT_GE(curve.points.size(), static_cast<std::size_t>(4.6 * Chart_Samples_Per_Decade));
    EXPECT_EQ(curve.points.front().reynolds, Reynolds_Limit);
    EXPECT_EQ(curve.points.back().reynolds, Chart_Reynolds_Max);
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
      const Chart_Point p = curve.points[i];
      ASSERT_EQ(p.lambda, friction_factor(kd, p.reynolds, 1)) << "at Re " << p.reynolds;
      if (i == 0) continue;
      ASSERT_GT(p.reynolds, curve.points[i - 1].reynolds);
      // No gap wider than the grid step: the curve is drawn as sampled.
      ASSERT_LT(std::log10(p.reynolds / curve.points[i - 1].reynolds), 1.0 / Chart_Samples_Per_Decade + 1e-9);
    }
  }
}

// Colebrook-White has no switch to sample: the grid alone, each point the
// exact equation.
TEST(Friction_Chart, ColebrookWhiteCurvesAreTheGridOfTheExactEquation) {
  const auto grid =
      static_cast<std::size_t>(std::ceil(std::log10(Chart_Reynolds_Max / Reynolds_Limit) * Chart_Samples_Per_Decade)) +
      1;
  for (Real kd : Chart_Relative_Roughness) {
    SCOPED_TRACE(kd);
    const Friction_Curve curve = friction_curve(kd, Friction_Law::colebrook_white);
    ASSERT_EQ(curve.points.size(), grid);
    EXPECT_EQ(curve.points.front().reynolds, Reynolds_Limit);
    EXPECT_EQ(curve.points.back().reynolds, Chart_Reynolds_Max);
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
      const Chart_Point p = curve.points[i];
      ASSERT_EQ(p.lambda, colebrook_white_factor(kd, p.reynolds, 1)) << "at Re " << p.reynolds;
      if (i > 0) {
        ASSERT_GT(p.reynolds, curve.points[i - 1].reynolds);
      }
    }
  }
}

TEST(Friction_Chart, TheLaminarLineIs64OverReUpToTheTurbulentLimit) {
  const std::vector<Chart_Point> line = laminar_line();
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(line.front().reynolds, Chart_Reynolds_Min);
  EXPECT_EQ(line.back().reynolds, Reynolds_Limit);
  for (const Chart_Point& p : line) EXPECT_EQ(p.lambda, 64 / p.reynolds);
}

// The switch into the rough range is sampled on both sides, one double
// apart, so the drop shows as computed.
TEST(Friction_Chart, TheSwitchIntoTheRoughRangeIsSampledOnBothSides) {
  struct Case {
    Real kd;
    bool switches;  // within the turbulent range of the chart
  } cases[] = {{1e-5, true}, {1e-4, true}, {1e-3, true}, {0.01, true}, {0.02, false}, {0.05, false}};
  Real largest_drop = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kd);
    const std::optional<Real> entry = rough_range_entry(c.kd);
    ASSERT_TRUE(entry);
    const Friction_Curve curve = friction_curve(c.kd);
    if (!c.switches) {
      EXPECT_EQ(*entry, 0) << "rough from the turbulent limit on";
      for (const Chart_Point& p : curve.points)
        EXPECT_EQ(p.lambda, curve.points.front().lambda) << "a rough pipe's λ does not depend on Re";
      continue;
    }
    EXPECT_TRUE(rough(c.kd, *entry));
    EXPECT_FALSE(rough(c.kd, std::nextafter(*entry, 0.0)));
    std::size_t at = 0;
    while (at < curve.points.size() && curve.points[at].reynolds != *entry) ++at;
    ASSERT_LT(at, curve.points.size()) << "the first rough Re is a sample";
    ASSERT_GT(at, 0u);
    const Chart_Point before = curve.points[at - 1], after = curve.points[at];
    EXPECT_EQ(before.reynolds, std::nextafter(*entry, 0.0)) << "the last smooth-side Re is the sample before";
    EXPECT_EQ(before.lambda,
              solve_friction_equation([&](Real l) { return colebrook_residual(l, c.kd, before.reynolds, 1); }).lambda);
    EXPECT_LT(after.lambda, before.lambda) << "the rough laws lie below Colebrook-White at the switch";
    largest_drop = std::max(largest_drop, 1 - after.lambda / before.lambda);
  }
  EXPECT_GT(largest_drop, 0.20);
  EXPECT_LT(largest_drop, 0.24) << "up to about 23 % below Colebrook-White";
  EXPECT_FALSE(rough_range_entry(0));
}

TEST(Friction_Chart, TheSmoothPipeIsSampledOnBothSidesOfItsLawsLimits) {
  const Friction_Curve curve = friction_curve(0);
  for (Real limit : {Blasius_Limit, Second_Smooth_Limit}) {
    SCOPED_TRACE(limit);
    std::size_t at = 0;
    while (at < curve.points.size() && curve.points[at].reynolds != limit) ++at;
    ASSERT_LT(at + 1, curve.points.size());
    EXPECT_EQ(curve.points[at + 1].reynolds, std::nextafter(limit, 1e9));
  }
}

TEST(Friction_Chart, TheBorderRunsThroughEachCurvesSwitch) {
  const std::vector<Chart_Point> border = rough_range_border();
  ASSERT_FALSE(border.empty());
  for (const Chart_Point& p : border) {
    const Real kd = laminar_sublayer_thickness(p.reynolds, 1) / 4;
    ASSERT_EQ(p.lambda, friction_factor(kd, p.reynolds, 1));
    ASSERT_FALSE(rough(kd, p.reynolds)) << "k = δ/4 itself is still the smooth side";
  }
  // Where a curve switches, the border's λ is that curve's last smooth-side λ.
  for (Real kd : {1e-4, 1e-3, 1e-2}) {
    SCOPED_TRACE(kd);
    const Real entry = *rough_range_entry(kd);
    const Real border_kd = laminar_sublayer_thickness(entry, 1) / 4;
    EXPECT_NEAR(border_kd / kd, 1, 1e-9);
  }
}

// What the help page says of the switch, over every k/d whose switch lies
// in the chart: the rough laws lie at most about 23 % below Colebrook-White
// there, most where the switch meets Re = 2320 (k/d ≈ 0,018); below
// k/d ≈ 0,000007 λ jumps up instead, by at most about 9 % up to Re = 10^8;
// the smooth pipe's laws meet within 1 %.
TEST(Friction_Chart, TheJumpAtTheSwitchIsAsTheHelpPageSaysIt) {
  Real largest_drop = 0, largest_drop_at = 0, largest_rise = 0, last_drop_at = 1;
  for (Real kd = 1e-6; kd < 0.05; kd *= 1.01) {
    const std::optional<Real> entry = rough_range_entry(kd);
    if (!entry || *entry == 0) continue;
    const Real smooth_side = friction_factor(kd, std::nextafter(*entry, 0.0), 1);
    const Real jump = friction_factor(kd, *entry, 1) / smooth_side - 1;
    if (-jump > largest_drop) largest_drop = -jump, largest_drop_at = kd;
    if (jump > largest_rise) largest_rise = jump;
    if (jump < 0) last_drop_at = std::min(last_drop_at, kd);
  }
  EXPECT_NEAR(largest_drop, 0.23, 0.005);
  EXPECT_NEAR(largest_drop_at, 0.018, 0.001);
  EXPECT_NEAR(last_drop_at, 7e-6, 1e-6) << "from here down λ rises at the switch";
  EXPECT_NEAR(largest_rise, 0.09, 0.005);
  for (Real limit : {Blasius_Limit, Second_Smooth_Limit}) {
    SCOPED_TRACE(limit);
    EXPECT_LT(std::abs(friction_factor(0, std::nextafter(limit, 1e9), 1) / friction_factor(0, limit, 1) - 1), 0.01);
  }
}

}  // namespace
