// SPDX-License-Identifier: MIT
#include "core/zeta_lookup.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>

namespace {

// Feeds one three-point table to lookup_table under two pairs of end rules and compares the
// optional results. A mismatch in presence is caught before values are compared. Each test builds
// its table from the shared breakpoints, then hands check a list of arguments that covers
// segments, breakpoints, both outsides and NaN.
constexpr Real Nan = std::numeric_limits<Real>::quiet_NaN();

struct Lookup_Case {
  Real x;
  std::optional<Real> expected;
  const char* why;
};

class Zeta_Table_Lookup : public ::testing::Test {
 protected:
  static constexpr std::array<Real, 3> xs{0, 30, 60};
  static constexpr std::array<Real, 3> ys{0, 0.4, 0.7};

  static void check(const Zeta_Table& table, std::initializer_list<Lookup_Case> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.why << " (x = " << c.x << ")");
      const std::optional<Real> value = lookup_table(table, c.x);
      // Returns from check at the first mismatch, so past this line either both optionals hold a
      // value or neither does.
      ASSERT_EQ(value.has_value(), c.expected.has_value());
      if (value) {
        EXPECT_NEAR(*value, *c.expected, 1e-12);
      }
    }
  }
};

TEST_F(Zeta_Table_Lookup, ExactEnd) {
  const Zeta_Table table{xs, ys, Upper_Rule::exact_end, 0, Lower_Rule::none, 0};
  check(table, {
                   {15, 0.2, "inside the first segment"},
                   {30, 0.4, "inner breakpoint starts its segment"},
                   {45, 0.55, "inside the second segment"},
                   {0, 0.0, "first breakpoint"},
                   {60, 0.7, "exact end"},
                   {60.000001, std::nullopt, "just above the end"},
                   {61, std::nullopt, "above the end"},
                   {-1, std::nullopt, "below without a lower rule"},
                   {Nan, std::nullopt, "NaN has no value"},
               });
}

TEST_F(Zeta_Table_Lookup, ConstantAboveAndBelow) {
  // The constants differ from the end values 0.7 and 0, so a lookup that clamped to the last point
  // would show. At 59.9 the segment still gives 0.699; at 60 the result jumps to 0.9.
  const Zeta_Table table{xs, ys, Upper_Rule::constant_above, 0.9, Lower_Rule::constant_below, -0.5};
  check(table, {
                   {59.9, 0.4 + 0.3 * 29.9 / 30, "last segment interpolates"},
                   {60, 0.9, "the constant holds from the last breakpoint on"},
                   {61, 0.9, "above the end"},
                   {1e300, 0.9, "far above"},
                   {-1, -0.5, "constant below"},
                   {0, 0.0, "first breakpoint is no longer below"},
                   {Nan, std::nullopt, "NaN has no value"},
               });
}

}  // namespace
