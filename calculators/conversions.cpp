// SPDX-License-Identifier: MIT
// Delivery head and the three unit conversions. Negative inputs are
// computed as they are.
#include "calculators/calculator_steps.h"
#include "calculators/calculators.h"

using namespace calculator_steps;

// Each calculator here hands its two texts to read_two, which fills two numbers or gives a refusal
// that is returned unchanged. The numbers then go through one formula, and result_line puts the
// label in front of the formatted value. Where a zero input would be a divisor, the outcome stays
// empty.
Calculator_Outcome delivery_head(std::string_view pressure_loss_text, std::string_view density_text) {
  Real pressure_loss = 0, density = 0;
  if (auto refusal = read_two(pressure_loss_text, 9, density_text, 6, pressure_loss, density)) return *refusal;
  if (density == 0) return {};
  const Real head = delivery_head_metres(pressure_loss, density);
  // At least four wide: 0,1 bar reads " 1,0".
  return result_line("Förderhöhe in Meter:  ", head, 4, 1);
}

Calculator_Outcome velocity_to_flow(std::string_view velocity_text, std::string_view diameter_text) {
  Real velocity = 0, diameter = 0;
  if (auto refusal = read_two(velocity_text, 9, diameter_text, 5, velocity, diameter)) return *refusal;
  // With the diameter in mm and the velocity in m/s, 0.0036 is 3600 s/h times 10^-6 m^2/mm^2. 100
  // mm at 1 m/s gives about 28.27 m^3/h.
  const Real flow = Full_Pi * diameter * diameter * velocity * 0.0036 / 4;
  return result_line("Volumenstrom in m^3/h:  ", flow, digit_count(flow) + 2, 2);
}

Calculator_Outcome flow_to_velocity(std::string_view flow_text, std::string_view diameter_text) {
  Real flow = 0, diameter = 0;
  if (auto refusal = read_two(flow_text, 5, diameter_text, 5, flow, diameter)) return *refusal;
  // The formula divides by the diameter twice, so zero has to leave before it.
  if (diameter == 0) return {};
  // The inverse of velocity_to_flow: 10000 / 36 is 1 / 0.0036.
  const Real velocity = flow * 10000 / 36 * 4 / Full_Pi / diameter / diameter;
  return result_line("Strömungsgeschwindigkeit in m/s:  ", velocity, digit_count(velocity) + 2, 2);
}

Calculator_Outcome kinematic_to_dynamic(std::string_view viscosity_text, std::string_view density_text) {
  Real viscosity = 0, density = 0;
  if (auto refusal = read_two(viscosity_text, 5, density_text, 6, viscosity, density)) return *refusal;
  // Viscosity in 10^-6 m^2/s times density in kg/m^3 is already in the label's unit, so no factor
  // is needed.
  const Real dynamic = viscosity * density;
  // Rounded to a whole number, two places wider than its integer digits:
  // 999,8 gives " 1000".
  return result_line("Dynamische Viskosität in 10^-6 kg/m s:  ", dynamic, digit_count(dynamic) + 2, 0);
}
