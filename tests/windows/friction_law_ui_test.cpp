// SPDX-License-Identifier: MIT
// "&Colebrook-White" in "Be&rechnen": the tick changes the next run's
// friction factor and report, stays in a saved case and in the settings.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include "element/catalogue.h"
#include "shell/menu.h"
#include "windows/case_commands.h"
#include "windows/friction_law_command.h"
#include "windows/output_window.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

constexpr const char* Program_Lines = "Rohrreibungszahl:\t\t\t0,0205\r\nDruckverlust in Millibar:\t\t0,513\r\n";
constexpr const char* Colebrook_Lines =
    "Rohrreibungszahl:\t\t\t0,0230\r\nReibungsgesetz:\t\t\tColebrook-White\r\nDruckverlust in Millibar:\t\t0,575\r\n";

class Friction_Law_Test : public Frame_Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // The tick goes to a settings file of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("einstellungen")));
    Frame_Test::SetUp();
    files = &register_case_commands(*frame);
    register_friction_law_command(*frame, [this] { files->refresh(); });
  }

  QAction* tick() const { return frame->action(Command::colebrook_white); }
  // The tick as the user sees it on opening "Be&rechnen".
  bool ticked() const {
    emit frame->popup(Calculate_Popup)->aboutToShow();
    return tick()->isChecked();
  }

  // The README's pipe: DN 100, 1 m, 20 m^3/h, k = 0,1 mm; its report.
  std::string calculate_pipe() {
    select_element(frame->session(), {1, 1});
    frame->rebuild_element_window();
    settle();
    element_field(1)->setText(QStringLiteral("100"));
    element_field(2)->setText(QStringLiteral("1"));
    medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("20"));
    expect_roughness_prompt("0,1");
    press_f3();
    Output_Window* window = frame->current_output_window();
    return window ? window->report_text() : std::string();
  }

  QTemporaryDir folder;
  Case_Files* files = nullptr;
};

TEST_F(Friction_Law_Test, TheTickIsACheckableItemWithItsMnemonic) {
  ASSERT_NE(tick(), nullptr);
  EXPECT_TRUE(tick()->isCheckable());
  EXPECT_FALSE(tick()->isChecked());
  EXPECT_EQ(tick()->text(), QStringLiteral("&Colebrook-White"));
}

TEST_F(Friction_Law_Test, TickingChangesTheNextReportOnly) {
  const std::string before = calculate_pipe();
  EXPECT_NE(before.find(Program_Lines), std::string::npos) << before;

  tick()->trigger();
  EXPECT_TRUE(tick()->isChecked());
  const std::string after = calculate_pipe();
  EXPECT_NE(after.find(Colebrook_Lines), std::string::npos) << after;
  EXPECT_EQ(frame->output_window(1)->report_text(), before) << "a report made is not made again";

  tick()->trigger();
  EXPECT_FALSE(tick()->isChecked());
  EXPECT_EQ(calculate_pipe(), before);
}

TEST_F(Friction_Law_Test, TheSettingsRememberTheTickForTheNextStart) {
  tick()->trigger();
  // A program started later: a frame of its own reading the same settings.
  auto later = std::make_unique<Main_Frame>(Main_Frame::Options{false});
  register_friction_law_command(*later);
  EXPECT_TRUE(later->action(Command::colebrook_white)->isChecked());
  EXPECT_EQ(later->session().friction, Friction_Law::colebrook_white);

  later->command(Command::colebrook_white);
  EXPECT_FALSE(later->action(Command::colebrook_white)->isChecked());
  auto third = std::make_unique<Main_Frame>(Main_Frame::Options{false});
  register_friction_law_command(*third);
  EXPECT_FALSE(third->action(Command::colebrook_white)->isChecked());
}

TEST_F(Friction_Law_Test, TheTickSurvivesSavingAndReopeningACase) {
  tick()->trigger();
  calculate_pipe();
  const QString colebrook = folder.filePath(QStringLiteral("colebrook.zavrolin"));
  ASSERT_TRUE(files->save_to(colebrook));
  EXPECT_FALSE(frame->isWindowModified());

  // Unticked, the screen differs from the file.
  tick()->trigger();
  EXPECT_TRUE(frame->isWindowModified());
  const QString plain = folder.filePath(QStringLiteral("standard.zavrolin"));
  ASSERT_TRUE(files->save_to(plain));

  ASSERT_TRUE(files->open(colebrook));
  EXPECT_TRUE(ticked());
  EXPECT_NE(frame->output_window(1)->report_text().find(Colebrook_Lines), std::string::npos);
  // And the next run takes it.
  EXPECT_NE(calculate_pipe().find(Colebrook_Lines), std::string::npos);

  ASSERT_TRUE(files->save_to(colebrook));
  ASSERT_TRUE(files->open(plain));
  EXPECT_FALSE(ticked());
  EXPECT_EQ(frame->session().friction, Friction_Law::program);
}

}  // namespace
