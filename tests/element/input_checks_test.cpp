// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "element/catalogue.h"
#include "element/input_checks.h"
#include "model/message.h"
#include "model/session.h"
#include "support/script_host.h"

namespace {

// A default text as a number, without going through parse_real.
Real number_of(std::string_view text) {
  // The copy is needed because a string_view can't be changed and std::stod takes a std::string.
  // "7,5" becomes "7.5"; with the comma left in, std::stod would stop there and return 7.
  std::string t(text);
  for (char& c : t)
    if (c == ',') c = '.';
  return std::stod(t);
}

// Each caller gets a session of its own, so flags and values left by one case can't reach the
// next.
Session session_at(Element_Selection s) {
  Session session;
  select_element(session, s);
  return session;
}

// The values the element window would have read from its default texts.
void set_default_values(Session& session) {
  // Fields count from 1, hence the start value and the increment after use. The kind must already
  // be selected, because the definitions are looked up from the session's selection. Only the
  // numbers are written, which is enough for tests that go straight to the checks without reading
  // any text.
  int n = 1;
  for (const Field_Definition& f : field_definitions(session.selection.group, session.selection.kind))
    session.inputs.field(n++).value = number_of(f.default_text);
}

// The label has to arrive without its "&1. " prefix, since the message shows it that way. Zero and
// negative values both lead to this text.
std::string positive_message(std::string_view label) {
  return "Der Wert im Eingabefeld \r>> " + std::string(label) + " << \rmuß größer als Null sein!";
}
// The maximum is passed as finished text, so the caller decides on the expected format: the limit
// 90 appears as "90,0", with a comma and one decimal.
std::string maximum_message(std::string_view label, std::string_view maximum) {
  return "Der Wert im Eingabefeld \r>> " + std::string(label) + " << \rmuß kleiner als\r>> " + std::string(maximum) +
         " << \rsein! Bitte berichtigen!";
}
// Belongs to fields where zero is a valid entry, so it appears for -1 but not for 0.
std::string negative_message(std::string_view label) {
  return "Der Wert im Eingabefeld \r>> " + std::string(label) + " << \rdarf nicht negativ sein!";
}
std::string unreadable_message(std::string_view label) {
  return "Falsche oder keine Eingabe im Eingabefeld \r>> " + std::string(label) + " << \rBitte berichtigen!";
}

// The selection that goes with value messages. Entries are cut to five characters when read, so an
// end of 7 covers even the longest one.
constexpr Text_Selection Whole{0, 7};

constexpr Input_Field F1 = Input_Field::element(1);
constexpr Input_Field F2 = Input_Field::element(2);
constexpr Input_Field F3 = Input_Field::element(3);
constexpr Input_Field F4 = Input_Field::element(4);

// The short names of these texts are repeated in the case tables further down, where each row says
// which rule it exercises.
const std::string A1 =
    "Falsche Eingabe im Eingabefeld!\rDer Rohrdurchmesser D muß größer sein als der Rohrinnendurchmesser Di!";
const std::string A2 =
    "Falsche Eingabe im Eingabefeld!\rRohrdurchmesser/Rohrinnendurchmesser darf höchstens 100 betragen!";
const std::string C1 =
    "Falsche Eingabe im Eingabefeld!\rDer Rohrdurchmesser D1 muß kleiner sein als der Rohrdurchmesser D2!";
const std::string C2 =
    "Falsche Eingabe im Eingabefeld!\rDer Rohrdurchmesser D1 muß größer sein als der Rohrdurchmesser D2!";
// B1 allows up to 180 degrees and is used by 4.1 and 4.4, where the angle sits in field 3 and
// field 4. The text names no field number, so only the focus tells the two apart.
const std::string B1 = "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 180 Grad betragen!";
const std::string B2 =
    "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Radius R zum Rohrdurchmsser D muß im folgenden Bereich "
    "liegen:\rMaximalwert: 10\rMinimalwert:  1";
const std::string B3 = "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 90 Grad betragen!";
const std::string B4 =
    "Falsche Eingabe im Eingabefeld!\rDie Nennweite DN muß im folgenden Bereich liegen:\rMaximalwert: 500 "
    "mm\rMinimalwert:  50 mm";
// B5 and B6 are the lower and upper side of one ratio, Q = (B + H) * R / (2 * B * H), which must
// lie from 1 to 10. With B = H = 50, a radius of 49 gives 4900 / 5000 = 0.98 and leads to B5; a
// radius of 501 gives 10.02 and leads to B6.
const std::string B5 =
    "Falsche Eingabe im Eingabefeld!\rMit den angegebenen Daten kann keine Berechnung durchgeführt "
    "werden!\rBitte vergrößern Sie den Radius R oder verkleinern Sie die Rohrbreite B oder die Rohrhöhe H.";
const std::string B6 =
    "Falsche Eingabe im Eingabefeld!\rMit den angegebenen Daten kann keine Berechnung durchgeführt "
    "werden!\rBitte verkleinern Sie den Radius R oder vergrößern Sie die Rohrbreite B oder die Rohrhöhe H.";
// Same limit as B3, but the text speaks of the knee angle. 4.5 and 4.6 use this one and 4.2 uses
// B3, so the two can't be merged.
const std::string B7 = "Falsche Eingabe im Eingabefeld!\rDer Abknickwinkel w darf maximal 90 Grad betragen!";
const std::string V1 = "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 90 Grad betragen!";
const std::string V2 =
    "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Radius R zum Rohrdurchmesser D muß im folgenden Bereich "
    "liegen:\rMaximalwert: 2,0\rMinimalwert: 0,5";
const std::string D1 =
    "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Rohrlänge L zum Rohrdurchmesser D darf den Wert von 10 "
    "nicht übersteigen!";
const std::string G1 =
    "Falsche Eingabe im Eingabefeld!\rDas Verhältnis von Höhe H zum Rohrdurchmesser D muß im folgenden Bereich "
    "liegen:\rMaximalwert: 1,0\rMinimalwert: 0,125";
const std::string G2 = "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 50 Grad betragen!";
const std::string G3 = "Falsche Eingabe im Eingabefeld!\rDer Winkel w darf maximal 70 Grad betragen!";
const std::string T1_Orifice =
    "Falsche Eingabe im Eingabefeld!\rDas Öffnungsverhältnis der Blende (D2/D1)^2 muß im folgenden Bereich "
    "liegen:\rMaximalwert: 0,6\rMinimalwert: 0,05";
const std::string T1_Nozzle =
    "Falsche Eingabe im Eingabefeld!\rDas Öffnungsverhältnis der Blende (D2/D1)^2 muß im folgenden Bereich "
    "liegen:\rMaximalwert: 0,7\rMinimalwert: 0,1";
const std::string T1_Venturi =
    "Falsche Eingabe im Eingabefeld!\rDas Öffnungsverhältnis der Blende (D2/D1)^2 muß im folgenden Bereich "
    "liegen:\rMaximalwert: 0,6\rMinimalwert: 0,1";

// One message box and the focus change that follows it.
struct Shown {
  // Value and unreadable-entry messages come with a selection, while the rules that compare or
  // limit fields leave it as it was.
  std::string text;
  Input_Field field;
  std::optional<Text_Selection> selection;  // nullopt: the selection is kept
};

void expect_shown(const Script_Host& host, const std::vector<Shown>& expected) {
  // Both sizes must match before the loop, because messages and focus changes are paired by index.
  // A failed assertion leaves only this helper; the calling test goes on with its next line.
  ASSERT_EQ(host.messages.size(), expected.size());
  ASSERT_EQ(host.focus_changes.size(), expected.size()) << "every message moves the focus once";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("message " + std::to_string(i + 1));
    // A question box would fail here, so this helper can't be used after reading kinds that ask
    // about the surface.
    EXPECT_EQ(host.messages[i].kind, Message_Kind::input_problem);
    EXPECT_EQ(host.messages[i].text, expected[i].text);
    EXPECT_EQ(host.focus_changes[i].field, expected[i].field);
    // Asserted first, because the selection is dereferenced below and that is only allowed when it
    // holds a value.
    ASSERT_EQ(host.focus_changes[i].selection.has_value(), expected[i].selection.has_value());
    if (expected[i].selection) {
      EXPECT_EQ(host.focus_changes[i].selection->start, expected[i].selection->start);
      EXPECT_EQ(host.focus_changes[i].selection->end, expected[i].selection->end);
    }
  }
}

}  // namespace

