// SPDX-License-Identifier: MIT
#include "core/zeta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/zeta_operations.h"
#include "element/catalogue.h"

namespace {

// Default medium: 1 m^3/h, and the branch-flow prompt's template 0,5.
constexpr Real Default_Volume_Flow = 1.0;
// Half of the total flow, so 5.5 and 5.6 are read at q = 0.5 / 1.0 = 0.5.
constexpr Real Default_Branch_Flow = 0.5;

// The inputs the run hands over for a kind left at its catalogue defaults.
Zeta_Inputs default_inputs(Element_Selection selection, bool first_option) {
  Zeta_Inputs in;
  in.selection = selection;
  in.first_option = first_option;
  in.volume_flow = Default_Volume_Flow;
  in.branch_flow = Default_Branch_Flow;
  // Fields are stored in the order in which the catalogue lists them, and the tests below rely on
  // that position. The array has four places and the index is not checked, so a kind must not
  // define more than four fields.
  std::size_t n = 0;
  for (const Field_Definition& f : field_definitions(selection.group, selection.kind)) {
    const Parsed_Real parsed = parse_real(f.default_text);
    // A non-fatal check, because the fatal ones return without a value and cannot stand in a
    // function that returns the inputs. After a failure the parsed value is stored all the same
    // and the caller goes on.
    EXPECT_TRUE(parsed.ok()) << element_code_text(selection) << " default " << f.default_text;
    in.field[n++] = parsed.value;
  }
  // Formed for every kind from its first two fields, whatever they mean there. For the rectangular
  // bend 50 x 20 it is 2 · 50 · 20 / 70 = 28.571, which with R = 100 gives the R/dh = 3.5 of the
  // cases below.
  in.hydraulic_diameter = 2 * in.field[0] * in.field[1] / (in.field[0] + in.field[1]);
  return in;
}

// An empty zeta_branch is an expectation too: the result must then carry no branch value, not
// merely an unchecked one.
struct Default_Case {
  Element_Selection selection;
  bool first_option;
  Real zeta;
  std::optional<Real> zeta_branch;
  const char* why;
};

// Every kind of groups 2 to 9 at its defaults, each option where the kind
// has a choice; the values worked out by hand from the tables.
const Default_Case Default_Cases[] = {
    {{2, 1}, true, 0.5, {}, "sharp inlet, scharfkantig"},
    {{2, 1}, false, 0.25, {}, "sharp inlet, gebrochen"},
    {{2, 2}, true, 0.05, {}, "rounded inlet"},
    {{2, 3}, true, 0.5 + 0.3 * std::sqrt(0.5) + 0.1, {}, "angled inlet at 45"},
    {{2, 4}, true, 3.0, {}, "protruding inlet, scharfkantig"},
    {{2, 4}, false, 1.0, {}, "protruding inlet, gebrochen"},
    {{3, 1}, true, 9, {}, "sudden expansion 50 to 100"},
    {{3, 2}, true, 0.5625 * 0.43, {}, "diffuser 50 to 100 at w = 10"},
    {{3, 3}, true, 0.35, {}, "sudden contraction 100 to 50"},
    {{3, 4}, true, 0.05, {}, "gradual contraction"},
    {{4, 1}, true, 0.14, {}, "circular bend R/D = 2, glatt"},
    {{4, 1}, false, 0.3, {}, "circular bend R/D = 2, rauh"},
    {{4, 2}, true, 0.25, {}, "segment bend at 90"},
    {{4, 3}, true, 1.5, {}, "cast-iron bend DN 100"},
    {{4, 4}, true, 0.1175 * 0.4, {}, "rectangular bend 50 x 20, R/dh = 3.5, glatt"},
    {{4, 4}, false, 0.2475 * 0.4, {}, "rectangular bend 50 x 20, R/dh = 3.5, rauh"},
    {{4, 5}, true, 0.24, {}, "circular knee at 45, glatt"},
    {{4, 5}, false, 0.32, {}, "circular knee at 45, rauh"},
    {{4, 6}, true, 0.52, {}, "rectangular knee at 45"},
    {{5, 1}, true, 1.3, {}, "tee, sharp"},
    {{5, 2}, true, 5.0, {}, "tee, spherical"},
    {{5, 3}, true, 0.7, {}, "tee, rounded, flat bottom"},
    {{5, 4}, true, 0.9, {}, "tee, spherical, rounded neck"},
    {{5, 5}, true, 0.015, 0.44, "dividing at 45, q = 0.5"},
    {{5, 5}, false, 0.01, 0.92, "dividing at 90, q = 0.5"},
    {{5, 6}, true, 0.14, 0.11, "combining at 45, q = 0.5"},
    {{5, 6}, false, 0.355, 0.275, "combining at 90, q = 0.5"},
    {{5, 7}, true, 0.7, {}, "straight breeches at 45"},
    {{5, 8}, true, 0.4, {}, "curved breeches R/D = 1"},
    {{6, 1}, true, 0.6, {}, "compensator, 3 corrugations"},
    {{6, 2}, true, 0.7, {}, "lyre bend, Glattrohr"},
    {{6, 2}, false, 1.4, {}, "lyre bend, Faltrohr"},
    {{6, 3}, true, 0.21, {}, "U-bend L/D = 2"},
    {{7, 1}, true, 6.5, {}, "globe valve, geschmiedet"},
    {{7, 1}, false, 4.0, {}, "globe valve, gegossen"},
    {{7, 2}, true, 2.0, {}, "oblique valve"},
    {{7, 3}, true, 3.0, {}, "angle valve"},
    {{7, 4}, true, 2.06, {}, "gate valve H/D = 0.5"},
    {{7, 5}, true, 6.15, {}, "plug cock at 30"},
    {{7, 6}, true, 3.91, {}, "butterfly valve at 30"},
    {{8, 1}, true, 5.5, {}, "check valve, straight seat"},
    {{8, 2}, true, 2.5, {}, "check valve, oblique seat"},
    {{8, 3}, true, 1.5, {}, "swing check valve D = 100"},
    {{9, 1}, true, 34, {}, "orifice m = 0.25"},
    {{9, 2}, true, 11.5, {}, "nozzle m = 0.25"},
    {{9, 3}, true, 2.0, {}, "venturi m = 0.25, 15 Grad"},
    {{9, 3}, false, 3.4, {}, "venturi m = 0.25, 30 Grad"},
};

// To 1e-9, as π is taken as 3.1415926536 in the inlet formula.
void expect_near(Real actual, Real expected) {
  // Coefficients up to 1 get a fixed margin of 1e-9, larger ones a proportional margin: 34 may
  // differ by 3.4e-8.
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::abs(expected)));
}

