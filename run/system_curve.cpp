// SPDX-License-Identifier: MIT
#include "run/system_curve.h"

// Placeholder bodies until the curve is computed.
Curve_Plan plan_system_curve(std::span<const Curve_Window>, std::span<const Total_Row>) { return {}; }
Curve_Range default_curve_range(const Curve_Plan& plan) {
  return {plan.design_flow * Default_Range_Factor, Default_Curve_Points};
}
Curve_Head system_head(const Curve_Plan& plan, Real flow) { return {flow, plan.static_head, 0, std::nullopt}; }
System_Curve system_curve(const Curve_Plan&, const Curve_Range&) { return {}; }
Pump_Fitting fit_pump_curve(std::span<const Pump_Point>) { return {}; }
std::vector<Operating_Point> operating_points(const Curve_Plan&, const System_Curve&, const Pump_Fit&) { return {}; }
std::string curve_table_text(const System_Curve&, const std::optional<Pump_Fit>&, std::span<const Operating_Point>) {
  return {};
}
