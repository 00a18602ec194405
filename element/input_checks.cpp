// SPDX-License-Identifier: MIT
#include "element/input_checks.h"

#include <array>
#include <span>

#include "core/text.h"
#include "element/catalogue.h"
#include "model/message.h"
#include "model/run_context.h"
#include "model/session.h"

namespace {

// Counted in characters, with the "&n. " prefix included, so at most 31 characters of a label
// reach a message.
constexpr std::size_t Label_Capacity = 35;
constexpr std::size_t Label_Prefix_Length = 4;  // "&1. "

// The whole entry of an edit control, selected after a range message.
constexpr Text_Selection Whole_Entry{0, 7};

// ---- Plausibility rules -----------------------------------------------------

// Field values F1 to F4, indexed from 1 as the rules name them.
struct Values {
  // One slot more than there are fields: slot 0 stays zero, so F1 to F4 can be indexed by their
  // own numbers without an offset. The index is not range-checked.
  std::array<Real, Max_Fields + 1> f{};
  constexpr Real operator[](int n) const { return f[static_cast<std::size_t>(n)]; }
};

// One plausibility rule on the values taken together. `violated` returns true for a bad entry, not
// for a good one. The lambdas below capture nothing, so they convert to plain function pointers
// and the whole rule can be a compile-time constant.
struct Rule {
  bool (*violated)(const Values& f);
  std::string_view text;
  int focus;  // field that receives the focus
};

// Radius over the hydraulic diameter of the B x H section of 4.4.
constexpr Real bend_ratio(const Values& f) { return (f[1] + f[2]) * f[3] / (2 * f[1] * f[2]); }
// Divides without a guard of its own, so the caller must test `both_positive` first. With D1 = 100
// and D2 = 50 the ratio is 0.25.
constexpr Real opening_ratio(const Values& f) { return (f[2] / f[1]) * (f[2] / f[1]); }
// Guards the rules that divide by an entry. A zero or negative entry has already been reported by
// the range steps that precede these rules in every list, so staying silent here loses nothing and
// avoids a second, misleading message.
constexpr bool both_positive(const Values& f) { return f[1] > 0 && f[2] > 0; }

// Equal diameters are refused too. There is no guard for positive values, so two zero entries
// bring up this message in addition to the two range messages.
constexpr Rule A1{[](const Values& f) { return f[1] <= f[2]; },
                  "Falsche Eingabe im Eingabefeld!\rDer Rohrdurchmesser D muß größer sein als der "
                  "Rohrinnendurchmesser Di!",
                  1};
// A ratio of exactly 100 passes; D = 500 with Di = 4 gives 125 and is refused. For positive
// entries this and A1 exclude each other, since A1 needs a ratio of at most 1.
constexpr Rule A2{[](const Values& f) { return both_positive(f) && f[1] / f[2] > 100; },
                  "Falsche Eingabe im Eingabefeld!\rRohrdurchmesser/Rohrinnendurchmesser darf höchstens 100 "
                  "betragen!",
                  1};
// For the expansions. Equal diameters are refused here and in C2 alike, so a kind of group 3
// always needs a real change of diameter.
constexpr Rule C1{[](const Values& f) { return f[1] >= f[2]; },
                  "Falsche Eingabe im Eingabefeld!\rDer Rohrdurchmesser D1 muß kleiner sein als der "
                  "Rohrdurchmesser D2!",
                  1};
constexpr Rule C2{[](const Values& f) { return f[2] >= f[1]; },
                  "Falsche Eingabe im Eingabefeld!\rDer Rohrdurchmesser D1 muß größer sein als der "
                  "Rohrdurchmesser D2!",
                  1};
constexpr std::string_view B1_Text = "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 180 Grad betragen!";
// The same limit twice, because the angle is field 3 in kind 4.1 and field 4 in kind 4.4. Exactly
// 180 passes.
constexpr Rule B1_Field_3{[](const Values& f) { return f[3] > 180; }, B1_Text, 3};
constexpr Rule B1_Field_4{[](const Values& f) { return f[4] > 180; }, B1_Text, 4};
// "Rohrdurchmsser" is how the message has always read.
constexpr Rule B2{[](const Values& f) { return both_positive(f) && (f[2] / f[1] > 10 || f[2] / f[1] < 1); },
                  "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Radius R zum Rohrdurchmsser D muß im "
                  "folgenden Bereich liegen:\rMaximalwert: 10\rMinimalwert:  1",
                  1};
constexpr std::string_view Angle_90_Text =
    "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 90 Grad betragen!";
// Exactly 90 passes, unlike a `range_below` step with a maximum of 90, which refuses it.
constexpr Rule B3{[](const Values& f) { return f[2] > 90; }, Angle_90_Text, 2};
// Both limits are themselves valid. The test has no guard, so an entry of 0 gets the range message
// and then this one.
constexpr Rule B4{[](const Values& f) { return f[1] < 50 || f[1] > 500; },
                  "Falsche Eingabe im Eingabefeld!\rDie Nennweite DN muß im folgenden Bereich "
                  "liegen:\rMaximalwert: 500 mm\rMinimalwert:  50 mm",
                  1};
// With B = 100, H = 50 and R = 60 the ratio is 150 * 60 / 10000 = 0.9, so the radius is too small.
// A ratio of exactly 1 passes.
constexpr Rule B5{[](const Values& f) { return both_positive(f) && bend_ratio(f) < 1; },
                  "Falsche Eingabe im Eingabefeld!\rMit den angegebenen Daten kann keine Berechnung "
                  "durchgeführt werden!\rBitte vergrößern Sie den Radius R oder verkleinern Sie die Rohrbreite "
                  "B oder die Rohrhöhe H.",
                  1};
// The other end of the same range: for B = 100 and H = 50, R = 700 gives 10.5 and is refused,
// while exactly 10 passes. B5 and B6 are separate rules because the advice to the user is
// opposite.
constexpr Rule B6{[](const Values& f) { return both_positive(f) && bend_ratio(f) > 10; },
                  "Falsche Eingabe im Eingabefeld!\rMit den angegebenen Daten kann keine Berechnung "
                  "durchgeführt werden!\rBitte verkleinern Sie den Radius R oder vergrößern Sie die Rohrbreite "
                  "B oder die Rohrhöhe H.",
                  1};
constexpr std::string_view B7_Text =
    "Falsche Eingabe im Eingabefeld!\rDer Abknickwinkel w darf maximal 90 Grad betragen!";
// The angle is field 2 in kind 4.5 and field 3 in kind 4.6, hence two rules with one text; each
// puts the focus on its own angle field.
constexpr Rule B7_Field_2{[](const Values& f) { return f[2] > 90; }, B7_Text, 2};
constexpr Rule B7_Field_3{[](const Values& f) { return f[3] > 90; }, B7_Text, 3};
constexpr Rule V1{[](const Values& f) { return f[2] > 90; }, Angle_90_Text, 2};
// With D = 100 a radius from 50 to 200 passes, both ends included; 40 gives 0.4 and is refused.
// The focus goes to field 2, where B2 sends it to field 1.
constexpr Rule V2{[](const Values& f) { return both_positive(f) && (f[2] / f[1] < 0.5 || f[2] / f[1] > 2.0); },
                  "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Radius R zum Rohrdurchmesser D muß im "
                  "folgenden Bereich liegen:\rMaximalwert: 2,0\rMinimalwert: 0,5",
                  2};
// Only the divisor is guarded, because a length of zero is a valid entry and gives a ratio of 0.
// With D = 50 a length of 500 still passes; 600 gives 12 and is refused.
constexpr Rule D1{[](const Values& f) { return f[1] > 0 && f[2] / f[1] > 10; },
                  "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Rohrlänge L zum Rohrdurchmesser D darf "
                  "den Wert von 10 nicht übersteigen!",
                  1};
// With D = 200 the height may run from 25 to 200, both ends included; 20 gives 0.1 and is refused.
constexpr Rule G1{[](const Values& f) { return both_positive(f) && (f[2] / f[1] < 0.125 || f[2] / f[1] > 1.0); },
                  "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Höhe H zum Rohrdurchmesser D muß im "
                  "folgenden Bereich liegen:\rMaximalwert: 1,0\rMinimalwert: 0,125",
                  1};
constexpr Rule G2{[](const Values& f) { return f[2] > 50; },
                  "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 50 Grad betragen!", 2};
constexpr Rule G3{[](const Values& f) { return f[2] > 70; },
                  "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 70 Grad betragen!", 2};
// Opening ratio m = (D2/D1)^2 of the orifice, nozzle and venturi nozzle.
constexpr Rule T1_Orifice{
    [](const Values& f) { return both_positive(f) && (opening_ratio(f) < 0.05 || opening_ratio(f) > 0.6); },
    "Falsche Eingabe im Eingabefeld!\rDas Öffnungsverhältnis der Blende (D2/D1)^2 muß im folgenden Bereich "
    "liegen:\rMaximalwert: 0,6\rMinimalwert: 0,05",
    1};
// The limits differ from the orifice at both ends. D1 = 100 with D2 = 80 gives 0.64, which passes
// here but not for the orifice; D2 = 30 gives 0.09, which passes there but not here.
constexpr Rule T1_Nozzle{
    [](const Values& f) { return both_positive(f) && (opening_ratio(f) < 0.1 || opening_ratio(f) > 0.7); },
    "Falsche Eingabe im Eingabefeld!\rDas Öffnungsverhältnis der Blende (D2/D1)^2 muß im folgenden Bereich "
    "liegen:\rMaximalwert: 0,7\rMinimalwert: 0,1",
    1};
// Takes the lower limit of the nozzle and the upper limit of the orifice, so 0.64 and 0.09 are
// both refused here.
constexpr Rule T1_Venturi{
    [](const Values& f) { return both_positive(f) && (opening_ratio(f) < 0.1 || opening_ratio(f) > 0.6); },
    "Falsche Eingabe im Eingabefeld!\rDas Öffnungsverhältnis der Blende (D2/D1)^2 muß im folgenden Bereich "
    "liegen:\rMaximalwert: 0,6\rMinimalwert: 0,1",
    1};

// ---- Steps of each kind -----------------------------------------------------

enum class Step_Kind {
  range,         // check_field_value without a maximum
  range_below,   // check_field_value with a maximum
  not_negative,  // zero is a valid entry, a negative one has no table value
  rule,
};

// One step of a kind's list. Which members count depends on `kind`: `maximum` only for
// `range_below`, `rule` only for a rule step, whose `field` stays 0. Build steps with the helpers
// below, which keep these combinations right; the check follows `rule` without a null test.
struct Check_Step {
  Step_Kind kind;
  int field = 0;
  Real maximum = 0;
  const Rule* rule = nullptr;
};

constexpr Check_Step range(int n) { return {Step_Kind::range, n}; }
constexpr Check_Step range_below(int n, Real maximum) { return {Step_Kind::range_below, n, maximum}; }
constexpr Check_Step not_negative(int n) { return {Step_Kind::not_negative, n}; }
// Keeps the address of the rule, not a copy, so the rule must outlive the table. The constexpr
// rules above have static storage and meet this.
constexpr Check_Step rule(const Rule& r) { return {Step_Kind::rule, 0, 0, &r}; }

constexpr Check_Step Range_1[] = {range(1)};
constexpr Check_Step Range_1_2[] = {range(1), range(2)};
constexpr Check_Step Range_1_2_3[] = {range(1), range(2), range(3)};
// The order of the steps is the order of the messages. The range steps come first because A2 says
// nothing about entries that are not positive and relies on them to report those.
constexpr Check_Step Annulus_Steps[] = {range(1), range(2), range(3), rule(A1), rule(A2)};
// The angle must stay below 90: 89.9 passes, 90 does not.
constexpr Check_Step Inlet_At_Angle_Steps[] = {range(1), range_below(2, 90)};
constexpr Check_Step Expansion_Sudden_Steps[] = {range(1), range(2), rule(C1)};
// The angle comes after the comparison of the diameters, so its message appears last when both are
// wrong.
constexpr Check_Step Expansion_Gradual_Steps[] = {range(1), range(2), rule(C1), range_below(3, 90)};
constexpr Check_Step Contraction_Steps[] = {range(1), range(2), rule(C2)};
constexpr Check_Step Circular_Bend_Steps[] = {range(1), range(2), range(3), rule(B1_Field_3), rule(B2)};
constexpr Check_Step Segment_Bend_Steps[] = {range(1), range(2), rule(B3)};
constexpr Check_Step Cast_Iron_Bend_Steps[] = {range(1), rule(B4)};
constexpr Check_Step Rectangular_Bend_Steps[] = {range(1),         range(2), range(3), range(4),
                                                 rule(B1_Field_4), rule(B5), rule(B6)};
constexpr Check_Step Circular_Knee_Steps[] = {range(1), range(2), rule(B7_Field_2)};
constexpr Check_Step Rectangular_Knee_Steps[] = {range(1), range(2), range(3), rule(B7_Field_3)};
constexpr Check_Step Breeches_Straight_Steps[] = {range(1), range(2), rule(V1)};
constexpr Check_Step Breeches_Curved_Steps[] = {range(1), range(2), rule(V2)};
// Field 2 may be zero here, so it gets `not_negative` instead of `range`; the cock and butterfly
// lists do the same for their angle.
constexpr Check_Step U_Bend_Steps[] = {range(1), not_negative(2), rule(D1)};
constexpr Check_Step Gate_Valve_Steps[] = {range(1), range(2), rule(G1)};
constexpr Check_Step Cock_Steps[] = {range(1), not_negative(2), rule(G2)};
constexpr Check_Step Butterfly_Steps[] = {range(1), not_negative(2), rule(G3)};
constexpr Check_Step Orifice_Steps[] = {range(1), range(2), rule(T1_Orifice)};
constexpr Check_Step Nozzle_Steps[] = {range(1), range(2), rule(T1_Nozzle)};
constexpr Check_Step Venturi_Steps[] = {range(1), range(2), rule(T1_Venturi)};

// Ties a selection to its list. The span only points at one of the static arrays above, so entries
// can share a list, as many kinds do with `Range_1`.
struct Kind_Checks {
  Element_Group group;
  Element_Kind kind;
  std::span<const Check_Step> steps;
};

// Group 10 is not checked: a height difference may be zero or negative.
constexpr Kind_Checks Checks[] = {
    {1, 1, Range_1_2},
    {1, 2, Range_1_2_3},
    {1, 3, Annulus_Steps},
    {1, 4, Range_1_2_3},
    {1, 5, Range_1_2_3},
    {2, 1, Range_1},
    {2, 2, Range_1},
    {2, 3, Inlet_At_Angle_Steps},
    {2, 4, Range_1},
    {3, 1, Expansion_Sudden_Steps},
    {3, 2, Expansion_Gradual_Steps},
    {3, 3, Contraction_Steps},
    {3, 4, Contraction_Steps},
    {4, 1, Circular_Bend_Steps},
    {4, 2, Segment_Bend_Steps},
    {4, 3, Cast_Iron_Bend_Steps},
    {4, 4, Rectangular_Bend_Steps},
    {4, 5, Circular_Knee_Steps},
    {4, 6, Rectangular_Knee_Steps},
    {5, 1, Range_1},
    {5, 2, Range_1},
    {5, 3, Range_1},
    {5, 4, Range_1},
    {5, 5, Range_1},
    {5, 6, Range_1},
    {5, 7, Breeches_Straight_Steps},
    {5, 8, Breeches_Curved_Steps},
    {6, 1, Range_1_2},
    {6, 2, Range_1},
    {6, 3, U_Bend_Steps},
    {7, 1, Range_1},
    {7, 2, Range_1},
    {7, 3, Range_1},
    {7, 4, Gate_Valve_Steps},
    {7, 5, Cock_Steps},
    {7, 6, Butterfly_Steps},
    {8, 1, Range_1},
    {8, 2, Range_1},
    {8, 3, Range_1},
    {9, 1, Orifice_Steps},
    {9, 2, Nozzle_Steps},
    {9, 3, Venturi_Steps},
};

// A selection without an entry yields an empty span, so the check loop runs no step and reports
// nothing. That is how group 10 passes unchecked.
std::span<const Check_Step> checks_of(Element_Selection selection) {
  for (const Kind_Checks& entry : Checks)
    if (entry.group == selection.group && entry.kind == selection.kind) return entry.steps;
  return {};
}

// Builds the common frame of the field messages: a label "&2. X" becomes ">> X <<" on a line of
// its own, followed by `tail`, which states the demand.
std::string field_message(std::string_view label, std::string_view tail) {
  return "Der Wert im Eingabefeld \r>> " + strip_label_prefix(label) + " << \r" + std::string(tail);
}

// Shows the message, moves the focus to the field with its entry selected, and records the
// failure. `checks_ok` is only ever cleared in these checks, never set, so the caller must set it
// before a run.
void object_to_field(Calc_State& state, Run_Context& run, std::string text, Input_Field field) {
  run.show(Message{Message_Kind::input_problem, std::move(text)}, Focus_Change{field, Whole_Entry});
  state.checks_ok = false;
}

}  // namespace

