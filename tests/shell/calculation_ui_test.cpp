// SPDX-License-Identifier: MIT
// F3 from the screen: the run's windows, prompts and messages.
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>

#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

using Calculation_Test = Frame_Test;

// Each test scripts the prompts and messages it foresees before press_f3, because they are
// answered while the run is still going on inside that call. Afterwards it checks what the run
// left in the frame: windows, the last number given, session texts, focus. Where a report comes
// out, it is mostly held against calc_report for the same inputs, so that screen and command line
// must give one text.
TEST_F(Calculation_Test, DefaultsGiveWindowOneWithTheCommandLineReport) {
  expect_roughness_prompt("0,1");
  press_f3();
  ASSERT_EQ(frame->output_window_count(), 1);
  Output_Window* window = frame->current_output_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->number(), 1);
  EXPECT_EQ(window->windowTitle().toStdString(), "Wertausgabe: 1");
  const std::string expected = calc_report();
  // Two empty texts would compare equal, so the expected report must have content before the
  // comparison means anything.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(window->report_text(), expected);
  // The equality would also hold if both sides ended their lines with a bare LF; this pins CR LF.
  EXPECT_NE(window->report_text().find("\r\n"), std::string::npos);
}

TEST_F(Calculation_Test, TheRoughnessTableFillsThePromptWhichStaysOpen) {
  // Three dialogs are scripted for one run: the prompt, the table opened over it, and the prompt
  // again with the table's value in its field.
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& prompt) { click_button(prompt, "Datenbank"); });
  watch->expect_dialog("Rauhigkeitswerte von Rohrleitungen", [](QDialog& table) {
    auto* rows = table.findChild<QListWidget*>(QStringLiteral("control_101"));
    // A failed ASSERT returns from this lambda only, not from the test; it is here to guard the
    // pointer used below.
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->count(), 42);
    EXPECT_EQ(rows->currentRow(), 0);
    // Rows count from 0, so 12 is the thirteenth of the 42.
    rows->setCurrentRow(12);  // the rubber pressure hose
    click_button(table, "Daten übernehmen");
  });
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& prompt) {
    auto* field = prompt.findChild<QLineEdit*>(QStringLiteral("control_101"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text().toStdString(), "0,0016");
    click_button(prompt, "OK");
  });
  press_f3();
  // The session keeps the text with its decimal comma, and the same string goes to the command
  // line below.
  EXPECT_EQ(frame->session().roughness_text, "0,0016");
  ASSERT_NE(frame->current_output_window(), nullptr);
  EXPECT_EQ(frame->current_output_window()->report_text(), calc_report({"--roughness", "0,0016"}));
}

TEST_F(Calculation_Test, ARefusedRoughnessIsSelectedAndThePromptStaysOpen) {
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& d) { fill_and_click(d, "-0,1", "OK"); });
  watch->expect_message("Achtung!", "Falsche oder keine Eingabe im Eingabefeld!\nBitte berichtigen!");
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& d) {
    auto* field = d.findChild<QLineEdit*>(QStringLiteral("control_101"));
    ASSERT_NE(field, nullptr);
    // Of the four characters of "-0,1" only the first is selected.
    EXPECT_EQ(field->selectedText().toStdString(), "-") << "the minus sign is selected";
    fill_and_click(d, "0,1", "OK");
  });
  press_f3();
  EXPECT_EQ(frame->output_window_count(), 1);
}

TEST_F(Calculation_Test, CancellingTheRoughnessPromptLeavesNoWindowAndKeepsTheNumber) {
  expect_roughness_prompt_cancelled();
  press_f3();
  EXPECT_EQ(frame->output_window_count(), 0);
  EXPECT_EQ(frame->output_window_number(), 0);
  // The second run shows that the cancelled one used up no number: its window is 1, not 2.
  expect_roughness_prompt();
  press_f3();
  ASSERT_NE(frame->current_output_window(), nullptr);
  EXPECT_EQ(frame->current_output_window()->number(), 1);
}

TEST_F(Calculation_Test, AnUnreadableFieldSelectsItsBadCharacterAndOpensNoWindow) {
  // In "12a" the characters at 0 and 1 are digits, so the selection starts at index 2 and holds
  // one character. No roughness prompt is scripted, because the run ends at the field check before
  // it asks.
  element_field(1)->setText(QStringLiteral("12a"));
  watch->expect_message(
      "Achtung!", "Falsche oder keine Eingabe im Eingabefeld \n>> Rohrdurchmesser D in mm: << \nBitte berichtigen!");
  press_f3();
  EXPECT_EQ(frame->output_window_count(), 0);
  EXPECT_EQ(frame->output_window_number(), 0);
  EXPECT_EQ(frame->focusWidget(), element_field(1));
  EXPECT_EQ(element_field(1)->selectedText().toStdString(), "a");
  EXPECT_EQ(element_field(1)->selectionStart(), 2);
}

