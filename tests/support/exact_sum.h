// SPDX-License-Identifier: MIT
// The exact sum of doubles, rounded once to nearest: what a total of rows
// should be, to compare the program's totals with.
#pragma once

#include <span>

#include "core/numbers.h"

// The terms must lie within about 50 binary orders of each other for a
// million of them (1e-9 to 1e6 bar); the test fails otherwise.
Real exact_sum(std::span<const Real> terms);
