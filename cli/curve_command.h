// SPDX-License-Identifier: MIT
// zavrolin-calc --case FILE --curve: the system curve of a saved case as
// CSV in the batch's dialect (Q;H_Anlage;H_Pumpe, full precision, decimal
// commas), then the operating points; or as one JSON object.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/case_file.h"
#include "run/curve_settings.h"

struct Curve_Options {
  std::optional<Curve_Range> range;  // --flows; else the case's, else the default
  std::vector<Pump_Point> pump;      // --pump-point; else the case's
  bool pump_given = false;
  bool json = false;
};

// "QMAX:N" or "QMAX" (41 points), numbers with decimal commas; none with
// the reason (a German sentence) when the text is no usable range.
struct Range_Reading {
  std::optional<Curve_Range> range;
  std::string problem;
};
Range_Reading read_flows_option(std::string_view text);

// "Q:H" with decimal commas.
struct Pump_Point_Reading {
  std::optional<Pump_Point> point;
  std::string problem;
};
Pump_Point_Reading read_pump_point_option(std::string_view text);

// Exit status 0 with the whole curve; 1 when a point is broken, a window is
// left out, the case's own pump points give no curve (each said on err) or
// there is no range to draw; 2 when the pump points given give no curve.
int write_curve(std::ostream& out, std::ostream& err, const Calculation_Case& c, const Curve_Options& options);
