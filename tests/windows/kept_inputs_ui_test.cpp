// SPDX-License-Identifier: MIT
// Output windows keep the inputs of their run, with every answer given on
// the screen, and a saved case brings them back with its curve's settings.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "element/catalogue.h"
#include "run/calculation.h"
#include "windows/case_commands.h"
#include "windows/element_window.h"
#include "windows/output_window.h"
#include "windows/total_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Each test gets a frame with the case commands registered and an empty folder for its files.
// calculate() types one run into that frame; the tests then read what the new output window kept,
// or what a case file brings back.
class Kept_Inputs_Test : public Frame_Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // This comes before the frame is made, since setPath() has no effect on QSettings objects that
    // already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("einstellungen")));
    Frame_Test::SetUp();
    // The commands need a frame, so they follow Frame_Test::SetUp(). Only the address is kept
    // here; the fixture does not own the object.
    files = &register_case_commands(*frame);
  }

  // A calculation of s at 10 m^3/h with field 1 as given, each question
  // answered as told.
  void calculate(Element_Selection s, const QString& field_1 = {}, const std::string& surface = "Ja") {
    // Only field 1 and two answers are set here. The flow of 10 and the branch flow of 4 that the
    // tests expect come with the typed run itself.
    Typed_Run run;
    run.fields = {field_1};
    run.roughness = "0,2";
    run.surface = surface;
    calculate_typed(s, run);
  }

  // Deletes its directory when the fixture goes, so no test finds another's case files.
  QTemporaryDir folder;
  Case_Files* files = nullptr;
};

}  // namespace

// The friction law is switched back between the runs. A window that looked at the session instead
// of its own copy would report the wrong law for the pipe.
TEST_F(Kept_Inputs_Test, AWindowKeepsWhatItsRunReadAndWasAnsweredAndRunsToItsResultAgain) {
  frame->session().friction = Friction_Law::colebrook_white;
  calculate({1, 1}, QStringLiteral("80"));
  frame->session().friction = Friction_Law::program;
  calculate({5, 5});
  calculate({4, 1}, {}, "Nein");
  // Must hold before going on, because the windows are taken by index below.
  ASSERT_EQ(frame->output_window_count(), 3);

  const std::vector<Output_Window*> windows = frame->output_windows();
  const Run_Inputs& pipe = windows[0]->run_inputs().value();
  EXPECT_EQ(pipe.selection, (Element_Selection{1, 1}));
  EXPECT_EQ(pipe.field_text(1), "80");
  EXPECT_EQ(pipe.medium_text(Medium_Field::volume_flow), "10");
  EXPECT_EQ(pipe.friction, Friction_Law::colebrook_white);
  ASSERT_TRUE(pipe.roughness);
  EXPECT_EQ(pipe.roughness->text, "0,2");
  EXPECT_FALSE(pipe.branch_flow);
  ASSERT_TRUE(windows[1]->run_inputs()->branch_flow);
  EXPECT_EQ(windows[1]->run_inputs()->branch_flow->text, "4");
  EXPECT_EQ(windows[1]->run_inputs()->friction, Friction_Law::program);
  // Compared with a filled optional: an empty one, for a question never asked, is not equal to an
  // answered "Nein".
  EXPECT_EQ(windows[2]->run_inputs()->surface, std::optional<bool>(false));

  // Each window's inputs, run again, give its result without a question.
  for (const Output_Window* w : windows) {
    // Works on the kept inputs alone, without the screen. The losses are compared without a
    // tolerance, as the same inputs must give the same numbers.
    const Run_Events again = run_calculation(*w->run_inputs());
    ASSERT_TRUE(again.result) << w->number();
    EXPECT_EQ(again.result->loss_1, w->kept()->result.loss_1) << w->number();
    EXPECT_EQ(again.result->loss_2, w->kept()->result.loss_2) << w->number();
  }

  // The curve takes them in number order.
  const std::vector<Curve_Window> curve = curve_windows(*frame);
  ASSERT_EQ(curve.size(), 3u);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    EXPECT_EQ(curve[i].number, windows[i]->number());
    // A window for the curve carries both the inputs of its run and its kept result.
    EXPECT_TRUE(curve[i].inputs && curve[i].kept);
  }
}

