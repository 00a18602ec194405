// SPDX-License-Identifier: MIT
// The frame's keys (Tab, Alt+digit, F1) and the enabling of its menus.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QRadioButton>
#include <QTextBrowser>

#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "shell/help_window.h"
#include "shell/menu.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

class Keys_Test : public Frame_Test {
 protected:
  void select(Element_Selection selection) {
    frame->session().selection = selection;
    frame->rebuild_element_window();
    frame->activateWindow();
    settle();
  }
  QWidget* focused() const { return frame->focusWidget(); }
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    frame->activateWindow();
    settle();
    press_key(nullptr, key, modifiers);
  }
};

TEST_F(Keys_Test, StartUpPutsTheFocusIntoField1) { EXPECT_EQ(focused(), element_field(1)); }

TEST_F(Keys_Test, TabWalksTheElementFieldsOfAFourFieldKind) {
  select({4, 4});
  for (int from : {1, 2, 3, 4}) {
    SCOPED_TRACE(from);
    element_field(from)->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), element_field(from == 4 ? 1 : from + 1));
    EXPECT_FALSE(element_field(from)->text().contains(QLatin1Char('\t')));
  }
}

TEST_F(Keys_Test, TabFromTheLastFieldOfATwoFieldKindGoesBackToField1) {
  ASSERT_EQ(element_field(3), nullptr);
  element_field(2)->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(), element_field(1));
}

TEST_F(Keys_Test, TabStaysInTheOnlyFieldAndDoesNothingOnARadioButton) {
  select({2, 1});
  ASSERT_EQ(element_field(2), nullptr);
  ASSERT_NE(frame->element_window()->first_option(), nullptr);
  element_field(1)->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(), element_field(1));
  frame->element_window()->second_option()->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(), frame->element_window()->second_option());
}

TEST_F(Keys_Test, TabCirclesTheMediumFields) {
  const Medium_Field order[] = {Medium_Field::name, Medium_Field::volume_flow, Medium_Field::density,
                                Medium_Field::viscosity, Medium_Field::name};
  medium_field(order[0])->setFocus();
  for (int i = 1; i < 5; ++i) {
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), medium_field(order[i])) << "step " << i;
  }
}

TEST_F(Keys_Test, TabInAReportInsertsATabCharacter) {
  expect_roughness_prompt();
  press_f3();
  Report_Edit* edit = frame->current_output_window()->report_edit();
  edit->setFocus();
  edit->moveCursor(QTextCursor::Start);
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(), edit);
  EXPECT_EQ(edit->report_text().substr(0, 1), "\t");
}

TEST_F(Keys_Test, AltDigitsGoToTheirFieldsAndSkipMissingOnes) {
  select({4, 4});
  press(Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(focused(), element_field(3));
  press(Qt::Key_8, Qt::AltModifier);
  EXPECT_EQ(focused(), medium_field(Medium_Field::density));
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->medium_window());
  press(Qt::Key_4, Qt::AltModifier);
  EXPECT_EQ(focused(), element_field(4));
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->element_window());

  select({1, 1});
  press(Qt::Key_6, Qt::AltModifier);
  press(Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(focused(), medium_field(Medium_Field::name)) << "Alt+3 without field 3 does nothing";
  for (auto [key, target] :
       {std::pair{Qt::Key_7, Medium_Field::volume_flow}, std::pair{Qt::Key_9, Medium_Field::viscosity}}) {
    press(key, Qt::AltModifier);
    EXPECT_EQ(focused(), medium_field(target));
  }
  press(Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(focused(), element_field(1));
}

TEST_F(Keys_Test, F1OpensTheHelpIndexAndClosingTheFrameClosesIt) {
  press(Qt::Key_F1);
  Help_Window* help = frame->help_window();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->browser()->source().toString().endsWith(QStringLiteral("index.html")));
  EXPECT_FALSE(help->browser()->toPlainText().isEmpty());
  frame->close();
  EXPECT_EQ(frame->help_window(), nullptr);
}

using Menu_Test = Keys_Test;

struct Edit_State {
  bool cut, copy, paste, clear, print;
};

Edit_State edit_state(Main_Frame& frame) {
  frame.enable_edit_menu();
  return {frame.action(Command::cut)->isEnabled(), frame.action(Command::copy)->isEnabled(),
          frame.action(Command::paste)->isEnabled(), frame.action(Command::clear)->isEnabled(),
          frame.action(Command::print)->isEnabled()};
}