TEST_F(Calculation_Test, EveryUnreadableMediumFieldHasItsMessageAndTheFocusEndsInTheLast) {
  medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("1x"));
  medium_field(Medium_Field::viscosity)->setText(QStringLiteral("abc"));
  // Both fields are reported in one run, volume flow first, so the check goes on after a bad
  // field. The focus stays where the last message put it.
  watch->expect_message_containing("Achtung!", ">> Volumenstrom V in m^3/h: <<");
  watch->expect_message_containing("Achtung!", ">> Dyn.Viskos. in 10^-6 kg/ms: <<");
  press_f3();
  EXPECT_EQ(frame->output_window_count(), 0);
  EXPECT_EQ(frame->focusWidget(), medium_field(Medium_Field::viscosity));
  EXPECT_EQ(medium_field(Medium_Field::viscosity)->selectedText().toStdString(), "a");
}

TEST_F(Calculation_Test, ACheckMessageSelectsTheWholeField) {
  // "0" reads as a number and fails only the later check of its range; no single character is at
  // fault, so the selection covers the field.
  medium_field(Medium_Field::density)->setText(QStringLiteral("0"));
  watch->expect_message("Achtung!", "Der Wert im Eingabefeld \n>> Dichte in kg/m^3: << \nmuß größer als Null sein!");
  press_f3();
  EXPECT_EQ(frame->output_window_count(), 0);
  EXPECT_EQ(frame->focusWidget(), medium_field(Medium_Field::density));
  EXPECT_EQ(medium_field(Medium_Field::density)->selectedText().toStdString(), "0");
}

TEST_F(Calculation_Test, ALaminarRunShowsItsMessageAndGivesTheNumberBack) {
  // The pipe of other shape knows no laminar friction: the run stops.
  frame->session().selection = {1, 5};
  // Setting the selection changes only the session; the element window shows it once it is
  // rebuilt.
  frame->rebuild_element_window();
  settle();
  // A hundredth of the default flow of 1,0 lowers the Reynolds number by the same factor, which
  // brings the flow into the laminar range.
  medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("0,01"));
  watch->expect_message_containing("Achtung", "laminare Strömungsform");
  press_f3();
  EXPECT_EQ(frame->output_window_count(), 0);
  EXPECT_EQ(frame->output_window_number(), 0);
  // Pending events run first, so that a window the stopped run gave up has left the list before it
  // is counted.
  settle();
  EXPECT_EQ(frame->mdi_area()->subWindowList().size(), 2) << "only the element and medium windows remain";

  medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("1,0"));
  expect_roughness_prompt();
  press_f3();
  ASSERT_NE(frame->current_output_window(), nullptr);
  EXPECT_EQ(frame->current_output_window()->number(), 1);
  EXPECT_EQ(frame->current_output_window()->report_text(), calc_report({"--element", "1.5"}));
}

TEST_F(Calculation_Test, TheBranchFlowPromptComesOverTheMediumWindowAndJudgesItsEntry) {
  frame->session().selection = {5, 5};
  frame->rebuild_element_window();
  settle();
  watch->expect_dialog("Achtung!", [this](QDialog& d) {
    // The prompt asks about a part of the medium window's flow and has that window as its parent.
    // 1,1 is more than the total of 1,0 and is refused; 0,5 passes.
    EXPECT_EQ(d.parentWidget(), frame->medium_window());
    fill_and_click(d, "1,1", "OK");
  });
  watch->expect_message_containing("Achtung!", "darf den Gesamt-Volumenstrom nicht überschreiten!");
  watch->expect_dialog("Achtung!", [](QDialog& d) { fill_and_click(d, "0,5", "OK"); });
  press_f3();
  EXPECT_EQ(frame->session().branch_flow_text, "0,5");
  ASSERT_NE(frame->current_output_window(), nullptr);
  EXPECT_EQ(frame->current_output_window()->report_text(), calc_report({"--element", "5.5", "--branch-flow", "0,5"}));
}

TEST_F(Calculation_Test, TheSurfaceQuestionIsAskedWithJaAndNein) {
  frame->session().selection = {4, 1};
  frame->rebuild_element_window();
  settle();
  watch->expect_message("Achtung", "Ist die Oberfläche der Rohrleitung glatt?", "Nein");
  press_f3();
  // "Nein" is the second option, so first_option turns false, which the command line writes as
  // choice 2.
  EXPECT_FALSE(frame->session().inputs.choice.first_option);
  ASSERT_NE(frame->current_output_window(), nullptr);
  EXPECT_EQ(frame->current_output_window()->report_text(), calc_report({"--element", "4.1", "--choice", "2"}));
}

TEST_F(Calculation_Test, TheRoughnessPromptBelongsToTheNewOutputWindow) {
  watch->expect_dialog("Rauhigkeitswerte", [this](QDialog& d) {
    // This is checked while the prompt is up, since the output window has to exist by then. The
    // line after it keeps two null pointers from passing as equal.
    EXPECT_EQ(d.parentWidget(), frame->current_output_window());
    EXPECT_NE(frame->current_output_window(), nullptr);
    click_button(d, "OK");
  });
  press_f3();
}

}  // namespace