// The case is saved, given curve settings and saved again. Then the screen is changed on purpose,
// so that equal texts after reopening can only come from the file.
TEST_F(Kept_Inputs_Test, ASavedCaseBringsBackTheInputsAndTheCurvesSettings) {
  calculate({1, 1});
  calculate({5, 5});
  // A total's report in a window of its own has neither.
  frame->open_output_window()->set_report("Gesamtdruckverlust\r\n");
  const QString file = folder.filePath(QStringLiteral("lauf.zavrolin"));
  ASSERT_TRUE(files->save_to(file));
  EXPECT_FALSE(files->modified());

  Curve_Settings settings;
  settings.range = {20, 81};
  // Each pair begins with the flow: the second point is read back below as flow 12.5.
  settings.pump = {{0, 30}, {12.5, 25}, {25, 12}};
  frame->set_curve_settings(settings);
  EXPECT_TRUE(files->modified()) << "new pump points are unsaved work";
  EXPECT_TRUE(frame->isWindowModified());
  ASSERT_TRUE(files->save_to(file));
  // Taken before the screen changes again, as the text the reopened case must match.
  const std::string saved = case_text(screen_case(*frame));
  // Run inputs and curve settings make it version 2. The next test drops the inputs, has no
  // settings and gets version 1.
  EXPECT_NE(saved.find("\"version\": 2"), std::string::npos);

  frame->set_curve_settings(std::nullopt);
  calculate({4, 1});
  // Cleared settings and a third calculation are unsaved work, so open() asks first. The answer
  // has to be ready before the call.
  watch->expect_message("Zavrolin", "Die Änderungen an lauf.zavrolin speichern?", "Nein");
  ASSERT_TRUE(files->open(file));
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(case_text(screen_case(*frame)), saved);
  ASSERT_TRUE(frame->curve_settings());
  EXPECT_EQ(frame->curve_settings()->range.points, 81);
  ASSERT_EQ(frame->curve_settings()->pump.size(), 3u);
  EXPECT_EQ(frame->curve_settings()->pump[1].flow, 12.5);
  EXPECT_FALSE(files->modified());

  const std::vector<Output_Window*> windows = frame->output_windows();
  ASSERT_EQ(windows.size(), 3u);
  ASSERT_TRUE(windows[0]->run_inputs());
  EXPECT_EQ(windows[0]->run_inputs()->roughness->text, "0,2");
  EXPECT_EQ(windows[1]->run_inputs()->branch_flow->text, "4");
  // The total's window returns as the third one, still without inputs, and so the curve counts two
  // windows, not three.
  EXPECT_FALSE(windows[2]->run_inputs());
  EXPECT_EQ(curve_windows(*frame).size(), 2u);
}

// The old case is made from the present screen by removing the inputs. It is written by hand,
// since save_to() would store the screen with its inputs.
TEST_F(Kept_Inputs_Test, AVersion1CaseOpensWithItsReportsAndTheCurveSaysWhatItCannotRun) {
  calculate({1, 1});
  calculate({10, 1}, QStringLiteral("4"));
  Calculation_Case old = screen_case(*frame);
  // With no inputs left in any window, case_text() falls back to version 1.
  for (Case_Window& w : old.windows) w.inputs.reset();
  const std::string text = case_text(old);
  // The comma keeps a number such as 10 from matching.
  ASSERT_NE(text.find("\"version\": 1,"), std::string::npos);
  const QString file = folder.filePath(QStringLiteral("alt.zavrolin"));
  {
    // The inner block closes the file, and so writes it out, before it is opened as a case.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.data(), static_cast<qint64>(text.size()));
  }
  watch->expect_message("Zavrolin", "Die Änderungen an Unbenannt speichern?", "Nein");
  ASSERT_TRUE(files->open(file));
  EXPECT_TRUE(watch->wait_until_done());

  ASSERT_EQ(frame->output_window_count(), 2);
  for (const Output_Window* w : frame->output_windows()) {
    EXPECT_FALSE(w->run_inputs()) << w->number();
    EXPECT_FALSE(w->report_text().empty());
  }
  EXPECT_EQ(numbered_results(*frame).size(), 2u) << "both join the total";
  const Curve_Plan plan = plan_system_curve(curve_windows(*frame));
  ASSERT_EQ(plan.unusable.size(), 1u);
  // Only the pipe needs its inputs to be run again. Window 2 stays usable without them: the 4
  // typed in its field 1 is the static head.
  EXPECT_EQ(plan.unusable[0].number, 1);
  EXPECT_NE(plan.unusable[0].reason.find("Version 1"), std::string::npos) << plan.unusable[0].reason;
  EXPECT_NEAR(plan.static_head, 4, 1e-12);
  EXPECT_FALSE(files->modified()) << "the screen writes the file it read";
}