TEST_F(Menu_Test, EditItemsFollowTheSelectionAndTheClipboard) {
  QApplication::clipboard()->clear();
  element_field(1)->setFocus();
  element_field(1)->deselect();
  Edit_State s = edit_state(*frame);
  EXPECT_FALSE(s.cut);
  EXPECT_FALSE(s.copy);
  EXPECT_FALSE(s.clear);
  EXPECT_FALSE(s.paste);
  EXPECT_FALSE(s.print) << "no output window";

  QApplication::clipboard()->setText(QStringLiteral("250"));
  element_field(1)->selectAll();
  s = edit_state(*frame);
  EXPECT_TRUE(s.cut);
  EXPECT_TRUE(s.copy);
  EXPECT_TRUE(s.clear);
  EXPECT_TRUE(s.paste);

  frame->command(Command::paste);
  EXPECT_EQ(element_field(1)->text().toStdString(), "250");
  element_field(1)->selectAll();
  frame->command(Command::clear);
  EXPECT_EQ(element_field(1)->text().toStdString(), "");
}

TEST_F(Menu_Test, PrintIsGreyInTheFixedWindowsAndEnabledInAReport) {
  expect_roughness_prompt();
  press_f3();
  ASSERT_EQ(frame->output_window_count(), 1);
  medium_field(Medium_Field::density)->setFocus();
  EXPECT_FALSE(edit_state(*frame).print) << "the medium window has the focus";
  element_field(2)->setFocus();
  EXPECT_FALSE(edit_state(*frame).print);
  frame->current_output_window()->report_edit()->setFocus();
  EXPECT_TRUE(edit_state(*frame).print);
}

TEST_F(Menu_Test, WindowItemsFollowTheOutputWindowsAndMinimisedWindows) {
  frame->enable_window_menu();
  EXPECT_FALSE(frame->action(Command::overview)->isEnabled());
  EXPECT_FALSE(frame->action(Command::close_all)->isEnabled());
  EXPECT_FALSE(frame->action(Command::arrange_icons)->isEnabled());
  EXPECT_TRUE(frame->action(Command::arrange)->isEnabled());

  expect_roughness_prompt();
  press_f3();
  expect_roughness_prompt();
  press_f3();
  frame->medium_window()->showMinimized();
  settle();
  frame->enable_window_menu();
  EXPECT_TRUE(frame->action(Command::overview)->isEnabled());
  EXPECT_TRUE(frame->action(Command::close_all)->isEnabled());
  EXPECT_TRUE(frame->action(Command::arrange_icons)->isEnabled());
}

TEST_F(Menu_Test, OpeningTheWindowMenuListsTheChildWindowsAndMakesTheLastCurrent) {
  expect_roughness_prompt();
  press_f3();
  expect_roughness_prompt();
  press_f3();
  // What the platform's list shows, and the walk over the output windows.
  QMenu* menu = frame->popup(Window_Popup);
  emit menu->aboutToShow();
  QStringList titles;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->data().isValid()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("&1 Rohrleitungselement"), QStringLiteral("&2 Fördermedium"),
                                 QStringLiteral("&3 Wertausgabe: 1"), QStringLiteral("&4 Wertausgabe: 2")}));
  emit menu->aboutToShow();
  int separators_after_items = 0;
  for (QAction* action : menu->actions()) separators_after_items += action->isSeparator();
  EXPECT_EQ(separators_after_items, 1) << "the list is rebuilt, not appended again";
  EXPECT_EQ(frame->current_output_window()->number(), 2);
}

TEST_F(Menu_Test, TheMenuHasEveryItemWithItsKeyText) {
  const QStringList popups{QStringLiteral("&Datei"),           QStringLiteral("&Bearbeiten"),
                           QStringLiteral("&Element"),         QStringLiteral("Förder&medium"),
                           QStringLiteral("Be&rechnen"),       QStringLiteral("&Fenster"),
                           QStringLiteral("&Hilfe")};
  for (int i = 0; i < popups.size(); ++i) EXPECT_EQ(frame->popup(i)->title(), popups[i]);
  EXPECT_EQ(frame->action(101)->text().toStdString(), "&Beenden\tAlt+F4");
  EXPECT_EQ(frame->action(401)->text().toStdString(), "&Druckverluste\tF3");
  EXPECT_EQ(frame->action(24321)->text().toStdString(), "&Kopieren\tSTRG+Einf");
  EXPECT_EQ(frame->action(503)->text().toStdString(), "&Alle Ausgabefenster schließen");
  int items = 0, separators = 0;
  for (int i = 0; i < popups.size(); ++i)
    for (QAction* action : frame->popup(i)->actions()) (action->isSeparator() ? separators : items)++;
  EXPECT_EQ(items, 1 + 5 + 10 + 2 + 6 + 4 + 2);
  EXPECT_EQ(separators, 1 + 1 + 3 + 1);
}

TEST_F(Menu_Test, LaterCommandsDoNothingUntilBoundFromOutside) {
  for (int id : {201, 209, 210, 301, 302, 402, 406, 701}) {
    SCOPED_TRACE(id);
    ASSERT_NE(frame->action(id), nullptr);
    frame->action(id)->trigger();
  }
  int runs = 0;
  frame->set_command(201, [&] { ++runs; });
  frame->action(201)->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(Menu_Test, QuitClosesTheFrame) {
  frame->action(Command::quit)->trigger();
  settle();
  EXPECT_FALSE(frame->isVisible());
}

}  // namespace
