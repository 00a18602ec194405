// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element/catalogue.h"
#include "element/input_checks.h"
#include "fluid/medium.h"
#include "model/message.h"
#include "model/session.h"
#include "support/script_host.h"

namespace {

// Exercises reading the medium's fields and the range check that follows, with a scripted host in
// place of the screen. A test puts texts and prompt answers into the host, read_medium turns them
// into values in the session, and check_medium then judges those values, so it has to run second.
// The host records messages, focus changes and prompts in the order they came, while the session's
// state flags tell which stage failed. The branch flow prompt belongs to reading, which is why
// those tests never call check_medium.
std::string unreadable(std::string_view label) {
  return "Falsche oder keine Eingabe im Eingabefeld \r>> " + std::string(label) + " << \rBitte berichtigen!";
}
// The label goes in without its menu prefix: the field is labelled "&7. Volumenstrom V in m^3/h:",
// but a message shows "Volumenstrom V in m^3/h:".
std::string not_positive(std::string_view label) {
  return "Der Wert im Eingabefeld \r>> " + std::string(label) + " << \rmuß größer als Null sein!";
}

// A session with a selection whose element fields have been read.
struct Medium_Fixture : ::testing::Test {
  Session session;
  Script_Host host{session};

  // Field 1 is set by hand because no element reading runs here. The default of 100 is above zero,
  // which the branch flow prompt requires.
  void select(Element_Selection s, Real field_1 = 100) {
    select_element(session, s);
    session.inputs.field(1).value = field_1;
  }
};

}  // namespace

TEST(Medium_Fields, LabelsAndCapacities) {
  EXPECT_EQ(medium_field(Medium_Field::volume_flow).label, "&7. Volumenstrom V in m^3/h:");
  EXPECT_EQ(medium_field(Medium_Field::density).capacity, 6);
  EXPECT_EQ(medium_field(Medium_Field::name).capacity, 21);
}

TEST_F(Medium_Fixture, InitialTextsReadWithoutMessage) {
  read_medium(session, host);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(session.state.inputs_ok);
  EXPECT_EQ(session.medium.medium_name, "Wasser");
  EXPECT_DOUBLE_EQ(session.medium.volume_flow, 1.0);
  EXPECT_DOUBLE_EQ(session.medium.density, 999.8);
  EXPECT_DOUBLE_EQ(session.medium.viscosity, 1000);
  check_medium(session, host);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(session.state.checks_ok);
}

TEST_F(Medium_Fixture, TextsAreCutToWhatEachFieldHolds) {
  host.medium_texts[Medium_Field::name] = "Kühlwasser mit Glykolzusatz";  // 27 characters
  // Numbers are cut as text before they are converted: "1,2345" has six characters, five are kept,
  // and the value becomes 1.234. Density and viscosity keep six, so "999,851" turns into "999,85"
  // and "1000,55" into "1000,5".
  host.medium_texts[Medium_Field::volume_flow] = "1,2345";
  host.medium_texts[Medium_Field::density] = "999,851";
  host.medium_texts[Medium_Field::viscosity] = "1000,55";
  read_medium(session, host);
  // In UTF-8 the umlaut takes two bytes, so these 21 characters are 22 bytes. A cut by bytes would
  // lose the final "l".
  EXPECT_EQ(session.medium.medium_name, "Kühlwasser mit Glykol") << "21 characters, the umlaut counts as one";
  EXPECT_EQ(session.medium.volume_flow_text, "1,234");
  EXPECT_DOUBLE_EQ(session.medium.volume_flow, 1.234);
  EXPECT_EQ(session.medium.density_text, "999,85");
  EXPECT_EQ(session.medium.viscosity_text, "1000,5");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Medium_Fixture, EachUnreadableFieldHasItsMessageInOrderAndNoPromptFollows) {
  // Kind 5.6 would ask for a branch flow if the fields were good, so the empty prompt list at the
  // end shows that the bad fields held it back.
  select({5, 6});
  host.medium_texts[Medium_Field::volume_flow] = "1x";
  host.medium_texts[Medium_Field::viscosity] = "abc";
  read_medium(session, host);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, unreadable("Volumenstrom V in m^3/h:"));
  EXPECT_EQ(host.messages[1].text, unreadable("Dyn.Viskos. in 10^-6 kg/ms:"));
  ASSERT_EQ(host.focus_changes.size(), 2u);
  EXPECT_EQ(host.focus_changes[0].field, Medium_Field::volume_flow);
  // Offsets count from 0 and the end is one past the last character: in "1x" the digit is at 0 and
  // the selection 1 to 2 covers the "x". "abc" fails at its first character, hence start 0 below.
  EXPECT_EQ(host.focus_changes[0].selection->start, 1) << "the letter after the digit";
  EXPECT_EQ(host.focus_changes[0].selection->end, 2);
  EXPECT_EQ(host.focus_changes[1].field, Medium_Field::viscosity) << "the focus ends in the last bad field";
  EXPECT_EQ(host.focus_changes[1].selection->start, 0);
  EXPECT_FALSE(session.state.inputs_ok);
  EXPECT_TRUE(host.prompts.empty()) << "a branch piece gets no prompt after a bad field";
}