// ---- strip_label_prefix ---------------------------------------------------------

TEST(Strip_Label_Prefix, CutsTheMnemonicPrefixAndTheLengthInCharacters) {
  struct Case {
    const char* label;
    const char* stripped;
    const char* why;
  };
  const Case cases[] = {
      {"&1. Rohrdurchmesser D in mm:", "Rohrdurchmesser D in mm:", "the four-character prefix goes"},
      {"&9. Dyn.Viskos. in 10^-6 kg/ms:", "Dyn.Viskos. in 10^-6 kg/ms:", "medium labels alike"},
      {"&2. Flüssigkeitshöhe H in mm:", "Flüssigkeitshöhe H in mm:", "umlauts are one character each"},
      // 39 characters (45 bytes), six of them umlauts: cut to 35 characters, not 35 bytes.
      {"&1. ÄÖÜäöü 0123456789012345678901234567", "ÄÖÜäöü 012345678901234567890123", "cut at 35 characters"},
      {"&1.", "", "shorter than the prefix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The cut to 35 characters counts the prefix. The 39-character label is first shortened to 35
    // and then loses four more, which leaves 31: six umlauts, a blank and 24 digits.
    EXPECT_EQ(strip_label_prefix(c.label), c.stripped);
  }
}

// ---- check_field_value ----------------------------------------------------------

TEST(Check_Field_Value, EachFailingTestReportsAndSelectsTheWholeEntry) {
  // The label is passed with its prefix while the expected texts have none, so check_field_value
  // has to strip it itself.
  const char* label = "&2. Winkel w in Grad:";
  struct Case {
    Real value;
    std::optional<Real> maximum;
    std::vector<std::string> texts;
    const char* why;
  };
  // The row with value 0 and maximum 0 shows the order of the tests: the maximum is compared
  // first, then the sign. Both fail there, since 0 is neither below 0 nor above it.
  const Case cases[] = {
      {5, std::nullopt, {}, "a positive value passes"},
      {-1, std::nullopt, {positive_message("Winkel w in Grad:")}, "negative: one message, not also the zero one"},
      {0, std::nullopt, {positive_message("Winkel w in Grad:")}, "zero is not positive"},
      {89.9, 90.0, {}, "just below the maximum"},
      {90, 90.0, {maximum_message("Winkel w in Grad:", "90,0")}, "the maximum itself is refused, one decimal"},
      {120, 90.0, {maximum_message("Winkel w in Grad:", "90,0")}, "above the maximum"},
      {0,
       0.0,
       {maximum_message("Winkel w in Grad:", "0,0"), positive_message("Winkel w in Grad:")},
       "the tests do not stop at the first failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session session;
    Script_Host host(session);
    // The function gets only the state, the host and the value, so no element has to be selected
    // here. The field decides where the focus goes and may be any element field.
    check_field_value(session.state, host, c.value, label, F2, c.maximum);
    std::vector<Shown> expected;
    for (const auto& t : c.texts) expected.push_back({t, F2, Whole});
    expect_shown(host, expected);
    // The flag starts out true in a new session and one message is enough to clear it.
    EXPECT_EQ(session.state.checks_ok, c.texts.empty());
  }
}

// ---- check_element_inputs: the range tests of every kind ---------------------------

namespace {

// Per field: 'R' greater than zero, 'M' greater than zero and below 90,
// 'N' not negative (zero allowed), '-' not checked.
struct Range_Case {
  Element_Selection s;
  const char* fields;
};

// 'M' appears only for 2.3 and 3.2, where 90 itself is refused. Other angles, such as the one in
// 4.2, are marked 'R' because their upper limit is a separate rule that still allows the limit.
// The 'N' fields in 6.3, 7.5 and 7.6 take zero as a real entry.
const Range_Case Range_Cases[] = {
    {{1, 1}, "RR"},  {{1, 2}, "RRR"}, {{1, 3}, "RRR"}, {{1, 4}, "RRR"}, {{1, 5}, "RRR"},  {{2, 1}, "R"},
    {{2, 2}, "R"},   {{2, 3}, "RM"},  {{2, 4}, "R"},   {{3, 1}, "RR"},  {{3, 2}, "RRM"},  {{3, 3}, "RR"},
    {{3, 4}, "RR"},  {{4, 1}, "RRR"}, {{4, 2}, "RR"},  {{4, 3}, "R"},   {{4, 4}, "RRRR"}, {{4, 5}, "RR"},
    {{4, 6}, "RRR"}, {{5, 1}, "R"},   {{5, 2}, "R"},   {{5, 3}, "R"},   {{5, 4}, "R"},    {{5, 5}, "R"},
    {{5, 6}, "R"},   {{5, 7}, "RR"},  {{5, 8}, "RR"},  {{6, 1}, "RR"},  {{6, 2}, "R"},    {{6, 3}, "RN"},
    {{7, 1}, "R"},   {{7, 2}, "R"},   {{7, 3}, "R"},   {{7, 4}, "RR"},  {{7, 5}, "RN"},   {{7, 6}, "RN"},
    {{8, 1}, "R"},   {{8, 2}, "R"},   {{8, 3}, "R"},   {{9, 1}, "RR"},  {{9, 2}, "RR"},   {{9, 3}, "RR"},
    {{10, 1}, "-"},
};

// The value messages ("Der Wert im Eingabefeld ...") with their focus changes.
std::vector<Shown> value_messages(const Script_Host& host) {
  // One bad value can also break a rule: with both diameters of 1.3 at zero, A1 appears beside the
  // two range messages. Rule texts start with "Falsche Eingabe", so the test for the opening words
  // leaves them out. The loop stops at the shorter list, so a message without a focus change is
  // not paired with a wrong one.
  std::vector<Shown> found;
  for (std::size_t i = 0; i < host.messages.size() && i < host.focus_changes.size(); ++i)
    if (host.messages[i].text.rfind("Der Wert im Eingabefeld", 0) == 0)
      found.push_back({host.messages[i].text, host.focus_changes[i].field, host.focus_changes[i].selection});
  return found;
}

// A session with the defaults of a kind, field n set to a value, and checked.
struct Checked {
  // The session must stay declared before the host, because members are initialised in that order
  // and the host is built from the session.
  Session session;
  Script_Host host{session};
};

// Works on the heap so that the session handed to the host keeps its address when the result is
// returned. The order of steps matters: selecting comes first because the defaults depend on the
// kind, and field n is set last because the defaults would overwrite it. All other fields then
// hold passing values, so a value message can only concern field n.
std::unique_ptr<Checked> check_with(Element_Selection s, int n, Real value) {
  auto c = std::make_unique<Checked>();
  select_element(c->session, s);
  set_default_values(c->session);
  c->session.inputs.field(n).value = value;
  check_element_inputs(c->session, c->host);
  return c;
}

}  // namespace

TEST(Check_Element_Inputs, TheDefaultsOfEveryKindPass) {
  // Guards against a missing row, which would otherwise just leave a kind untested. The same table
  // drives the range test below.
  ASSERT_EQ(std::size(Range_Cases), 43u);
  for (const Range_Case& c : Range_Cases) {
    SCOPED_TRACE(element_code_text(c.s));
    Session session = session_at(c.s);
    set_default_values(session);
    Script_Host host(session);
    check_element_inputs(session, host);
    // Calling front() on an empty list is not allowed, but the streamed part is only evaluated
    // when the expectation fails, and then there is a message to show.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
    EXPECT_TRUE(session.state.checks_ok);
  }
}

TEST(Check_Element_Inputs, RangeTestsOfEveryFieldOfEveryKind) {
  for (const Range_Case& c : Range_Cases) {
    const std::string fields = c.fields;
    // Makes sure that the definitions can be indexed with n - 1 for each letter, and that no field
    // lacks its letter.
    ASSERT_EQ(fields.size(), field_definitions(c.s.group, c.s.kind).size()) << element_code_text(c.s);
    for (int n = 1; n <= static_cast<int>(fields.size()); ++n) {
      const char code = fields[static_cast<std::size_t>(n - 1)];
      const std::string label = strip_label_prefix(field_definitions(c.s.group, c.s.kind)[n - 1].label);
      const Input_Field field = Input_Field::element(n);
      {
        SCOPED_TRACE(element_code_text(c.s) + " field " + std::to_string(n) + " negative");
        // The result is kept in a variable because its flag is read further down, after the
        // messages.
        auto checked = check_with(c.s, n, -1);
        auto shown = value_messages(checked->host);
        std::vector<Shown> expected;
        if (code == 'R' || code == 'M') expected.push_back({positive_message(label), field, Whole});
        // For '-' nothing is added to the expected list, so group 10 must stay silent even at -1.
        if (code == 'N') expected.push_back({negative_message(label), field, Whole});
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
          EXPECT_EQ(shown[i].text, expected[i].text);
          EXPECT_EQ(shown[i].field, expected[i].field);
          ASSERT_TRUE(shown[i].selection.has_value());
          EXPECT_EQ(shown[i].selection->start, 0);
          EXPECT_EQ(shown[i].selection->end, 7);
        }
        if (code != '-') {
          EXPECT_FALSE(checked->session.state.checks_ok);
        }
      }
      {
        SCOPED_TRACE(element_code_text(c.s) + " field " + std::to_string(n) + " zero");
        // The temporary result dies at the end of this statement. That does no harm, because
        // value_messages returns copies of the texts and selections.
        auto shown = value_messages(check_with(c.s, n, 0)->host);
        if (code == 'R' || code == 'M') {
          ASSERT_EQ(shown.size(), 1u);
          EXPECT_EQ(shown[0].text, positive_message(label));
          EXPECT_EQ(shown[0].field, field);
        } else {
          EXPECT_TRUE(shown.empty()) << "zero is a valid entry here";
        }
      }
      if (code == 'M') {
        SCOPED_TRACE(element_code_text(c.s) + " field " + std::to_string(n) + " at its maximum");
        // 90 is above zero, so only the maximum may object. The letter 'M' stands for both tests,
        // and exactly one message shows that they are told apart.
        auto shown = value_messages(check_with(c.s, n, 90)->host);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, maximum_message(label, "90,0"));
        EXPECT_EQ(shown[0].field, field);
      }
    }
  }
}