TEST(Zeta_Dispatch, EveryKindAtItsDefaultsGivesItsValue) {
  for (const Default_Case& c : Default_Cases) {
    SCOPED_TRACE(element_code_text(c.selection) + " " + c.why);
    // Goes the whole way from the catalogue's default texts through parsing to the chosen
    // operation or constant, so a changed default in the catalogue shows here as a wrong
    // coefficient.
    const auto z = element_zeta(default_inputs(c.selection, c.first_option));
    ASSERT_TRUE(z.has_value());
    expect_near(z->zeta, c.zeta);
    // Presence has to agree before the values are compared; this makes the unchecked dereference
    // on the next line valid.
    ASSERT_EQ(z->zeta_branch.has_value(), c.zeta_branch.has_value());
    if (c.zeta_branch) expect_near(*z->zeta_branch, *c.zeta_branch);
  }
}

TEST(Zeta_Dispatch, DefaultCasesCoverEveryKindOfTheCatalogue) {
  // Counts the cases per kind. A kind with two options has two rows, yet one is enough to pass, so
  // this test does not notice a missing option.
  std::map<std::pair<int, int>, int> rows;
  for (const Default_Case& c : Default_Cases) ++rows[std::make_pair(int{c.selection.group}, int{c.selection.kind})];
  for (Element_Group g = 2; g <= 9; ++g) {
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      const auto key = std::make_pair(int{g}, int{k});
      // Indexing inserts a zero for a kind without a case, which makes the check fail instead of
      // reading a missing entry. The erase that follows removes that entry as well, so what is
      // left after the loops are cases whose kind the catalogue lacks.
      EXPECT_GT(rows[key], 0) << "no default case for " << element_code_text({g, k});
      rows.erase(key);
    }
  }
  EXPECT_TRUE(rows.empty()) << "cases for kinds the catalogue does not have";
}