TEST_F(Medium_Fixture, QuietReadingShowsNothing) {
  session.state.quiet_read = true;
  host.medium_texts[Medium_Field::density] = "";
  read_medium(session, host);
  EXPECT_TRUE(host.messages.empty());
  // A quiet read reports failure through parse_ok alone. inputs_ok keeps its value, so a caller
  // reading quietly must look at parse_ok.
  EXPECT_FALSE(session.state.parse_ok);
  EXPECT_TRUE(session.state.inputs_ok);
}

TEST_F(Medium_Fixture, ValuesNotAboveZeroAreReportedOncePerField) {
  struct Case {
    Medium_Field field;
    const char* text;
    const char* label;
    const char* why;
  };
  const Case cases[] = {
      {Medium_Field::density, "0", "Dichte in kg/m^3:", "a density of zero converts but is not positive"},
      {Medium_Field::volume_flow, "-1",
       "Volumenstrom V in m^3/h:", "a negative volume flow gives one message, not two"},
      {Medium_Field::viscosity, "0,0", "Dyn.Viskos. in 10^-6 kg/ms:", "a viscosity of zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh session and host for each row, so messages, focus changes and flags of the row
    // before cannot count here.
    Session s;
    Script_Host h(s);
    h.medium_texts[c.field] = c.text;
    read_medium(s, h);
    // These texts are valid numbers, so reading stays silent; zero and negative values are found
    // by check_medium.
    ASSERT_TRUE(h.messages.empty());
    check_medium(s, h);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].kind, Message_Kind::input_problem);
    EXPECT_EQ(h.messages[0].text, not_positive(c.label));
    ASSERT_EQ(h.focus_changes.size(), 1u);
    EXPECT_EQ(h.focus_changes[0].field, c.field);
    EXPECT_EQ(h.focus_changes[0].selection->start, 0);
    // The end is 7 whatever the text's length, although these texts have one to three characters.
    // That lies past the six characters a number field holds, so the whole entry is selected.
    EXPECT_EQ(h.focus_changes[0].selection->end, 7);
    EXPECT_FALSE(s.state.checks_ok);
  }
}

TEST_F(Medium_Fixture, AllThreeValuesAreCheckedAfterAFailure) {
  host.medium_texts[Medium_Field::volume_flow] = "0";
  host.medium_texts[Medium_Field::density] = "-1";
  host.medium_texts[Medium_Field::viscosity] = "0";
  read_medium(session, host);
  check_medium(session, host);
  // The check goes on after the first failure, in the order volume flow, density, viscosity.
  // Returning early would leave one focus change instead of three.
  ASSERT_EQ(host.focus_changes.size(), 3u);
  EXPECT_EQ(host.focus_changes[0].field, Medium_Field::volume_flow);
  EXPECT_EQ(host.focus_changes[1].field, Medium_Field::density);
  EXPECT_EQ(host.focus_changes[2].field, Medium_Field::viscosity);
}

