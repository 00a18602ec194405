// SPDX-License-Identifier: MIT
// The zeta tables of the element kinds, and the pipe's laminar factors
// taken from a table: breakpoints with their rules beyond the ends, built
// and read.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

#include "core/numbers.h"

enum class Upper_Rule { exact_end, constant_above };
enum class Lower_Rule { none, constant_below };

// Breakpoints x0 < x1 < ... < xn with one value each, and what holds
// above xn and below x0.
struct Zeta_Table {
  std::span<const Real> x;
  std::span<const Real> y;
  Upper_Rule upper = Upper_Rule::exact_end;
  Real c_hi = 0;
  Lower_Rule lower = Lower_Rule::none;
  Real c_lo = 0;
};

// Linear interpolation on half-open segments; no value outside the range.
std::optional<Real> lookup_table(const Zeta_Table& table, Real x);

// A table whose breakpoint and value rows have the same length by type.
template <std::size_t N>
constexpr Zeta_Table make_zeta_table(const Real (&x)[N], const Real (&y)[N], Upper_Rule upper = Upper_Rule::exact_end,
                                     Real c_hi = 0, Lower_Rule lower = Lower_Rule::none, Real c_lo = 0) {
  static_assert(N >= 2, "a table needs two breakpoints");
  return Zeta_Table{x, y, upper, c_hi, lower, c_lo};
}

// The table value at x; nothing outside the table and nothing for an x that
// is not finite (a ratio over a zero length), which a constant rule would
// otherwise take in.
inline std::optional<Real> zeta_lookup(const Zeta_Table& table, Real x) {
  if (!std::isfinite(x)) return std::nullopt;
  return lookup_table(table, x);
}
