// SPDX-License-Identifier: MIT
// Dispatch of the zeta value by element group and kind.
#include "core/zeta.h"

#include <span>

#include "core/zeta_operations.h"

namespace {

using Zeta_Operation = std::optional<Real> (*)(const Zeta_Inputs&);

// Fixed zeta for the first and the second option of the kind's choice; both
// the same where the kind has no choice.
struct Fixed_Zeta {
  // `first` is taken when first_option is true, so the order of the two numbers in a table row
  // matters.
  Real first = 0;
  Real second = 0;
};

// For kinds without a choice the option then has no effect: same(0.05) gives 0.05 either way.
constexpr Fixed_Zeta same(Real zeta) { return {zeta, zeta}; }

// How one kind gets its zeta: an operation, or else the fixed value.
struct Kind_Zeta {
  // Copied into the result for fixed and computed kinds alike.
  Reference_Velocity reference = Reference_Velocity::velocity_1;
  // Null marks a fixed kind. A computed kind leaves `fixed` at zero, which must not be read as its
  // zeta.
  Zeta_Operation zeta = nullptr;
  Zeta_Operation zeta_branch = nullptr;  // 5.5 and 5.6
  Fixed_Zeta fixed;
};

// Fields are counted from 1, so field 2 is in.field[1]. n must be at least 1, since 0 would turn
// into a huge index.
Real field(const Zeta_Inputs& in, int n) { return in.field[static_cast<std::size_t>(n - 1)]; }
// The meaning of first_option depends on the kind: a smooth wall here, 45° or 15° in the next two
// functions, the first number of the pair for a fixed kind.
Surface surface(const Zeta_Inputs& in) { return in.first_option ? Surface::smooth : Surface::rough; }
Branch_Angle branch_angle(const Zeta_Inputs& in) {
  return in.first_option ? Branch_Angle::degrees_45 : Branch_Angle::degrees_90;
}
Venturi_Angle venturi_angle(const Zeta_Inputs& in) {
  return in.first_option ? Venturi_Angle::degrees_15 : Venturi_Angle::degrees_30;
}

// The operations on their fields.
std::optional<Real> inlet_angled(const Zeta_Inputs& in) { return zeta_inlet_angled(field(in, 2)); }
std::optional<Real> sudden_expansion(const Zeta_Inputs& in) {
  return zeta_sudden_expansion(field(in, 1), field(in, 2));
}
std::optional<Real> gradual_expansion(const Zeta_Inputs& in) {
  return zeta_gradual_expansion(field(in, 1), field(in, 2), field(in, 3));
}
std::optional<Real> sudden_contraction(const Zeta_Inputs& in) {
  return zeta_sudden_contraction(field(in, 1), field(in, 2));
}
std::optional<Real> circular_bend(const Zeta_Inputs& in) {
  return zeta_circular_bend(field(in, 1), field(in, 2), field(in, 3), surface(in));
}
std::optional<Real> segment_bend(const Zeta_Inputs& in) { return zeta_segment_bend(field(in, 2)); }
std::optional<Real> cast_iron_bend(const Zeta_Inputs& in) { return zeta_cast_iron_bend(field(in, 1)); }
// Reads four fields and, alone among these operations, the hydraulic diameter, which the caller
// must therefore fill in for kind 4.4.
std::optional<Real> rectangular_bend(const Zeta_Inputs& in) {
  return zeta_rectangular_bend(field(in, 1), field(in, 2), field(in, 3), field(in, 4), in.hydraulic_diameter,
                               surface(in));
}
// Field numbers are positions in the inputs, not parameter positions: the first argument here is
// field 2, that of the rectangular knee field 3.
std::optional<Real> knee(const Zeta_Inputs& in) { return zeta_knee(field(in, 2), surface(in)); }
std::optional<Real> rectangular_knee(const Zeta_Inputs& in) { return zeta_rectangular_knee(field(in, 3)); }
// The run and branch operations of 5.5 and 5.6 work from the two volume flows and the angle and
// ignore the numbered fields.
std::optional<Real> dividing_run(const Zeta_Inputs& in) {
  return zeta_dividing_run(in.volume_flow, in.branch_flow, branch_angle(in));
}
std::optional<Real> dividing_branch(const Zeta_Inputs& in) {
  return zeta_dividing_branch(in.volume_flow, in.branch_flow, branch_angle(in));
}
std::optional<Real> combining_run(const Zeta_Inputs& in) {
  return zeta_combining_run(in.volume_flow, in.branch_flow, branch_angle(in));
}
std::optional<Real> combining_branch(const Zeta_Inputs& in) {
  return zeta_combining_branch(in.volume_flow, in.branch_flow, branch_angle(in));
}
std::optional<Real> breeches_straight(const Zeta_Inputs& in) { return zeta_breeches_straight(field(in, 2)); }
std::optional<Real> breeches_curved(const Zeta_Inputs& in) { return zeta_breeches_curved(field(in, 1), field(in, 2)); }
std::optional<Real> corrugated_compensator(const Zeta_Inputs& in) { return zeta_corrugated_compensator(field(in, 2)); }
std::optional<Real> u_bend(const Zeta_Inputs& in) { return zeta_u_bend(field(in, 1), field(in, 2)); }
std::optional<Real> gate_valve(const Zeta_Inputs& in) { return zeta_gate_valve(field(in, 1), field(in, 2)); }
std::optional<Real> plug_cock(const Zeta_Inputs& in) { return zeta_plug_cock(field(in, 2)); }
std::optional<Real> butterfly_valve(const Zeta_Inputs& in) { return zeta_butterfly_valve(field(in, 2)); }
std::optional<Real> swing_check_valve(const Zeta_Inputs& in) { return zeta_swing_check_valve(field(in, 1)); }
std::optional<Real> orifice(const Zeta_Inputs& in) { return zeta_orifice(field(in, 1), field(in, 2)); }
std::optional<Real> nozzle(const Zeta_Inputs& in) { return zeta_nozzle(field(in, 1), field(in, 2)); }
std::optional<Real> venturi_nozzle(const Zeta_Inputs& in) {
  return zeta_venturi_nozzle(field(in, 1), field(in, 2), venturi_angle(in));
}

constexpr auto Velocity_1 = Reference_Velocity::velocity_1;
constexpr auto Velocity_2 = Reference_Velocity::velocity_2;

// Rows name a reference only where it is velocity_2; the default covers the others.
constexpr Kind_Zeta computed(Zeta_Operation zeta, Reference_Velocity reference = Velocity_1) {
  return {reference, zeta, nullptr, {}};
}
// Both operations share the one reference, velocity_1, and element_zeta needs a value from each.
constexpr Kind_Zeta computed_with_branch(Zeta_Operation zeta, Zeta_Operation zeta_branch) {
  return {Velocity_1, zeta, zeta_branch, {}};
}
constexpr Kind_Zeta fixed(Fixed_Zeta zeta, Reference_Velocity reference = Velocity_1) {
  return {reference, nullptr, nullptr, zeta};
}

// One row per kind, in kind order.
constexpr Kind_Zeta inlets[] = {
    fixed({0.5, 0.25}),      // 2.1 "scharfkantig" / "gebrochen"
    fixed(same(0.05)),       // 2.2
    computed(inlet_angled),  // 2.3
    fixed({3.0, 1.0}),       // 2.4 "scharfkantig" / "gebrochen"
};
// Expansions refer to the larger pipe's velocity except the diffuser.
constexpr Kind_Zeta cross_sections[] = {
    computed(sudden_expansion, Velocity_2),    // 3.1
    computed(gradual_expansion),               // 3.2
    computed(sudden_contraction, Velocity_2),  // 3.3
    fixed(same(0.05), Velocity_2),             // 3.4
};
// A row's position is its kind number: the first row is 4.1, so a row inserted in the middle would
// renumber the kinds after it.
constexpr Kind_Zeta bends[] = {
    computed(circular_bend),     // 4.1
    computed(segment_bend),      // 4.2
    computed(cast_iron_bend),    // 4.3
    computed(rectangular_bend),  // 4.4
    computed(knee),              // 4.5
    computed(rectangular_knee),  // 4.6
};
// 5.5 and 5.6 are the only rows in these tables with a branch operation; for other kinds
// element_zeta does not set zeta_branch.
constexpr Kind_Zeta branches[] = {
    fixed(same(1.3)),                                       // 5.1
    fixed(same(5.0)),                                       // 5.2
    fixed(same(0.7)),                                       // 5.3
    fixed(same(0.9)),                                       // 5.4
    computed_with_branch(dividing_run, dividing_branch),    // 5.5
    computed_with_branch(combining_run, combining_branch),  // 5.6
    computed(breeches_straight),                            // 5.7
    computed(breeches_curved),                              // 5.8
};
constexpr Kind_Zeta expansion_joints[] = {
    computed(corrugated_compensator),  // 6.1
    fixed({0.7, 1.4}),                 // 6.2 "Glattrohr" / "Faltrohr"
    computed(u_bend),                  // 6.3
};
// 7.1 gives 6.5 with first_option set and 4.0 without.
constexpr Kind_Zeta valves[] = {
    fixed({6.5, 4.0}),          // 7.1 "geschmiedet" / "gegossen"
    fixed(same(2.0)),           // 7.2
    fixed(same(3.0)),           // 7.3
    computed(gate_valve),       // 7.4
    computed(plug_cock),        // 7.5
    computed(butterfly_valve),  // 7.6
};
constexpr Kind_Zeta check_valves[] = {
    fixed(same(5.5)),             // 8.1
    fixed(same(2.5)),             // 8.2
    computed(swing_check_valve),  // 8.3
};
constexpr Kind_Zeta throttles[] = {
    computed(orifice),         // 9.1
    computed(nozzle),          // 9.2
    computed(venturi_nozzle),  // 9.3
};

// Groups with a zeta start at 2, so group 2 maps to index 0 and group 9, the throttles, to index
// 7. The tables below must stand in the order of their group numbers.
constexpr Element_Group First_Zeta_Group = 2;
// Spans let tables of three to eight rows share one array, each with its own length for the range
// check. The tables have static storage, so pointers to their rows stay valid.
constexpr std::span<const Kind_Zeta> zeta_groups[] = {
    inlets, cross_sections, bends, branches, expansion_joints, valves, check_valves, throttles,
};

// Turns the 1-based selection into a row, or null outside the tables: group 5, kind 6 leads to
// table 3, row 5, counted from 0.
const Kind_Zeta* find_kind(Element_Selection selection) {
  const int group_index = selection.group - First_Zeta_Group;
  // The signed comparison catches a group below the first, such as 1 giving -1, before it could
  // serve as an index; the kind is checked the same way.
  if (group_index < 0 || group_index >= static_cast<int>(std::size(zeta_groups))) return nullptr;
  const auto kinds = zeta_groups[group_index];
  const int kind_index = selection.kind - 1;
  if (kind_index < 0 || kind_index >= static_cast<int>(kinds.size())) return nullptr;
  return &kinds[static_cast<std::size_t>(kind_index)];
}

}  // namespace

std::optional<Real> zeta_constant(Element_Selection selection, bool first_option) {
  const Kind_Zeta* kind = find_kind(selection);
  if (kind == nullptr || kind->zeta != nullptr) return std::nullopt;
  return first_option ? kind->fixed.first : kind->fixed.second;
}

// All or nothing: an unknown kind or an operation without a value gives no result at all, so a
// caller never gets a run's zeta without the branch value that belongs to it.
std::optional<Element_Zeta> element_zeta(const Zeta_Inputs& inputs) {
  const Kind_Zeta* kind = find_kind(inputs.selection);
  if (kind == nullptr) return std::nullopt;

  Element_Zeta result;
  result.reference = kind->reference;
  if (kind->zeta == nullptr) {
    result.zeta = inputs.first_option ? kind->fixed.first : kind->fixed.second;
  } else {
    const auto zeta = kind->zeta(inputs);
    if (!zeta) return std::nullopt;
    result.zeta = *zeta;
  }
  // The branch operation gets the same inputs as the first one, and its value is stored beside the
  // run's instead of replacing it.
  if (kind->zeta_branch != nullptr) {
    result.zeta_branch = kind->zeta_branch(inputs);
    if (!result.zeta_branch) return std::nullopt;
  }
  return result;
}