TEST_F(Medium_Fixture, BranchPiecesAskForTheBranchFlowWhileReading) {
  for (Element_Kind kind : {5, 6}) {
    SCOPED_TRACE("kind 5." + std::to_string(kind) + " needs the branch flow");
    Session s;
    select_element(s, {5, kind});
    s.inputs.field(1).value = 100;
    Script_Host h(s);
    // 0.3 is below the initial volume flow of 1.0, so the first answer is accepted and there is
    // one prompt.
    h.branch_flow_answers = {std::string("0,3")};
    read_medium(s, h);
    ASSERT_EQ(h.prompts, std::vector<std::string>{"branch_flow"});
    EXPECT_TRUE(h.messages.empty()) << "before any range check";
    EXPECT_EQ(s.branch_flow_text, "0,3");
    EXPECT_DOUBLE_EQ(s.branch_flow, 0.3);
    EXPECT_FALSE(s.state.run_aborted);
  }
}

TEST_F(Medium_Fixture, ARefusedBranchFlowIsAskedAgain) {
  select({5, 5});
  // Answers are used up in order: 2 exceeds the volume flow of 1 and costs a message, then 0,4 is
  // taken. The refused value must not stay in the session.
  host.branch_flow_answers = {std::string("2"), std::string("0,4")};
  read_medium(session, host);
  ASSERT_EQ(host.messages.size(), 1u) << "2 m^3/h exceeds the total of 1 m^3/h";
  EXPECT_EQ(session.branch_flow_text, "0,4");
  EXPECT_DOUBLE_EQ(session.branch_flow, 0.4);
}

TEST_F(Medium_Fixture, CancellingTheBranchFlowAbortsTheRun) {
  select({5, 6});
  // An earlier answer is put in place so that the test can tell whether cancelling overwrites it.
  session.branch_flow = 0.25;
  session.branch_flow_text = "0,25";
  host.branch_flow_answers = {std::nullopt};
  read_medium(session, host);
  // Cancelling shows in run_aborted and not in inputs_ok, so code that goes on after reading has
  // to look at both flags.
  EXPECT_TRUE(session.state.run_aborted);
  EXPECT_EQ(session.branch_flow_text, "0,25") << "a cancelled prompt leaves the last answer";
  EXPECT_TRUE(session.state.inputs_ok) << "the checks still run";
}

TEST_F(Medium_Fixture, TheBranchFlowIsAskedOnlyWhenEverythingReadIsUsable) {
  struct Case {
    Element_Selection s;
    Real field_1;
    std::optional<Medium_Field> field;  // nullopt: none changed
    const char* text;
    bool element_read_failed;
    const char* why;
  };
  // The rows each break one condition and leave the others met: kind 5.5 or 5.6, element field 1
  // above zero, three medium values above zero, and no earlier reading failure.
  const Case cases[] = {
      {{5, 4}, 100, std::nullopt, "", false, "a tee without a branch flow"},
      {{5, 7}, 100, std::nullopt, "", false, "a breeches pipe"},
      {{1, 1}, 100, std::nullopt, "", false, "a straight pipe"},
      {{5, 6}, 0, std::nullopt, "", false, "element field 1 not above zero"},
      {{5, 6}, 100, Medium_Field::volume_flow, "0", false, "no volume flow"},
      {{5, 6}, 100, Medium_Field::density, "-5", false, "negative density"},
      {{5, 6}, 100, Medium_Field::viscosity, "0", false, "no viscosity"},
      {{5, 5}, 100, std::nullopt, "", true, "an element field could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session s;
    select_element(s, c.s);
    s.inputs.field(1).value = c.field_1;
    // The flag is set before read_medium, as a failed element reading would leave it. If
    // read_medium set it back to true, the last row would get a prompt.
    s.state.inputs_ok = !c.element_read_failed;
    Script_Host h(s);
    if (c.field) h.medium_texts[*c.field] = c.text;
    read_medium(s, h);
    EXPECT_TRUE(h.prompts.empty());
    EXPECT_FALSE(s.state.run_aborted);
  }
}