// Cuts first and strips afterwards, so the prefix counts towards the 35 characters. The prefix is
// measured in bytes of the cut text because `substr` counts bytes, not characters. A label shorter
// than the prefix gives an empty string.
std::string strip_label_prefix(std::string_view label) {
  std::string cut = text_left(label, Label_Capacity);
  std::size_t prefix_bytes = text_left(cut, Label_Prefix_Length).size();
  return cut.substr(prefix_bytes);
}

// Reads every field even when an earlier one is unreadable, so each bad entry gets its own
// message. The choice is taken last, after all field messages.
void read_element_inputs(Session& session, Run_Context& run) {
  const Element_Selection selection = session.selection;
  const int field_count = static_cast<int>(field_definitions(selection.group, selection.kind).size());
  for (int n = 1; n <= field_count; ++n) read_element_field(session, run, n);

  // The stored choice changes only when there is an answer: a kind without a choice, or a question
  // still unanswered, leaves the previous option in place.
  switch (choice_definition(selection.group, selection.kind).mode) {
    case Choice_Mode::radio_upper:
    case Choice_Mode::radio_lower: session.inputs.choice.first_option = run.first_option_checked(); break;
    case Choice_Mode::surface_question:
      // Asked on every read, quiet or not, even after an unreadable field.
      if (const std::optional<bool> smooth = run.ask_surface(Surface_Question_Text))
        session.inputs.choice.first_option = *smooth;
      break;
    case Choice_Mode::none: break;
  }
}