TEST(Check_Element_Inputs, GroupTenIsNeverChecked) {
  // The three values cover both signs and zero, each of which would trip at least one of the range
  // tests used for other kinds.
  for (Real h : {-5.0, 0.0, 10.0}) {
    SCOPED_TRACE("a height difference may be zero or negative");
    Session session = session_at({10, 1});
    session.inputs.field(1).value = h;
    Script_Host host(session);
    check_element_inputs(session, host);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(session.state.checks_ok);
  }
}

// ---- check_element_inputs: every rule of every kind ------------------------------

TEST(Check_Element_Inputs, EveryRuleFiresWithItsTextAndFocus) {
  // The numbers in f go to fields 1, 2 and so on, in order. They are written as values directly,
  // without any text being read, so a row can hold more digits than the window would accept.
  struct Case {
    Element_Selection s;
    std::vector<Real> f;
    std::vector<Shown> shown;  // empty: passes
    const char* why;
  };
  // Short name for the selection of rule messages. These move the focus but leave the selection
  // alone, unlike the value messages in the same table, which use Whole.
  const std::nullopt_t keep = std::nullopt;
  // Most limits are tried from both sides. Where the limit itself is allowed, the passing row sits
  // exactly on it, as with 500 / 50 = 10 for B2 or 12.5 / 100 = 0.125 for G1, so changing a
  // comparison to exclude equality would fail. The T1 rows only bracket their limits. The focus
  // doesn't always go to the field that was changed: D1 and G1 send it to field 1 although field 2
  // is varied.
  const Case cases[] = {
      {{1, 3}, {100, 100, 1}, {{A1, F1, keep}}, "A1: D equal to Di"},
      {{1, 3}, {50, 100, 1}, {{A1, F1, keep}}, "A1: D below Di"},
      {{1, 3}, {100, 0.5, 1}, {{A2, F1, keep}}, "A2: D/Di = 200"},
      {{1, 3}, {100, 1, 1}, {}, "A2: D/Di = 100 is still allowed"},
      {{3, 1}, {100, 100}, {{C1, F1, keep}}, "C1: an expansion with D1 = D2"},
      {{3, 1}, {99, 100}, {}, "C1: D1 just below D2"},
      {{3, 2}, {120, 100, 10}, {{C1, F1, keep}}, "C1 in the gradual expansion"},
      {{3, 3}, {50, 50}, {{C2, F1, keep}}, "C2: a contraction with D1 = D2"},
      {{3, 4}, {50, 100}, {{C2, F1, keep}}, "C2: D2 above D1"},
      {{3, 4}, {100, 99}, {}, "C2: D2 just below D1"},
      {{4, 1}, {50, 100, 181}, {{B1, F3, keep}}, "B1 on the angle in field 3"},
      {{4, 1}, {50, 100, 180}, {}, "B1: 180 degrees is allowed"},
      {{4, 1}, {50, 501, 90}, {{B2, F1, keep}}, "B2: R/D above 10"},
      {{4, 1}, {50, 49, 90}, {{B2, F1, keep}}, "B2: R/D below 1"},
      {{4, 1}, {50, 500, 90}, {}, "B2: R/D = 10 is allowed"},
      {{4, 1}, {50, 50, 90}, {}, "B2: R/D = 1 is allowed"},
      {{4, 2}, {100, 91}, {{B3, F2, keep}}, "B3: 91 degrees"},
      {{4, 2}, {100, 90}, {}, "B3: 90 degrees is allowed"},
      {{4, 3}, {49}, {{B4, F1, keep}}, "B4: DN below 50"},
      {{4, 3}, {501}, {{B4, F1, keep}}, "B4: DN above 500"},
      {{4, 3}, {50}, {}, "B4: DN 50 is allowed"},
      {{4, 3}, {500}, {}, "B4: DN 500 is allowed"},
      {{4, 4}, {50, 20, 100, 181}, {{B1, F4, keep}}, "B1 on the angle in field 4"},
      {{4, 4}, {50, 50, 49, 90}, {{B5, F1, keep}}, "B5: Q = 0.98"},
      {{4, 4}, {50, 50, 50, 90}, {}, "B5: Q = 1 is allowed"},
      {{4, 4}, {50, 50, 501, 90}, {{B6, F1, keep}}, "B6: Q = 10.02"},
      {{4, 4}, {50, 50, 500, 90}, {}, "B6: Q = 10 is allowed"},
      {{4, 5}, {100, 91}, {{B7, F2, keep}}, "B7 on the knee angle in field 2"},
      {{4, 5}, {100, 90}, {}, "B7: 90 degrees is allowed"},
      {{4, 6}, {100, 100, 91}, {{B7, F3, keep}}, "B7 on the knee angle in field 3"},
      {{4, 6}, {100, 100, 90}, {}, "B7: 90 degrees is allowed"},
      {{5, 7}, {100, 91}, {{V1, F2, keep}}, "V1: 91 degrees"},
      {{5, 7}, {100, 90}, {}, "V1: 90 degrees is allowed"},
      {{5, 8}, {100, 49}, {{V2, F2, keep}}, "V2: R/D below 0.5"},
      {{5, 8}, {100, 201}, {{V2, F2, keep}}, "V2: R/D above 2"},
      {{5, 8}, {100, 50}, {}, "V2: R/D = 0.5 is allowed"},
      {{5, 8}, {100, 200}, {}, "V2: R/D = 2 is allowed"},
      {{6, 3}, {100, 1001}, {{D1, F1, keep}}, "D1: L/D above 10"},
      {{6, 3}, {100, 1000}, {}, "D1: L/D = 10 is allowed"},
      {{6, 3}, {100, 0}, {}, "a U-bend length of zero is a valid entry"},
      {{6, 3},
       {100, -1},
       {{negative_message("Rohrlänge L in mm:"), F2, Whole}},
       "a negative U-bend length has no table value"},
      {{7, 4}, {100, 12}, {{G1, F1, keep}}, "G1: H/D below 0.125"},
      {{7, 4}, {100, 101}, {{G1, F1, keep}}, "G1: H/D above 1"},
      {{7, 4}, {100, 12.5}, {}, "G1: H/D = 0.125 is allowed"},
      {{7, 4}, {100, 100}, {}, "G1: H/D = 1 is allowed"},
      {{7, 5}, {100, 51}, {{G2, F2, keep}}, "G2: 51 degrees"},
      {{7, 5}, {100, 50}, {}, "G2: 50 degrees is allowed"},
      {{7, 5}, {100, 0}, {}, "the cock fully open"},
      {{7, 5},
       {100, -5},
       {{negative_message("Winkel w in Grad:"), F2, Whole}},
       "a negative cock angle has no table value"},
      {{7, 6}, {100, 71}, {{G3, F2, keep}}, "G3: 71 degrees"},
      {{7, 6}, {100, 70}, {}, "G3: 70 degrees is allowed"},
      {{7, 6}, {100, 0}, {}, "the butterfly valve fully open"},
      {{7, 6},
       {100, -5},
       {{negative_message("Winkel w in Grad:"), F2, Whole}},
       "a negative butterfly angle has no table value"},
      {{9, 1}, {100, 22}, {{T1_Orifice, F1, keep}}, "T1: m = 0.0484 below 0.05"},
      {{9, 1}, {100, 23}, {}, "T1: m = 0.0529"},
      {{9, 1}, {100, 77}, {}, "T1: m = 0.5929"},
      {{9, 1}, {100, 78}, {{T1_Orifice, F1, keep}}, "T1: m = 0.6084 above 0.6"},
      {{9, 2}, {100, 31}, {{T1_Nozzle, F1, keep}}, "T1: m = 0.0961 below 0.1"},
      {{9, 2}, {100, 32}, {}, "T1: m = 0.1024"},
      {{9, 2}, {100, 83}, {}, "T1: m = 0.6889, the nozzle goes to 0.7"},
      {{9, 2}, {100, 84}, {{T1_Nozzle, F1, keep}}, "T1: m = 0.7056 above 0.7"},
      {{9, 3}, {100, 31}, {{T1_Venturi, F1, keep}}, "T1: m = 0.0961 below 0.1"},
      {{9, 3}, {100, 32}, {}, "T1: m = 0.1024"},
      {{9, 3}, {100, 77}, {}, "T1: m = 0.5929"},
      {{9, 3}, {100, 78}, {{T1_Venturi, F1, keep}}, "T1: m = 0.6084, the venturi nozzle stops at 0.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.s) + ": " + c.why);
    Session session = session_at(c.s);
    // The fields are numbered from 1 and the list from 0, hence the shift.
    for (std::size_t i = 0; i < c.f.size(); ++i) session.inputs.field(static_cast<int>(i + 1)).value = c.f[i];
    Script_Host host(session);
    check_element_inputs(session, host);
    expect_shown(host, c.shown);
    // Besides the messages, the flag must agree: it stays true exactly when the row expects no
    // message.
    EXPECT_EQ(session.state.checks_ok, c.shown.empty());
  }
}

TEST(Check_Element_Inputs, SeveralFailuresShowOneMessageEachAndTheFocusEndsInTheLast) {
  struct Case {
    Element_Selection s;
    std::vector<Real> f;
    std::vector<Shown> shown;
    const char* why;
  };
  const std::nullopt_t keep = std::nullopt;
  // The order of the expected messages is part of the test. In 3.2 the comparison of the diameters
  // reports before the angle's maximum, so the focus ends in field 3; in 4.4 the angle reports
  // before the ratio, so it ends in field 1. Where a divisor is zero, the rule that would divide
  // is left out and only the value messages and the plain comparisons remain.
  const Case cases[] = {
      {{4, 4}, {50, 50, 501, 181}, {{B1, F4, keep}, {B6, F1, keep}}, "B1 does not stop B6"},
      {{3, 2},
       {100, 100, 90},
       {{C1, F1, keep}, {maximum_message("Winkel w in Grad:", "90,0"), F3, Whole}},
       "a rule before a range test, in the listed order"},
      {{1, 3},
       {0, 0, 1},
       {{positive_message("Rohrdurchmesser D in mm:"), F1, Whole},
        {positive_message("Innendurchmesser Di in mm:"), F2, Whole},
        {A1, F1, keep}},
       "both diameters zero: two range messages, A1, and A2 skipped (no division by zero)"},
      {{4, 1},
       {0, 100, 90},
       {{positive_message("Rohrdurchmesser D in mm:"), F1, Whole}},
       "D zero: the positive-value message and no B2"},
      {{9, 1}, {-100, 50}, {{positive_message("Rohrdurchmesser D1 in mm:"), F1, Whole}}, "a negative D1 skips T1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.s) + ": " + c.why);
    Session session = session_at(c.s);
    for (std::size_t i = 0; i < c.f.size(); ++i) session.inputs.field(static_cast<int>(i + 1)).value = c.f[i];
    Script_Host host(session);
    check_element_inputs(session, host);
    // The last entry of the list is where the user's cursor ends up, since each message is
    // followed by its own focus change.
    expect_shown(host, c.shown);
    EXPECT_FALSE(session.state.checks_ok);
  }
}

// ---- Reading and checking together ------------------------------------------------

TEST(Element_Read_And_Check, InletAngleAtTheMaximumAndJustBelow) {
  struct Case {
    const char* angle;
    bool passes;
    const char* why;
  };
  // Written with a decimal comma, as the user would type it, so that the conversion and the limit
  // are tested together. 89,9 becomes 89.9, just under 90.
  const Case cases[] = {
      {"90", false, "90 is refused and the maximum reads 90,0"},
      {"89,9", true, "just below the maximum passes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session session = session_at({2, 3});
    Script_Host host(session);
    // The index is the field number, so this is the angle of 2.3.
    host.element_texts[2] = c.angle;
    read_element_inputs(session, host);
    // If reading had failed, the value would not come from the scripted text and the check after
    // it would prove nothing.
    ASSERT_TRUE(session.state.inputs_ok);
    check_element_inputs(session, host);
    if (c.passes) {
      expect_shown(host, {});
    } else {
      expect_shown(host, {{maximum_message("Winkel w in Grad:", "90,0"), F2, Whole}});
    }
  }
}

TEST(Element_Read_And_Check, SegmentBendAngleNinetyPassesNinetyOneDoesNot) {
  // The limit behaves differently here than for the inlet in the test above: 90 passes for 4.2 but
  // is refused for 2.3. Only the rule B3 objects, starting above 90, and it keeps the selection.
  for (auto [angle, passes] : {std::pair{"90", true}, std::pair{"91", false}}) {
    SCOPED_TRACE(std::string("angle ") + angle);
    Session session = session_at({4, 2});
    Script_Host host(session);
    host.element_texts[2] = angle;
    read_element_inputs(session, host);
    check_element_inputs(session, host);
    if (passes) {
      expect_shown(host, {});
    } else {
      expect_shown(host, {{B3, F2, std::nullopt}});
    }
  }
}

TEST(Element_Read_And_Check, RectangularBendDefaultsGiveQThreeAndAHalf) {
  Session session = session_at({4, 4});
  Script_Host host(session);
  // No entry is scripted, so the ratio at the end only comes out if the window's fields carry the
  // default texts 50, 20 and 100.
  read_element_inputs(session, host);
  check_element_inputs(session, host);
  // The question comes from the reading step, not from the checks, so one message in total means
  // that the checks had no objection.
  ASSERT_EQ(host.messages.size(), 1u) << "only the surface question";
  EXPECT_EQ(host.messages[0].kind, Message_Kind::question);
  EXPECT_TRUE(session.state.checks_ok);
  const auto& in = session.inputs;
  // With the defaults this is (50 + 20) * 100 / (2 * 50 * 20) = 7000 / 2000 = 3.5, well inside the
  // allowed range from 1 to 10.
  EXPECT_DOUBLE_EQ((in.field(1).value + in.field(2).value) * in.field(3).value /
                       (2 * in.field(1).value * in.field(2).value),
                   3.5);
}

// ---- read_element_inputs -------------------------------------------------------------

TEST(Read_Element_Inputs, ConvertsTheKindsFieldsAndLeavesTheOthers) {
  Session session = session_at({1, 1});
  // A marker that would be replaced by "99" if reading went beyond the two fields of 1.1.
  session.inputs.field(3).text = "stale";
  Script_Host host(session);
  // The first two entries show what the conversion accepts: a decimal comma, and blanks before and
  // after the number.
  host.element_texts[1] = "1,5";
  host.element_texts[2] = " 2 ";
  host.element_texts[3] = "99";  // 1.1 has no field 3
  read_element_inputs(session, host);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(session.state.inputs_ok);
  EXPECT_EQ(session.inputs.field(1).text, "1,5");
  EXPECT_DOUBLE_EQ(session.inputs.field(1).value, 1.5);
  EXPECT_DOUBLE_EQ(session.inputs.field(2).value, 2.0);
  EXPECT_EQ(session.inputs.field(3).text, "stale");
}

TEST(Read_Element_Inputs, FieldTextIsCutToFiveCharacters) {
  Session session = session_at({1, 1});
  Script_Host host(session);
  host.element_texts[1] = "123456";
  // The comma counts as one of the five characters, so "0,12345" keeps just three decimals and the
  // value becomes 0.123. The number is made from the shortened text, not from the full entry.
  host.element_texts[2] = "0,12345";
  read_element_inputs(session, host);
  EXPECT_EQ(session.inputs.field(1).text, "12345");
  EXPECT_DOUBLE_EQ(session.inputs.field(1).value, 12345);
  EXPECT_EQ(session.inputs.field(2).text, "0,123");
  EXPECT_DOUBLE_EQ(session.inputs.field(2).value, 0.123);
}

TEST(Read_Element_Inputs, AnUnreadableFieldSelectsItsBadCharacter) {
  Session session = session_at({1, 1});
  Script_Host host(session);
  host.element_texts[1] = "12a";
  read_element_inputs(session, host);
  // Positions count from 0 and the end is exclusive, so {2, 3} marks the third character, the "a"
  // in "12a".
  expect_shown(host, {{unreadable_message("Rohrdurchmesser D in mm:"), F1, Text_Selection{2, 3}}});
  EXPECT_FALSE(session.state.inputs_ok) << "the run stops before the checks";
  // Two flags with different lifetimes: parse_ok is true again once the message has been shown, so
  // it says nothing about the whole run. The lasting result of reading is in inputs_ok.
  EXPECT_TRUE(session.state.parse_ok) << "the message re-arms the conversion flag";
  EXPECT_TRUE(session.state.checks_ok) << "reading alone never objects as a check";
}

TEST(Read_Element_Inputs, EveryUnreadableFieldHasItsOwnMessageInFieldOrder) {
  Session session = session_at({1, 2});
  Script_Host host(session);
  // An empty entry has no bad character to mark, yet it gets the selection {0, 1}. In "1,x" the
  // bad character has index 2. The good entry between the two shows that reading carries on after
  // a failure.
  host.element_texts[1] = "";
  host.element_texts[2] = "100";
  host.element_texts[3] = "1,x";
  read_element_inputs(session, host);
  expect_shown(host, {{unreadable_message("Rohrbreite B in mm:"), F1, Text_Selection{0, 1}},
                      {unreadable_message("Rohrlänge L in Meter:"), F3, Text_Selection{2, 3}}});
  EXPECT_FALSE(session.state.inputs_ok);
  EXPECT_DOUBLE_EQ(session.inputs.field(2).value, 100) << "the readable field is still converted";
}

TEST(Read_Element_Inputs, QuietReadingReportsNothing) {
  Session session = session_at({1, 2});
  // Must be set before reading. It silences the message and the focus change for unreadable
  // entries, but not the surface question, as the next test shows.
  session.state.quiet_read = true;
  Script_Host host(session);
  host.element_texts[1] = "x";
  host.element_texts[2] = "100";
  read_element_inputs(session, host);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.focus_changes.empty());
  // In normal reading the message sets this flag back to true. Without a message nothing does, so
  // here the flag is the only trace of the failure.
  EXPECT_FALSE(session.state.parse_ok) << "stays false until the next run resets it";
  EXPECT_TRUE(session.state.inputs_ok) << "quiet reading leaves inputs_ok alone";
}

TEST(Read_Element_Inputs, SurfaceQuestionOnEveryRead) {
  struct Case {
    Element_Selection s;
    bool quiet;
    const char* field_1;
    bool answer;
    const char* why;
  };
  const Case cases[] = {
      {{4, 1}, false, "50", true, "Yes: smooth"},
      {{4, 4}, false, "50", false, "No: rough"},
      {{4, 5}, true, "100", false, "asked also when reading quietly"},
      {{4, 1}, false, "5x", false, "asked also after an unreadable field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.s) + ": " + c.why);
    Session session = session_at(c.s);
    session.state.quiet_read = c.quiet;
    // Preset to the opposite of the answer, so the expectation below can only hold if the answer
    // was really stored.
    session.inputs.choice.first_option = !c.answer;
    Script_Host host(session);
    host.element_texts[1] = c.field_1;
    // One answer is queued for one question. An empty queue afterwards shows that it was used.
    host.yes_no_answers = {c.answer};
    read_element_inputs(session, host);
    ASSERT_FALSE(host.messages.empty());
    // The question is taken from the end of the list because an unreadable entry reports first:
    // with "5x" in field 1 there is a message before it.
    const Message& question = host.messages.back();
    EXPECT_EQ(question.kind, Message_Kind::question);
    EXPECT_EQ(question.text, "Ist die Oberfläche der Rohrleitung glatt?");
    EXPECT_EQ(session.inputs.choice.first_option, c.answer);
    EXPECT_TRUE(host.yes_no_answers.empty()) << "asked exactly once";
  }
}

TEST(Read_Element_Inputs, RadioKindsTakeTheButtonOthersKeepTheChoice) {
  struct Case {
    Element_Selection s;
    bool taken;
  };
  // The seven kinds marked true are those whose choice mode in the catalogue is radio_upper or
  // radio_lower. Kinds with the surface question are absent, because their choice comes from an
  // answer and they would raise a message.
  const Case cases[] = {{{2, 1}, true}, {{2, 4}, true}, {{5, 5}, true},  {{5, 6}, true},  {{6, 2}, true},
                        {{7, 1}, true}, {{9, 3}, true}, {{1, 1}, false}, {{9, 1}, false}, {{10, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.s) + (c.taken ? " reads radio button 513" : " has no choice to read"));
    Session session = session_at(c.s);
    session.inputs.choice.first_option = true;
    Script_Host host(session);
    // The stored choice is true and the button says false, so a false result means that the button
    // was read and a true one that the choice was left alone.
    host.first_option = false;
    read_element_inputs(session, host);
    EXPECT_EQ(session.inputs.choice.first_option, !c.taken);
    EXPECT_TRUE(host.messages.empty()) << "no question for these kinds";
  }
}
