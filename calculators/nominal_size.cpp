// SPDX-License-Identifier: MIT
// The economic nominal size for a volume flow, from two step tables.
#include <cmath>

#include "calculators/calculator_steps.h"
#include "calculators/calculators.h"

using namespace calculator_steps;

// DN, then the upper volume-flow limit in m^3/h for low (about 10^-6 m^2/s)
// and high viscosity (about 100·10^-6 m^2/s).
const std::array<Nominal_Size_Row, 19> Nominal_Size_Table{{
    {10, 0.23, 0.08},    {15, 0.64, 0.24},   {25, 2.3, 0.88},    {40, 8.14, 3.17},    {50, 14.1, 5.65},
    {80, 48.9, 18.1},    {100, 84.8, 31.1},  {125, 137.0, 53.0}, {150, 222.7, 82.7},  {200, 441.1, 169.7},
    {250, 706.9, 300.4}, {300, 1094, 458.0}, {400, 2081, 859.5}, {500, 3393, 1343},   {600, 5089, 1934},
    {700, 6927, 2771},   {800, 9048, 3619},  {900, 11451, 4580}, {1000, 14137, 5655},
}};

namespace {

constexpr std::size_t Flow_Capacity = 5;
// Every flow up to here finds a row in both columns (at most DN 600 and DN 1000).
constexpr Real Max_Flow = 5000;

std::string size_line(Real flow, Viscosity_Class viscosity) {
  const Real size = *nominal_size(flow, viscosity);
  const Real velocity = flow * 4 * 10000 / (Full_Pi * size * size * 36);
  return "DN" + number_text(size, 4, 0) + "  ==> Geschwindigkeit " +
         number_text(velocity, digit_count(velocity) + 2, 2) + "m/s\r\n";
}

}  // namespace

std::optional<Real> nominal_size(Real flow, Viscosity_Class viscosity) {
  for (const Nominal_Size_Row& row : Nominal_Size_Table)
    if (flow <= (viscosity == Viscosity_Class::low ? row.low_limit : row.high_limit)) return row.nominal_size;
  return std::nullopt;
}

Calculator_Outcome economic_nominal_size(std::string_view flow_text) {
  const Input input = read_input(flow_text, Flow_Capacity);
  if (!input.parsed.ok()) return unreadable(Calculator_Input_1, input.parsed.error_position);
  const Real flow = std::abs(input.parsed.value);
  if (flow > Max_Flow) return refused(Flow_Above_5000_Text);

  Calculator_Outcome outcome;
  // The first line repeats the entry as typed, a minus sign included.
  outcome.result = "Wirtschaftliche Rohrnennweite für eine Fördermenge von " + input.text + " m^3/h: \r\n" + "\r\n" +
                   "Niedrige Viskosität (ca. 10^-6 m^2/s)\r\n" + size_line(flow, Viscosity_Class::low) + "\r\n" +
                   "Hohe Viskosität (ca. 100*10^-6 m^2/s)\r\n" + size_line(flow, Viscosity_Class::high);
  return outcome;
}
