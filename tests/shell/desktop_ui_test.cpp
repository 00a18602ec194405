// SPDX-License-Identifier: MIT
// The program at home on the desktop: Qt's own texts in German, one look
// under a dark desktop theme.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

#include "shell/app.h"
#include "shell/help_window.h"
#include "widgets/look.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "support/frame_fixture_ui.h"

namespace {

// The texts of a menu's actions without their shortcut part.
QStringList action_texts(const QMenu* menu) {
  QStringList texts;
  // A menu text may carry its key after a tab; section 0 is the part before it, and a text without
  // a tab stays whole.
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  return texts;
}

TEST(Qt_German, ContextMenusOfFieldsAndReportsAreGerman) {
  QLineEdit field;
  // createStandardContextMenu leaves the menu to its caller, so each one is held by a unique_ptr.
  std::unique_ptr<QMenu> field_menu(field.createStandardContextMenu());
  QPlainTextEdit report;
  std::unique_ptr<QMenu> report_menu(report.createStandardContextMenu());
  QTextEdit rich;
  std::unique_ptr<QMenu> rich_menu(rich.createStandardContextMenu());
  for (const QMenu* menu : {field_menu.get(), report_menu.get(), rich_menu.get()}) {
    const QStringList texts = action_texts(menu);
    SCOPED_TRACE(texts.join(QLatin1Char('|')).toStdString());
    for (const char* german : {"&Rückgängig", "&Kopieren", "Alles auswählen"})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(german))) << german;
    // A menu that mixed both languages would pass the loop above; this one catches English texts
    // left beside the German ones.
    for (const char* english : {"&Undo", "&Copy", "Select All"}) EXPECT_FALSE(texts.contains(QLatin1String(english)));
  }
}

TEST(Qt_German, SubWindowSystemMenuAndStandardButtonsAreGerman) {
  QMdiArea area;
  // The area owns the sub-window and the sub-window owns its widget, so neither is deleted here.
  QMdiSubWindow* window = area.addSubWindow(new QWidget);
  const QStringList menu = action_texts(window->systemMenu());
  SCOPED_TRACE(menu.join(QLatin1Char('|')).toStdString());
  for (const char* german : {"Wieder&herstellen", "Ver&schieben", "Schl&ießen"})
    EXPECT_TRUE(menu.contains(QString::fromUtf8(german))) << german;

  // Only Cancel is checked, since OK reads the same in both languages.
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

// The palette a dark desktop theme hands the program before its look is
// installed.
QPalette dark_desktop_palette() {
  // The constructor derives a full palette from the button and window colours. Each setColor
  // without a group then replaces one role in all colour groups.
  QPalette p(QColor(0x31, 0x36, 0x3b), QColor(0x2a, 0x2e, 0x32));
  p.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
  p.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
  p.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
  p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
  return p;
}

// The palette belongs to the whole application, so the order counts. The dark palette must be in
// place before the look is installed, and the look before the frame is made. On the way out the
// frame goes first, then the look is installed again so that later tests do not start from the
// dark colours.
class Dark_Desktop : public Frame_Test {
 protected:
  void SetUp() override {
    QApplication::setPalette(dark_desktop_palette());
    install_application_look();
    Frame_Test::SetUp();
  }
  void TearDown() override {
    Frame_Test::TearDown();
    install_application_look();
  }
};

TEST_F(Dark_Desktop, EveryWindowKeepsTheGreyLook) {
  expect_roughness_prompt();
  press_f3();
  frame->command(Command::help_index);
  // Both pointers are used in the table below, so a missing window must end the test here.
  ASSERT_NE(frame->output_window(1), nullptr);
  ASSERT_NE(frame->help_window(), nullptr);
  const QPalette grey = three_d_palette();
  struct Part {
    const QWidget* widget;
    const char* what;
  };
  // The report is listed apart from its window, because a child widget can carry a palette of its
  // own.
  const Part parts[] = {
      {frame.get(), "the frame"},
      {frame->element_window(), "the element window"},
      {frame->medium_window(), "the medium window"},
      {frame->output_window(1), "the output window and its title bar"},
      {frame->output_window(1)->report_edit(), "the report"},
      {frame->help_window(), "the help"},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.what);
    const QPalette p = part.widget->palette();
    // Colours are compared as names of the form #rrggbb, which a failure prints in readable form.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                           QPalette::Button, QPalette::Highlight, QPalette::HighlightedText})
      EXPECT_EQ(p.color(QPalette::Active, role).name().toStdString(),
                grey.color(QPalette::Active, role).name().toStdString())
          << "role " << role;
  }
  frame->help_window()->close();
}

}  // namespace
