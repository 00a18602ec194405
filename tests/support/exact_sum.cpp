// SPDX-License-Identifier: MIT
#include "support/exact_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

// Each term's 53-bit mantissa scaled to a whole number of the smallest
// term's last bit and added in 128 bits; the total rounded to nearest by the
// conversion to double.
Real exact_sum(std::span<const Real> terms) {
  int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
  for (Real t : terms) {
    if (t == 0) continue;
    int e = 0;
    std::frexp(t, &e);
    lowest = std::min(lowest, e);
    highest = std::max(highest, e);
  }
  if (terms.empty() || lowest > highest) return 0;
  const int scale = 53 - lowest;  // the smallest term's last bit is 1
  const int count_bits = static_cast<int>(std::bit_width(terms.size()));
  EXPECT_LE(highest + scale + count_bits, 126) << "the terms span too much for 128 bits";
  __int128 sum = 0;
  for (Real t : terms) {
    if (t == 0) continue;
    int e = 0;
    const Real mantissa = std::frexp(t, &e);  // t = mantissa · 2^e
    sum += static_cast<__int128>(std::ldexp(mantissa, 53)) << (e - 53 + scale);
  }
  return std::ldexp(static_cast<Real>(sum), -scale);
}
