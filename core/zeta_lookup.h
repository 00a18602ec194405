// SPDX-License-Identifier: MIT
// Building and reading the zeta tables of the element kinds.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/numbers.h"

// A table whose breakpoint and value rows have the same length by type.
template <std::size_t N>
constexpr Zeta_Table make_zeta_table(const Real (&x)[N], const Real (&y)[N],
                                     Upper_Rule upper = Upper_Rule::exact_end, Real c_hi = 0,
                                     Lower_Rule lower = Lower_Rule::none, Real c_lo = 0) {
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