// The text is stored before it is converted, so the field keeps what was typed even if it is no
// number. `n` counts from 1.
void read_element_field(Session& session, Run_Context& run, int n) {
  Element_Field& field = session.inputs.field(n);
  field.text = text_left(run.element_text(n), Field_Text_Capacity);
  field.value = parse_real(field.text, session.state);
  // A quiet read skips the report, and with it the clearing of `inputs_ok`; `parse_ok` then stays
  // false as a trace of the failure.
  if (!session.state.parse_ok && !session.state.quiet_read)
    report_unreadable_field(session.state, run, field.label, Input_Field::element(n));
}

// Turns a failed conversion into a message and a lasting `inputs_ok` = false. An error at position
// 3 gives the selection 2 to 3, which is the third character alone.
void report_unreadable_field(Calc_State& state, Run_Context& run, std::string_view label, Input_Field field) {
  // The conversion counts from 1; the selection from 0.
  const int p = state.parse_error_position;
  run.show(Message{Message_Kind::input_problem, "Falsche oder keine Eingabe im Eingabefeld \r>> " +
                                                    strip_label_prefix(label) + " << \rBitte berichtigen!"},
           Focus_Change{field, Text_Selection{p - 1, p}});
  // The failure moves on to `inputs_ok`, so `parse_ok` is free again for the next conversion.
  state.parse_ok = true;
  state.inputs_ok = false;
}