TEST(Zeta_Dispatch, ReferenceVelocityOfEachKind) {
  // The reference says which velocity the coefficient must be multiplied with. The sudden
  // expansion from 50 to 100 has 9 on the velocity in the larger pipe; the velocity before it is
  // four times as high, so the same 9 applied there would give sixteen times the loss.
  struct Case {
    Element_Selection selection;
    Reference_Velocity reference;
    const char* why;
  };
  constexpr auto V1 = Reference_Velocity::velocity_1;
  constexpr auto V2 = Reference_Velocity::velocity_2;
  // Groups 2 and 3 are listed one by one because group 3 is mixed: the diffuser refers to
  // velocity_1, its three neighbours to velocity_2.
  const Case cases[] = {
      {{2, 1}, V1, "inlets refer to the pipe"},
      {{2, 2}, V1, "inlets refer to the pipe"},
      {{2, 3}, V1, "inlets refer to the pipe"},
      {{2, 4}, V1, "inlets refer to the pipe"},
      {{3, 1}, V2, "sudden expansion: the larger pipe after it"},
      {{3, 2}, V1, "diffuser: the pipe before it"},
      {{3, 3}, V2, "sudden contraction: the smaller pipe after it"},
      {{3, 4}, V2, "gradual contraction: the smaller pipe after it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.selection) + " " + c.why);
    const auto z = element_zeta(default_inputs(c.selection, true));
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(z->reference, c.reference);
  }
  // The remaining groups share one answer, so the loop takes its kinds from the catalogue and a
  // kind added there is tested without a new row. Its defaults must then yield a coefficient, or
  // the assertion inside stops the test.
  for (Element_Group g = 4; g <= 9; ++g) {
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      SCOPED_TRACE(element_code_text({g, k}));
      const auto z = element_zeta(default_inputs({g, k}, true));
      ASSERT_TRUE(z.has_value());
      EXPECT_EQ(z->reference, V1) << "groups 4 to 9 refer to their own section";
    }
  }
}

TEST(Zeta_Dispatch, FixedValuesFollowTheChoiceAndTheFieldsDoNot) {
  struct Case {
    Element_Selection selection;
    Real first;
    Real second;
    const char* why;
  };
  // Kinds without a choice carry the same number twice: the option must be ignored there, not
  // rejected.
  const Case cases[] = {
      {{2, 1}, 0.5, 0.25, "sharp inlet"},  {{2, 2}, 0.05, 0.05, "rounded inlet"},
      {{2, 4}, 3.0, 1.0, "protruding"},    {{3, 4}, 0.05, 0.05, "gradual contraction"},
      {{5, 1}, 1.3, 1.3, "tee 5.1"},       {{5, 2}, 5.0, 5.0, "tee 5.2"},
      {{5, 3}, 0.7, 0.7, "tee 5.3"},       {{5, 4}, 0.9, 0.9, "tee 5.4"},
      {{6, 2}, 0.7, 1.4, "lyre bend"},     {{7, 1}, 6.5, 4.0, "globe valve"},
      {{7, 2}, 2.0, 2.0, "oblique valve"}, {{7, 3}, 3.0, 3.0, "angle valve"},
      {{8, 1}, 5.5, 5.5, "check valve"},   {{8, 2}, 2.5, 2.5, "check valve, oblique"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.selection) + " " + c.why);
    // Compares an optional with a plain number. An empty optional is unequal to any number, so a
    // missing constant fails here without being dereferenced.
    EXPECT_EQ(zeta_constant(c.selection, true), c.first);
    EXPECT_EQ(zeta_constant(c.selection, false), c.second);
    // Overwrites the first two fields over a wide span while the second option stays selected. The
    // coefficient must remain exactly the constant, so equality is used without a tolerance.
    for (Real diameter : {10.0, 100.0, 2000.0}) {
      Zeta_Inputs in = default_inputs(c.selection, false);
      in.field[0] = diameter;
      in.field[1] = diameter / 2;
      const auto z = element_zeta(in);
      ASSERT_TRUE(z.has_value());
      EXPECT_EQ(z->zeta, c.second) << "D = " << diameter;
    }
  }
}

TEST(Zeta_Dispatch, KindsWithAnOperationHaveNoConstant) {
  // The first element names its type so that the element type of the list can be deduced; the bare
  // pairs after it then convert to it. Kinds both with and without options are sampled.
  for (Element_Selection s : {Element_Selection{2, 3}, {3, 1}, {4, 4}, {5, 5}, {6, 1}, {9, 3}}) {
    SCOPED_TRACE(element_code_text(s));
    EXPECT_FALSE(zeta_constant(s, true).has_value());
  }
}

