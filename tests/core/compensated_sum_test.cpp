// SPDX-License-Identifier: MIT
#include "core/compensated_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/exact_sum.h"

namespace {

// Feeds the same terms to Compensated_Sum and to an ordinary running sum, and compares both with
// exact_sum. The compensated result must equal the exact one to the last bit, and the plain one
// must differ, which proves that each case is hard enough. A second test covers the empty sum,
// overflow and nan.
Real compensated(const std::vector<Real>& terms) {
  Compensated_Sum sum;
  for (Real t : terms) sum.add(t);
  return sum.value();
}

Real plain(const std::vector<Real>& terms) {
  Real sum = 0;
  for (Real t : terms) sum += t;
  return sum;
}

TEST(Compensated_Sum, IsTheCorrectlyRoundedSumWhereAPlainSumDrifts) {
  // The fixed seed gives the same mixed terms on every run.
  std::mt19937_64 random(31);
  std::uniform_real_distribution<Real> exponent(-9, 3);
  struct Case {
    const char* why;
    std::vector<Real> terms;
  };
  std::vector<Case> cases;
  cases.push_back({"500000 identical rows", std::vector<Real>(500'000, 0.005127577401979007)});
  cases.push_back({"a tenth, which no double holds, a million times", std::vector<Real>(1'000'000, 0.1)});
  std::vector<Real> mixed;
  for (int i = 0; i < 200'000; ++i) mixed.push_back(std::pow(10.0, exponent(random)) * (i % 3 == 0 ? -1 : 1));
  cases.push_back({"mixed magnitudes and signs, 1e-9 to 1e3 bar", mixed});
  // Near 1e9 neighbouring doubles lie about 1.2e-7 apart, so adding 1e-8 to a plain sum changes
  // nothing. It ends at 0 instead of about 0.001.
  std::vector<Real> small_after_large = {1e9};
  small_after_large.insert(small_after_large.end(), 100'000, 1e-8);
  small_after_large.push_back(-1e9);
  cases.push_back({"small terms after a large one it cancels", small_after_large});
  cases.push_back({"a large term cancelled: only the small ones stay", {1e12, 1e-6, -1e12, 2e-6}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Real want = exact_sum(c.terms);
    EXPECT_EQ(compensated(c.terms), want);
    EXPECT_NE(plain(c.terms), want) << "the case shows the drift it is there for";
  }
}

TEST(Compensated_Sum, EmptyIsZeroAndANonFiniteTermStaysNonFinite) {
  EXPECT_EQ(Compensated_Sum().value(), 0);
  const Real big = std::numeric_limits<Real>::max();
  // Once the sum is infinite, a correction worked out as infinity minus infinity would be nan and
  // must not reach the result.
  EXPECT_EQ(compensated({big, big}), std::numeric_limits<Real>::infinity()) << "overflow, not nan";
  EXPECT_EQ(compensated({-big, -big, 1}), -std::numeric_limits<Real>::infinity());
  EXPECT_TRUE(std::isnan(compensated({1, std::numeric_limits<Real>::quiet_NaN()})));
}

}  // namespace
