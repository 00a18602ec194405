// SPDX-License-Identifier: MIT
// Dialog templates into widgets: units, lookup, button handling.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "shell/main_frame.h"
#include "widgets/dialog_3d.h"
#include "widgets/field_filter.h"
#include "support/keys_ui.h"

namespace {

// Checks the conversion of dialog units to pixels, the lookup of templates by name, and a small
// dialog built from a template of its own. The probe dialog drives itself: its setup queues two
// clicks, and its overrides write their calls to a log the test owns. So the run ends without a
// user, and the order of the log shows where each button led. A second instance is built without
// being run and serves to check places, labels and the radio group.
TEST(Dialog_Units, ConvertWithTheFontsAverageWidthAndHeight) {
  Dialog_Units u{7, 13};
  EXPECT_EQ(u.x(4), 7);
  EXPECT_EQ(u.y(8), 13);
  EXPECT_EQ(u.x(142), 249);  // 142 · 7 / 4 = 248.5, rounded up
  EXPECT_EQ(u.y(94), 153);   // 94 · 13 / 8 = 152.75
  // Place and size are each rounded on their own, halves upwards: 90 · 7 / 4 = 157.5 gives 158, 34
  // · 13 / 8 = 55.25 gives 55, 30 · 7 / 4 = 52.5 gives 53 and 12 · 13 / 8 = 19.5 gives 20.
  EXPECT_EQ(u.rect(90, 34, 30, 12), QRect(158, 55, 53, 20));
  EXPECT_EQ(u.x(-7), -12) << "negative places round away from zero";
}

TEST(Dialog_Units, FollowTheFont) {
  QFont small = QGuiApplication::font();
  small.setPointSize(8);
  QFont large = small;
  large.setPointSize(16);
  const Dialog_Units a = dialog_units(small), b = dialog_units(large);
  EXPECT_GT(a.base_width, 0);
  EXPECT_GT(b.base_width, a.base_width);
  EXPECT_EQ(a.base_height, QFontMetrics(small).height());
}

TEST(Dialog_Templates, LookupIgnoresCase) {
  add_program_templates();
  const Dialog_Template* t = Dialog_Templates::find("Rauhigkeit_Dialog1");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, "RAUHIGKEIT_DIALOG1");
  EXPECT_EQ(Dialog_Templates::find("volumenstrom"), Dialog_Templates::find("VOLUMENSTROM"));
  EXPECT_NE(Dialog_Templates::find("start_dlg"), nullptr);
  // Only the last digit is missing here, so a lookup that accepted the beginning of a name would
  // be caught.
  EXPECT_EQ(Dialog_Templates::find("RAUHIGKEIT_DIALOG"), nullptr);
}

// Order matters: the label stands right before the edit field it is to name, and 201 opens the
// group that 202 continues. The field's last number, 3, is the capacity the test reads back.
constexpr Control_Template Probe_Controls[] = {
    {-1, Control_Kind::label, "&Wert:", 5, 5, 40, 8},
    {101, Control_Kind::edit, "7", 50, 4, 30, 12, Border | Tab_Stop, 3},
    {201, Control_Kind::radio_button, "&a", 5, 20, 40, 10, Group},
    {202, Control_Kind::radio_button, "&b", 50, 20, 40, 10},
    {1, Control_Kind::push_button, "&OK", 5, 40, 40, 14, Default_Button},
    {2, Control_Kind::push_button, "&Abbruch", 50, 40, 40, 14},
    {901, Control_Kind::push_button, "&Mehr", 95, 40, 40, 14},
};
constexpr Dialog_Template Probe_Template{"PROBE", "Probe", 10, 10, 140, 60, Probe_Controls};

class Probe_Dialog : public Dialog_3D {
 public:
  Probe_Dialog(QWidget* parent, const Dialog_Template& t, std::vector<std::string>& log)
      : Dialog_3D(parent, t), log_(log) {}
  using Template_Dialog::control;

 protected:
  void setup() override {
    log_.push_back("setup");
    // A timer of 0 ms fires only when the event loop runs, so the clicks come after setup has
    // returned. 901 has to be first, since Cancel ends the dialog.
    QTimer::singleShot(0, this, [this] {
      button(901)->click();
      button(Cancel_Id)->click();
    });
  }
  void command(int id) override { log_.push_back("command " + std::to_string(id)); }
  void cancel() override {
    log_.push_back("cancel");
    Dialog_3D::cancel();
  }

 private:
  // Held by reference: the log must outlive the dialog, and the test reads it after the dialog has
  // gone.
  std::vector<std::string>& log_;
};

TEST(Dialog_Builder, PlacesControlsInDialogUnitsAndRoutesTheButtons) {
  Dialog_Templates::add(Probe_Template);
  std::vector<std::string> log;
  EXPECT_EQ(run_dialog<Probe_Dialog>(nullptr, "probe", log), Cancel_Id);
  // Button 2 arrives as cancel and leaves no "command 2" in the log, while 901 arrives as a
  // command with its id.
  EXPECT_EQ(log, (std::vector<std::string>{"setup", "command 901", "cancel"}));

  Probe_Dialog dialog(nullptr, Probe_Template, log);
  const Dialog_Units u = dialog.units();
  EXPECT_EQ(dialog.size(), QSize(u.x(140), u.y(60)));
  EXPECT_EQ(dialog.control(101)->geometry(), u.rect(50, 4, 30, 12));
  EXPECT_EQ(field_capacity(*qobject_cast<QLineEdit*>(dialog.control(101))), 3);
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.control(-1))->buddy(), dialog.control(101));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.control(101))->text(QAccessible::Name).toStdString(), "Wert")
      << "named after its label, without the mark and the colon";
  EXPECT_TRUE(qobject_cast<QPushButton*>(dialog.control(1))->isDefault());
  auto* a = qobject_cast<QRadioButton*>(dialog.control(201));
  auto* b = qobject_cast<QRadioButton*>(dialog.control(202));
  a->setChecked(true);
  b->setChecked(true);
  EXPECT_FALSE(a->isChecked()) << "one group";
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Probe");
}

}  // namespace

namespace {

// A dialog whose setup finds it cannot go on, like a table whose file is missing.
class Giving_Up_Dialog : public Dialog_3D {
 public:
  using Dialog_3D::Dialog_3D;
  // Turns true at the first show event and stays so, which tells even after the end whether the
  // dialog ever appeared.
  bool shown = false;

 protected:
  void setup() override { end_dialog(Cancel_Id); }
  void showEvent(QShowEvent* event) override {
    shown = true;
    Dialog_3D::showEvent(event);
  }
};

}  // namespace
