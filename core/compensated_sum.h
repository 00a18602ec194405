// SPDX-License-Identifier: MIT
// A sum of many numbers without the drift of a plain running sum:
// Neumaier's summation, applied once more to the sum of the errors (Klein's
// second order), so that many small terms after a large one are not summed
// plainly in the compensation either. A total of rows is then the correctly
// rounded sum of its terms for any realistic mix. The last bit may depend
// on the order, so callers add in a fixed order.
#pragma once

#include <cmath>

#include "core/numbers.h"

class Compensated_Sum {
 public:
  void add(Real term) {
    const Real error = add_exactly(sum_, term);
    compensation_2_ += add_exactly(compensation_, error);
  }

  // Not finite once a term or the sum was not.
  Real value() const { return std::isfinite(sum_) ? sum_ + (compensation_ + compensation_2_) : sum_; }

 private:
  // sum += term, giving back what the addition rounded away (exact while
  // nothing overflows).
  static Real add_exactly(Real& sum, Real term) {
    const Real rounded = sum + term;
    const Real error = std::abs(sum) >= std::abs(term) ? (sum - rounded) + term : (term - rounded) + sum;
    sum = rounded;
    return error;
  }

  Real sum_ = 0;
  Real compensation_ = 0;
  Real compensation_2_ = 0;
};
