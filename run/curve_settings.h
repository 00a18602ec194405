// SPDX-License-Identifier: MIT
// What a case keeps of its system curve: the range of flows and the pump's
// points. Plain numbers, so the case file carries them without the curve.
#pragma once

#include <vector>

#include "core/numbers.h"

inline constexpr int Default_Curve_Points = 41;
inline constexpr int Max_Curve_Points = 500;
inline constexpr int Max_Pump_Points = 10;

// From 0 to q_max in points evenly spaced flows (points ≥ 2).
struct Curve_Range {
  Real q_max = 0;  // m^3/h
  int points = Default_Curve_Points;
  friend bool operator==(const Curve_Range&, const Curve_Range&) = default;
};

// A point of the pump's curve.
struct Pump_Point {
  Real flow = 0;  // m^3/h
  Real head = 0;  // m
  friend bool operator==(const Pump_Point&, const Pump_Point&) = default;
};

struct Curve_Settings {
  Curve_Range range;  // q_max 0: the default range
  std::vector<Pump_Point> pump;
  friend bool operator==(const Curve_Settings&, const Curve_Settings&) = default;
};
