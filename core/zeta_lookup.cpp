// SPDX-License-Identifier: MIT
#include "core/zeta_lookup.h"

std::optional<Real> lookup_table(const Zeta_Table& table, Real x) {
  const auto& xs = table.x;
  const auto& ys = table.y;
  // Rejecting short tables here also keeps the back() and front() calls below off an empty span.
  if (xs.size() < 2 || ys.size() != xs.size() || std::isnan(x)) return std::nullopt;
  // Each breakpoint belongs to the segment it starts, so the last one falls through to the rules
  // below.
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    if (xs[i] <= x && x < xs[i + 1]) return interpolate_linear(x, xs[i], xs[i + 1], ys[i], ys[i + 1]);
  if (table.upper == Upper_Rule::constant_above && x >= xs.back()) return table.c_hi;
  if (table.upper == Upper_Rule::exact_end && x == xs.back()) return ys.back();
  if (table.lower == Lower_Rule::constant_below && x < xs.front()) return table.c_lo;
  return std::nullopt;
}