void check_field_value(Calc_State& state, Run_Context& run, Real value, std::string_view label, Input_Field field,
                       std::optional<Real> maximum) {
  constexpr std::string_view Positive_Tail = "muß größer als Null sein!";
  // Each test reports on its own, so the next one still runs.
  if (value < 0) object_to_field(state, run, field_message(label, Positive_Tail), field);
  // The maximum itself is refused. Without a maximum this test is skipped and only the two tests
  // against zero remain.
  if (maximum && value >= *maximum) {
    // One decimal, at least three wide: 90 reads "90,0".
    std::string bound = replace_char(format_real(*maximum, 3, 1, 12), '.', ',');
    object_to_field(state, run, field_message(label, "muß kleiner als\r>> " + bound + " << \rsein! Bitte berichtigen!"),
                    field);
  }
  // Zero has its own test but the same wording as a negative value. With a positive maximum no
  // value can fail more than one of the three tests.
  if (value == 0) object_to_field(state, run, field_message(label, Positive_Tail), field);
}

// Runs all steps without stopping at the first failure, so several messages can follow one
// another. Works on the values stored by the last read and does not convert the texts again.
void check_element_inputs(Session& session, Run_Context& run) {
  Values f;
  // Copies all slots, also those the current kind does not use; harmless, since the steps name
  // only the fields of their kind.
  for (int n = 1; n <= Max_Fields; ++n) f.f[static_cast<std::size_t>(n)] = session.inputs.field(n).value;

  for (const Check_Step& step : checks_of(session.selection)) {
    // For a rule step this is built from field 0 and not used; the rule brings its own focus
    // field.
    const Input_Field field = Input_Field::element(step.field);
    switch (step.kind) {
      case Step_Kind::range:
        check_field_value(session.state, run, f[step.field], session.inputs.field(step.field).label, field,
                          std::nullopt);
        break;
      case Step_Kind::range_below:
        check_field_value(session.state, run, f[step.field], session.inputs.field(step.field).label, field,
                          step.maximum);
        break;
      case Step_Kind::not_negative:
        // Zero passes without a message, which is the difference from a `range` step.
        if (f[step.field] < 0)
          object_to_field(session.state, run,
                          field_message(session.inputs.field(step.field).label, "darf nicht negativ sein!"), field);
        break;
      case Step_Kind::rule:
        // The rule judges several fields together, so the focus moves without selecting an entry.
        // This path does not go through `object_to_field` and must clear `checks_ok` itself.
        if (step.rule->violated(f)) {
          run.show(Message{Message_Kind::input_problem, std::string(step.rule->text)},
                   Focus_Change{Input_Field::element(step.rule->focus), std::nullopt});
          session.state.checks_ok = false;
        }
        break;
    }
  }
}
