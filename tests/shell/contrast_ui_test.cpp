// SPDX-License-Identifier: MIT
// Every text on the screen reads against its background at 4.5:1 or more
// (WCAG AA): the frame and its windows, the help, every dialog and the
// child windows' captions. Greyed controls that take no input are left out,
// as WCAG leaves out inactive controls; a disabled field that shows a value
// is not.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>
#include <string>
#include <vector>

#include "shell/help_window.h"
#include "shell/start_dialog.h"
#include "widgets/child_window.h"
#include "widgets/dialog_3d.h"
#include "windows/branch_flow_dialog.h"
#include "windows/calculator_dialogs.h"
#include "windows/media_dialog.h"
#include "windows/roughness_dialog.h"
#include "windows/selection_dialogs.h"
#include "windows/total_dialog.h"
#include "windows/water_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

double luminance(const QColor& colour) {
  const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Text_Colours {
  QPalette::ColorRole text, background;
};

// The roles a control draws its text and its background in; none for a
// control without text of its own.
std::vector<Text_Colours> text_roles(const QWidget& w) {
  if (qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w) ||
      qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QAbstractItemView*>(&w))
    return {{QPalette::Text, QPalette::Base}, {QPalette::HighlightedText, QPalette::Highlight}};
  if (qobject_cast<const QPushButton*>(&w) || qobject_cast<const QToolButton*>(&w))
    return {{QPalette::ButtonText, QPalette::Button}};
  if (qobject_cast<const QMenuBar*>(&w) || qobject_cast<const QMenu*>(&w))
    return {{QPalette::ButtonText, QPalette::Window},
            {QPalette::WindowText, QPalette::Window},
            {QPalette::HighlightedText, QPalette::Highlight}};
  if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QRadioButton*>(&w) || qobject_cast<const QCheckBox*>(&w) ||
      qobject_cast<const QGroupBox*>(&w))
    return {{QPalette::WindowText, QPalette::Window}};
  return {};
}

// Every control of the window that shows text, in each state it is seen in.
void expect_readable(const QWidget& window, const std::string& name) {
  std::vector<const QWidget*> widgets{&window};
  for (const QWidget* child : window.findChildren<QWidget*>()) widgets.push_back(child);
  int measured = 0;
  for (const QWidget* w : widgets) {
    if (w != &window && !w->isVisibleTo(&window)) continue;
    const bool value_field = qobject_cast<const QLineEdit*>(w) != nullptr;
    if (!w->isEnabled() && !value_field) continue;
    const std::vector<QPalette::ColorGroup> groups = w->isEnabled() ? std::vector{QPalette::Active, QPalette::Inactive}
                                                                    : std::vector{QPalette::Disabled};
    for (const Text_Colours& roles : text_roles(*w))
      for (QPalette::ColorGroup group : groups) {
        const QPalette& p = w->palette();
        const double ratio = contrast(p.color(group, roles.text), p.color(group, roles.background));
        ++measured;
        EXPECT_GE(ratio, 4.5) << name << ": " << w->metaObject()->className() << " " << w->objectName().toStdString()
                              << " role " << roles.text << " on " << roles.background << " in group " << group << ": "
                              << ratio << ":1";
      }
  }
  EXPECT_GT(measured, 0) << name << " shows no text";
}

TEST(Contrast, WcagFormulaOnKnownPairs) {
  EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(contrast(QColor(0x80, 0x80, 0x80), QColor(0xc0, 0xc0, 0xc0)), 2.17, 0.01);
  EXPECT_NEAR(contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

using Contrast_Test = Frame_Test;

TEST_F(Contrast_Test, TheFrameItsWindowsAndTheHelp) {
  expect_roughness_prompt();
  press_f3();
  expect_readable(*frame, "frame");
  for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) expect_readable(*menu, menu->title().toStdString());
  frame->command(Command::help_index);
  settle();
  ASSERT_NE(frame->help_window(), nullptr);
  expect_readable(*frame->help_window(), "help");
}

TEST(Contrast, EveryDialog) {
  add_selection_templates();
  std::vector<const Dialog_Template*> templates = {
      &Roughness_Prompt_Template, &Roughness_Table_Template,      &Branch_Flow_Template,
      &Nominal_Size_Template,     &Delivery_Head_Template,        &Velocity_To_Flow_Template,
      &Flow_To_Velocity_Template, &Kinematic_To_Dynamic_Template, &Water_Dialog_Template,
      &Media_Dialog_Template,     &Total_Dialog_Template,
  };
  for (Element_Group g = 1; g < Height_Group; ++g) templates.push_back(&selection_template(g));
  for (const Dialog_Template* t : templates) {
    Dialog_3D dialog(nullptr, *t);
    // The water and media tables show their values in disabled fields.
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) field->setText(QStringLiteral("998,2"));
    expect_readable(dialog, std::string(t->name));
  }
  for (const Dialog_Template* t : {&Start_Dialog_Template, &About_Box_Template}) {
    Template_Dialog dialog(nullptr, *t);
    expect_readable(dialog, std::string(t->name));
  }
}

// The child windows' captions are drawn in these colours, whatever the style.
TEST(Contrast, ChildWindowCaptions) {
  EXPECT_GE(contrast(Active_Caption_Text, Active_Caption), 4.5);
  EXPECT_GE(contrast(Inactive_Caption_Text, Inactive_Caption), 4.5);
}

}  // namespace