TEST(Zeta_Dispatch, FieldsAndChoicesReachTheirOperation) {
  // Inputs off the defaults, so that a swapped field or option shows.
  const auto inputs = [](Element_Selection s, std::array<Real, 4> f, bool first) {
    Zeta_Inputs in;
    in.selection = s;
    in.field = f;
    in.first_option = first;
    in.volume_flow = 10;
    in.branch_flow = 3;
    in.hydraulic_diameter = 40;
    return in;
  };
  struct Case {
    Zeta_Inputs inputs;
    std::optional<Real> expected;
    const char* why;
  };
  // The expected values come from calling the operations directly, so these cases prove the wiring
  // of fields and options and not the table numbers. An error inside an operation would appear on
  // both sides and has to be caught by the operation's own tests.
  const Case cases[] = {
      {inputs({2, 3}, {80, 30, 0, 0}, true), zeta_inlet_angled(30), "2.3 angle in field 2"},
      {inputs({3, 2}, {40, 90, 7, 0}, true), zeta_gradual_expansion(40, 90, 7), "3.2 w field 3"},
      {inputs({4, 1}, {40, 200, 120, 0}, false), zeta_circular_bend(40, 200, 120, Surface::rough),
       "4.1 second option is rough"},
      {inputs({4, 2}, {100, 40, 0, 0}, true), zeta_segment_bend(40), "4.2 angle in field 2"},
      {inputs({4, 4}, {50, 30, 200, 150}, true), zeta_rectangular_bend(50, 30, 200, 150, 40, Surface::smooth),
       "4.4 takes the run's hydraulic diameter"},
      {inputs({4, 5}, {100, 60, 0, 0}, false), zeta_knee(60, Surface::rough), "4.5 rough knee"},
      {inputs({4, 6}, {100, 60, 75, 0}, true), zeta_rectangular_knee(75), "4.6 angle field 3"},
      {inputs({5, 5}, {100, 0, 0, 0}, false), zeta_dividing_run(10, 3, Branch_Angle::degrees_90),
       "5.5 second option is 90°"},
      {inputs({5, 6}, {100, 0, 0, 0}, true), zeta_combining_run(10, 3, Branch_Angle::degrees_45),
       "5.6 first option is 45°"},
      {inputs({5, 7}, {100, 60, 0, 0}, true), zeta_breeches_straight(60), "5.7 angle field 2"},
      {inputs({5, 8}, {100, 150, 0, 0}, true), zeta_breeches_curved(100, 150), "5.8 R over D"},
      {inputs({6, 1}, {100, 7, 0, 0}, true), zeta_corrugated_compensator(7), "6.1 n field 2"},
      {inputs({6, 3}, {100, 100, 0, 0}, true), zeta_u_bend(100, 100), "6.3 L over D"},
      {inputs({7, 4}, {100, 45, 0, 0}, true), zeta_gate_valve(100, 45), "7.4 H over D"},
      {inputs({7, 5}, {100, 45, 0, 0}, true), zeta_plug_cock(45), "7.5 angle field 2"},
      {inputs({7, 6}, {100, 65, 0, 0}, true), zeta_butterfly_valve(65), "7.6 angle field 2"},
      {inputs({8, 3}, {75, 0, 0, 0}, true), zeta_swing_check_valve(75), "8.3 D field 1"},
      {inputs({9, 1}, {100, 60, 0, 0}, true), zeta_orifice(100, 60), "9.1 bore field 2"},
      {inputs({9, 2}, {100, 60, 0, 0}, true), zeta_nozzle(100, 60), "9.2 bore field 2"},
      {inputs({9, 3}, {100, 60, 0, 0}, false), zeta_venturi_nozzle(100, 60, Venturi_Angle::degrees_30),
       "9.3 second option is 30°"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Makes sure that the chosen arguments lie inside the table, since an empty expectation could
    // not show which field was used.
    ASSERT_TRUE(c.expected.has_value());
    const auto z = element_zeta(c.inputs);
    ASSERT_TRUE(z.has_value());
    // Exact equality is right here: both sides run the same operation on the same arguments.
    EXPECT_EQ(z->zeta, *c.expected);
  }
}

TEST(Zeta_Dispatch, BranchPiecesGiveBothValuesOrNone) {
  // Second option, so the 90 degree rows, with q = 8 / 10 = 0.8. Both coefficients must come from
  // the same share and the same angle.
  Zeta_Inputs in = default_inputs({5, 6}, false);
  in.volume_flow = 10;
  in.branch_flow = 8;
  auto z = element_zeta(in);
  ASSERT_TRUE(z.has_value());
  EXPECT_EQ(z->zeta, zeta_combining_run(10, 8, Branch_Angle::degrees_90));
  EXPECT_EQ(z->zeta_branch, zeta_combining_branch(10, 8, Branch_Angle::degrees_90));

  // The share becomes -0.1. The whole result must be empty, not a result in which one of the two
  // coefficients is missing.
  in.branch_flow = -1;
  EXPECT_FALSE(element_zeta(in).has_value()) << "a negative branch flow has no share";
  // The other inputs are kept, so this is the dividing piece at its second option with q = 10.5 /
  // 10 = 1.05.
  in.selection = {5, 5};
  in.branch_flow = 10.5;
  EXPECT_FALSE(element_zeta(in).has_value()) << "more branch flow than total flow";
  const auto breeches = element_zeta(default_inputs({5, 7}, true));
  ASSERT_TRUE(breeches.has_value());
  EXPECT_FALSE(breeches->zeta_branch.has_value()) << "only 5.5 and 5.6 have a branching pipe";
}

TEST(Zeta_Dispatch, NothingOutsideATableNorForSelectionsWithoutZeta) {
  struct Case {
    Zeta_Inputs inputs;
    const char* why;
  };
  // n counts fields from 1, as the case labels do, and is shifted to the array index. The other
  // fields keep their defaults, so the one changed value is what leaves the table: 250 in field 2
  // of 5.8, with D = 100, makes R/D = 2.5.
  const auto with = [](Element_Selection s, int n, Real value) {
    Zeta_Inputs in = default_inputs(s, true);
    in.field[static_cast<std::size_t>(n - 1)] = value;
    return in;
  };
  Zeta_Inputs bend_too_tight = default_inputs({4, 4}, true);
  // The default R is 100, so the ratio is about 0.990. That is far more than the rounding step
  // which the rectangular bend still takes as 1.
  bend_too_tight.hydraulic_diameter = 101;  // R/dh just below 1
  // The last four cases test the selection itself: groups 1 and 10 lie outside the groups with
  // coefficients, and kinds 5 and 0 lie beyond the two ends of the kind numbers in their group.
  const Case cases[] = {
      {with({3, 3}, 2, 200), "3.3 contraction read the wrong way round"},
      {with({4, 1}, 3, 181), "4.1 angle above 180"},
      {bend_too_tight, "4.4 R/dh below 1"},
      {with({4, 6}, 3, 91), "4.6 angle above 90"},
      {with({5, 8}, 2, 250), "5.8 R/D above 2"},
      {with({6, 3}, 2, -10), "6.3 negative length"},
      {with({7, 5}, 2, -5), "7.5 negative angle"},
      {with({7, 6}, 2, 71), "7.6 angle above 70"},
      {with({9, 1}, 2, 80), "9.1 m = 0.64"},
      {{Element_Selection{1, 1}, {}, true, 1, 0, 0}, "straight pipes have friction, not zeta"},
      {{Element_Selection{10, 1}, {}, true, 1, 0, 0}, "height difference"},
      {{Element_Selection{2, 5}, {}, true, 1, 0, 0}, "no kind 2.5"},
      {{Element_Selection{9, 0}, {}, true, 1, 0, 0}, "no kind 9.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(element_zeta(c.inputs).has_value());
  }
}

TEST(Zeta_Dispatch, RectangularBendAtTenFormedBothWays) {
  // Fields 6, 19, 91,2 mm: the check's ratio is exactly 10, R over the run's
  // hydraulic diameter a few ulps above.
  Zeta_Inputs in;
  in.selection = {4, 4};
  in.field = {6, 19, 91.2, 90};
  // Has to be written as the product divided by the sum, as in default_inputs. Another grouping
  // could round to a different double and lose the ratio just above 10.
  in.hydraulic_diameter = 2 * in.field[0] * in.field[1] / (in.field[0] + in.field[1]);
  // Both assertions check the premise: one way of forming the ratio gives exactly 10, the other a
  // little more. Without that gap the test would say nothing about the end of the table.
  ASSERT_EQ((in.field[0] + in.field[1]) * in.field[2] / (2 * in.field[0] * in.field[1]), 10.0);
  ASSERT_GT(in.field[2] / in.hydraulic_diameter, 10.0);
  for (bool smooth : {true, false}) {
    SCOPED_TRACE(smooth ? "glatt" : "rauh");
    in.first_option = smooth;
    const auto z = element_zeta(in);
    ASSERT_TRUE(z.has_value()) << "a ratio the check let by must have a value";
    // At R/dh = 10 the rows give 0.11 and 0.2, and H/B = 19/6 is above 1, so its root 1.7795
    // scales them to about 0.1957 and 0.3559.
    expect_near(z->zeta, (smooth ? 0.11 : 0.2) * std::sqrt(19.0 / 6.0));
  }
}

}  // namespace
