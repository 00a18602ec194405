// SPDX-License-Identifier: MIT
// The frame's keys (Tab, Alt+digit, F1) and the enabling of its menus.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTextBrowser>

#include "shell/help_window.h"
#include "shell/menu.h"
#include "widgets/screen_placement.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Drives the frame by key presses and menu actions and reads back focus, active window, texts and
// enabled states. The helpers activate the frame and let pending events run first, because focus
// and keys depend on the active window; a key without a target goes to whatever has the focus.
// Tests that need a report script the roughness prompt before press_f3, then act on the output
// window it leaves. The menu tests share this fixture and bring a menu's state up to date before
// they read it.
class Keys_Test : public Frame_Test {
 protected:
  void select(Element_Selection selection) {
    // The rebuild can change the number of fields, so a pointer from element_field taken before
    // select must be fetched again after it.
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
    // The walk is a circle: from 1, 2 and 3 it goes to the next field, from 4 back to 1.
    EXPECT_EQ(focused(), element_field(from == 4 ? 1 : from + 1));
    // A line edit can hold a tab character, so this shows that the key moved the focus and typed
    // nothing.
    EXPECT_FALSE(element_field(from)->text().contains(QLatin1Char('\t')));
  }
}

TEST_F(Keys_Test, TabFromTheLastFieldOfATwoFieldKindGoesBackToField1) {
  // The kind shown at start has two fields; if it had a third, Tab from field 2 would rightly go
  // there and the test would check something else.
  ASSERT_EQ(element_field(3), nullptr);
  element_field(2)->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(), element_field(1));
}

TEST_F(Keys_Test, TabStaysInTheOnlyFieldAndDoesNothingOnARadioButton) {
  // Kind 2.1 has one field and two radio buttons. The circle of one field leads back to itself,
  // and the buttons are no part of it.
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
  // The name stands at both ends, so the four presses of the loop also check the step from
  // viscosity back to the start.
  const Medium_Field order[] = {Medium_Field::name, Medium_Field::volume_flow, Medium_Field::density,
                                Medium_Field::viscosity, Medium_Field::name};
  medium_field(order[0])->setFocus();
  for (int i = 1; i < 5; ++i) {
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), medium_field(order[i])) << "step " << i;
  }
}

// Alt+1, Strg+A, then Alt+B and the item's letter: the item acts on the
// field, which keeps its selection while the menu is open.
TEST_F(Keys_Test, EditItemsChosenByTheirLettersActOnTheFocusedField) {
  struct Case {
    int letter;
    const char* clipboard;  // after the item
    const char* field;
  };
  // Each case starts with "100" selected in the field and "alt" on the clipboard. Copying changes
  // only the clipboard, cutting changes both and clearing changes only the field, so the three
  // results tell the items apart.
  const Case cases[] = {
      {Qt::Key_K, "100", "100"},  // Kopieren
      {Qt::Key_A, "100", ""},     // Ausschneiden
      {Qt::Key_L, "alt", ""},     // Löschen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    element_field(1)->setText(QStringLiteral("100"));
    QGuiApplication::clipboard()->setText(QStringLiteral("alt"));
    press(Qt::Key_1, Qt::AltModifier);
    press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(element_field(1)->selectedText().toStdString(), "100");
    press(Qt::Key_B, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    // This also keeps a null menu from reaching press_key below, where a null target would send
    // the letter to the focused widget instead.
    ASSERT_EQ(menu, frame->popup(Edit_Popup)) << "Alt+B did not open Bearbeiten";
    EXPECT_EQ(element_field(1)->selectedText().toStdString(), "100") << "the field lost its selection";
    // The letter goes to the open popup and not to the field; its text is lower case, as a key
    // pressed without Shift gives it.
    press_key(menu, c.letter, Qt::NoModifier, QString(QChar(c.letter)).toLower());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboard);
    EXPECT_EQ(element_field(1)->text().toStdString(), c.field);
    EXPECT_EQ(focused(), element_field(1));
  }
}

TEST_F(Keys_Test, TabInAReportInsertsATabCharacter) {
  expect_roughness_prompt();
  press_f3();
  Report_Edit* edit = frame->current_output_window()->report_edit();
  edit->setFocus();
  // With the cursor at the very start, the inserted tab must be the first character of the report.
  // In the fields the same key moves the focus instead.
  edit->moveCursor(QTextCursor::Start);
  press(Qt::Key_Tab);
  EXPECT_EQ(focused(), edit);
  EXPECT_EQ(edit->report_text().substr(0, 1), "\t");
}

TEST_F(Keys_Test, AltDigitsGoToTheirFieldsAndSkipMissingOnes) {
  select({4, 4});
  // The digits 6 to 9 stand for name, volume flow, density and viscosity; lower ones such as 1, 3
  // and 4 stand for the element fields of the same number.
  press(Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(focused(), element_field(3));
  press(Qt::Key_8, Qt::AltModifier);
  EXPECT_EQ(focused(), medium_field(Medium_Field::density));
  // The two fields lie in different child windows, so the key has to activate the window as well
  // as move the focus.
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->medium_window());
  press(Qt::Key_4, Qt::AltModifier);
  EXPECT_EQ(focused(), element_field(4));
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->element_window());

  select({1, 1});
  // The focus is first put into the medium window. If Alt+3 then moved to the element window,
  // although kind 1.1 has no field 3, the change would show.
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

TEST_F(Keys_Test, AltDigitsNeverTypeTheirDigit) {
  expect_roughness_prompt();
  press_f3();
  struct Case {
    Qt::Key go_to;  // an Alt+digit with a command, or 0 for the report
    Qt::Key digit;
    const char* why;
  };
  const Case cases[] = {
      {Qt::Key_1, Qt::Key_5, "Alt+5 has no command"},
      {Qt::Key_1, Qt::Key_0, "Alt+0 has no command"},
      {Qt::Key_1, Qt::Key_3, "kind 1.1 has no field 3"},
      {Qt::Key_7, Qt::Key_5, "in the medium window"},
      {Qt::Key(0), Qt::Key_5, "in a report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QWidget* target = frame->current_output_window()->report_edit();
    // A zero key means that no Alt+digit leads to the target, so the report gets the focus
    // directly.
    if (c.go_to) press(c.go_to, Qt::AltModifier);
    else static_cast<Report_Edit*>(target)->setFocus();
    target = focused();
    ASSERT_NE(target, nullptr);
    // End drops any selection and puts the cursor behind the text, where a typed digit would show:
    // "100" would become "1005".
    press(Qt::Key_End);
    const QString before = qobject_cast<QLineEdit*>(target) ? qobject_cast<QLineEdit*>(target)->text()
                                                            : static_cast<Report_Edit*>(target)->toPlainText();
    // The event carries the digit as its text, as a real key does; without it nothing could be
    // typed and the test would prove nothing. For Key_5 the difference to Key_0 is 5, which gives
    // the character "5".
    press_key(nullptr, c.digit, Qt::AltModifier, QString(QChar(u'0' + (c.digit - Qt::Key_0))));
    const QString after = qobject_cast<QLineEdit*>(target) ? qobject_cast<QLineEdit*>(target)->text()
                                                           : static_cast<Report_Edit*>(target)->toPlainText();
    EXPECT_EQ(after, before);
    EXPECT_EQ(focused(), target);
  }
  // After all five cases the two fields must still hold their start values, not just the value
  // each case began with.
  EXPECT_EQ(element_field(1)->text().toStdString(), "100");
  EXPECT_EQ(medium_field(Medium_Field::volume_flow)->text().toStdString(), "1,0");
}

// Alt with any key that has a text is a command or nothing, as on the
// platform whose edit controls never see a key held with Alt.
TEST_F(Keys_Test, NoKeyHeldWithAltTypesIntoAFieldOrTheReport) {
  expect_roughness_prompt();
  press_f3();
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {Qt::Key_Percent, Qt::AltModifier | Qt::ShiftModifier, "%", "Alt+Shift+5"},
      {Qt::Key_Q, Qt::AltModifier, "q", "Alt+Q, a letter without a menu"},
      {Qt::Key_Comma, Qt::AltModifier, ",", "Alt+comma"},
      {Qt::Key_Space, Qt::AltModifier, " ", "Alt+Space"},
      {Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier, "5", "Alt+5 on the keypad"},
  };
  QWidget* const targets[] = {element_field(1), medium_field(Medium_Field::volume_flow),
                              frame->current_output_window()->report_edit()};
  // The targets are line edits and one report, so whatever fails the cast to QLineEdit is the
  // report.
  auto text_of = [](QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    return static_cast<Report_Edit*>(w)->toPlainText();
  };
  for (QWidget* target : targets)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.why);
      target->setFocus();
      settle();
      const QString before = text_of(target);
      // The key is sent straight to the target with its text, so the target itself has to turn it
      // away.
      press_key(target, c.key, c.modifiers, QString::fromUtf8(c.text));
      EXPECT_EQ(text_of(target).toStdString(), before.toStdString());
    }
  // AltGr comes without Alt: "@" of a German keyboard still types.
  element_field(1)->setFocus();
  // end(false) moves the cursor without marking, so "@" is added to "100" and replaces nothing.
  element_field(1)->end(false);
  press_key(element_field(1), Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"));
  EXPECT_EQ(element_field(1)->text().toStdString(), "100@");
}

// A menu takes Alt+digit as its item's mnemonic: holding Alt after Alt+F,
// 2 picks the second window of the list.
TEST_F(Keys_Test, AltDigitPicksAWindowFromTheOpenWindowMenu) {
  QMenu* menu = frame->popup(Window_Popup);
  // popup returns at once, where exec would block until the menu closes, so the test can send it a
  // key.
  menu->popup(frame->mapToGlobal(QPoint(0, 0)));
  settle();
  ASSERT_TRUE(menu->isVisible());
  press_key(menu, Qt::Key_2, Qt::AltModifier, QStringLiteral("2"));
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->medium_window());
}

TEST_F(Keys_Test, CtrlF4ClosesTheActiveOutputWindowOnly) {
  for (int i = 0; i < 2; ++i) {
    expect_roughness_prompt();
    press_f3();
  }
  // The second run's window is the active one, so Ctrl+F4 has a known target and window 1 must
  // survive it.
  ASSERT_EQ(frame->mdi_area()->activeSubWindow(), frame->output_window(2));
  press(Qt::Key_F4, Qt::ControlModifier);
  settle();
  EXPECT_EQ(frame->output_window(2), nullptr);
  EXPECT_EQ(frame->output_window_count(), 1);
  // The number tells the last one given, not how many windows are open. A run that stops early
  // gives its number back; closing a finished window does not.
  EXPECT_EQ(frame->output_window_number(), 2) << "the number is not given back";

  // Alt+1 and Alt+6 bring the element and the medium window to the front in turn. Neither may
  // close, so three windows stay: these two and output window 1.
  for (Qt::Key fixed : {Qt::Key_1, Qt::Key_6}) {
    press(fixed, Qt::AltModifier);
    QMdiSubWindow* active = frame->mdi_area()->activeSubWindow();
    ASSERT_TRUE(active == frame->element_window() || active == frame->medium_window());
    press(Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(active->isVisible()) << active->windowTitle().toStdString();
    EXPECT_EQ(frame->mdi_area()->subWindowList().size(), 3);
  }
}

TEST_F(Keys_Test, CtrlF6WalksTheChildWindowsAndShiftWalksBack) {
  expect_roughness_prompt();
  press_f3();
  press(Qt::Key_1, Qt::AltModifier);
  QMdiArea* area = frame->mdi_area();
  // The walk starts in the element window and follows the order in which the windows were made.
  // Its third step wraps round to the start, and one step back from there reaches the output
  // window again.
  const std::vector<QMdiSubWindow*> order{frame->medium_window(), frame->output_window(1), frame->element_window()};
  for (QMdiSubWindow* next : order) {
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow(), next) << next->windowTitle().toStdString();
  }
  press(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(area->activeSubWindow(), frame->output_window(1));
}

TEST_F(Keys_Test, AltMinusOpensTheActiveChildWindowsSystemMenu) {
  press(Qt::Key_6, Qt::AltModifier);
  QMenu* menu = frame->medium_window()->systemMenu();
  ASSERT_NE(menu, nullptr);
  // The menu must be closed beforehand, so that the key alone accounts for its being open
  // afterwards.
  EXPECT_FALSE(menu->isVisible());
  press(Qt::Key_Minus, Qt::AltModifier);
  EXPECT_TRUE(menu->isVisible());
  // An open popup takes the keyboard and mouse, so it is closed before the frame is torn down.
  menu->close();
  settle();
}

// Gives a menu as a list of its visible texts, with "-" for a separator, so that a whole menu
// compares in one step. It also expects that no item has a real QAction shortcut: the key behind
// the tab is only part of the text.
QStringList system_menu(QMdiSubWindow* window) {
  QStringList texts;
  for (QAction* action : window->systemMenu()->actions()) {
    if (!action->isVisible()) continue;
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
  }
  return texts;
}

TEST_F(Keys_Test, SystemMenusAreGermanAndOnlyOutputWindowsOfferClose) {
  expect_roughness_prompt();
  press_f3();
  const QStringList fixed{QStringLiteral("&Wiederherstellen"), QStringLiteral("&Verschieben"),
                          QStringLiteral("&Größe ändern"),     QStringLiteral("Mi&nimieren"),
                          QStringLiteral("Ma&ximieren"),       QStringLiteral("-"),
                          QStringLiteral("Nä&chstes\tStrg+F6")};
  // The fixed menu has seven entries with its separator at 5 and the item for the next window at
  // 6. Inserting at 6 and then at 7 puts the close item and a second separator between them, which
  // makes nine.
  QStringList output = fixed;
  output.insert(6, QStringLiteral("&Schließen\tStrg+F4"));
  output.insert(7, QStringLiteral("-"));
  EXPECT_EQ(system_menu(frame->element_window()), fixed);
  EXPECT_EQ(system_menu(frame->medium_window()), fixed);
  EXPECT_EQ(system_menu(frame->output_window(1)), output);

  // A rebuilt element window has the same menu.
  frame->rebuild_element_window();
  settle();
  EXPECT_EQ(system_menu(frame->element_window()), fixed);

  // Close of an output window runs its may-close operation.
  for (QAction* action : frame->output_window(1)->systemMenu()->actions())
    if (action->text().startsWith(QStringLiteral("&Schließen"))) action->trigger();
  // The closed window leaves the frame's count through events, so they run before it is read.
  settle();
  EXPECT_EQ(frame->output_window_count(), 0);
}

// Near the screen's bottom right corner the help and the prompts the
// program places itself still lie on the screen.
TEST_F(Keys_Test, HelpAndPromptsStayInsideTheScreen) {
  const QRect screen = available_area(frame.get());
  // The frame's top left corner is set half its size before the screen's corner, so about half of
  // it sticks out to the right and below. A window centred over it would then not fit on the
  // screen without being moved.
  frame->move(screen.right() - frame->width() / 2, screen.bottom() - frame->height() / 2);
  settle();
  press(Qt::Key_F1);
  ASSERT_NE(frame->help_window(), nullptr);
  EXPECT_TRUE(screen.contains(frame->help_window()->frameGeometry()));
  frame->help_window()->close();

  // The dialogs are gone when press_f3 returns, so their places are copied while they are up and
  // checked afterwards.
  QRect prompt, table;
  watch->expect_dialog("Rauhigkeitswerte", [&](QDialog& d) {
    prompt = d.frameGeometry();
    click_button(d, "Datenbank");
  });
  watch->expect_dialog("Rauhigkeitswerte von Rohrleitungen", [&](QDialog& d) {
    table = d.frameGeometry();
    click_button(d, "Abbruch");
  });
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& d) { click_button(d, "OK"); });
  press_f3();
  EXPECT_TRUE(screen.contains(prompt)) << prompt.x() << "," << prompt.y();
  EXPECT_TRUE(screen.contains(table)) << table.x() << "," << table.y();
}

TEST_F(Keys_Test, TheHelpOpensOverTheMiddleOfTheFrame) {
  const QRect screen = available_area(frame.get());
  // Away from the edges there is room around the frame, so that nothing has to push the help off
  // its middle.
  frame->move(screen.left() + 150, screen.top() + 60);
  settle();
  press(Qt::Key_F1);
  ASSERT_NE(frame->help_window(), nullptr);
  const QPoint off = frame->help_window()->frameGeometry().center() - frame->frameGeometry().center();
  // manhattanLength adds the distances in x and y. Two pixels are allowed, because the centre of a
  // rectangle is rounded to whole pixels.
  EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
}

TEST_F(Keys_Test, F1OpensTheHelpIndexAndClosingTheFrameClosesIt) {
  press(Qt::Key_F1);
  Help_Window* help = frame->help_window();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  // Only the end of the address is compared, since the folder before it depends on where the help
  // lies.
  EXPECT_TRUE(help->browser()->source().toString().endsWith(QStringLiteral("index.html")));
  // A source can be set without its page being found; text in the browser shows that the page was
  // loaded.
  EXPECT_FALSE(help->browser()->toPlainText().isEmpty());
  frame->close();
  // The frame is asked again instead of using the old pointer, which may no longer be valid once
  // the frame has closed.
  EXPECT_EQ(frame->help_window(), nullptr);
}

using Menu_Test = Keys_Test;

// The members stand in the order in which edit_state fills them by position; a change to one needs
// the same change in the other.
struct Edit_State {
  bool cut, copy, paste, clear, print;
};

Edit_State edit_state(Main_Frame& frame) {
  // Reading isEnabled does not work a state out anew, so the menu is first brought up to date with
  // the focus, the selection and the clipboard as they are now.
  frame.enable_edit_menu();
  return {frame.action(Command::cut)->isEnabled(), frame.action(Command::copy)->isEnabled(),
          frame.action(Command::paste)->isEnabled(), frame.action(Command::clear)->isEnabled(),
          frame.action(Command::print)->isEnabled()};
}

TEST_F(Menu_Test, EditItemsFollowTheSelectionAndTheClipboard) {
  // The clipboard outlives a test, so text left by an earlier one would enable the paste item.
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
  // After the paste the cursor stands behind "250" with nothing selected, and clearing acts on a
  // selection.
  element_field(1)->selectAll();
  frame->command(Command::clear);
  EXPECT_EQ(element_field(1)->text().toStdString(), "");
}

TEST_F(Menu_Test, PrintIsGreyInTheFixedWindowsAndEnabledInAReport) {
  expect_roughness_prompt();
  press_f3();
  // An output window exists from here on, so a grey print item can only come from where the focus
  // is.
  ASSERT_EQ(frame->output_window_count(), 1);
  medium_field(Medium_Field::density)->setFocus();
  EXPECT_FALSE(edit_state(*frame).print) << "the medium window has the focus";
  element_field(2)->setFocus();
  EXPECT_FALSE(edit_state(*frame).print);
  frame->current_output_window()->report_edit()->setFocus();
  EXPECT_TRUE(edit_state(*frame).print);
}

TEST_F(Menu_Test, SavingAsPdfFollowsTheRuleOfPrinting) {
  const auto save_enabled = [this] {
    // The item is tested as part of its popup, so the popup's states are renewed before each
    // reading.
    frame->enable_tested_items(frame->popup(File_Popup));
    return frame->action(Command::save_pdf)->isEnabled();
  };
  EXPECT_FALSE(save_enabled()) << "no output window";
  expect_roughness_prompt();
  press_f3();
  medium_field(Medium_Field::density)->setFocus();
  EXPECT_FALSE(save_enabled()) << "the medium window has the focus";
  element_field(1)->setFocus();
  EXPECT_FALSE(save_enabled()) << "the element window has the focus";
  frame->current_output_window()->report_edit()->setFocus();
  EXPECT_TRUE(save_enabled());
  frame->setFocus();
  // The next check counts only if the focus lies in no child window. Then the current output
  // window stands in, and its report is the one to be saved.
  ASSERT_EQ(frame->focused_control(), frame.get());
  EXPECT_TRUE(save_enabled()) << "the frame itself: the current output window's report";
  EXPECT_EQ(frame->report_window(), frame->current_output_window());
}

TEST_F(Menu_Test, WindowItemsFollowTheOutputWindowsAndMinimisedWindows) {
  frame->enable_window_menu();
  EXPECT_FALSE(frame->action(Command::overview)->isEnabled());
  EXPECT_FALSE(frame->action(Command::close_all)->isEnabled());
  EXPECT_FALSE(frame->action(Command::arrange_icons)->isEnabled());
  // Arranging needs no output window, as the element and medium windows are there from the start.
  EXPECT_TRUE(frame->action(Command::arrange)->isEnabled());

  expect_roughness_prompt();
  press_f3();
  expect_roughness_prompt();
  press_f3();
  // One minimised window is enough to give the item for arranging icons something to do.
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
  // The signal is sent by hand, which fills the list as opening the menu would, but leaves no
  // popup on the screen.
  emit menu->aboutToShow();
  // The menu's own commands carry data and the window entries do not, so the loop below can tell
  // them apart.
  QStringList titles;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->data().isValid()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("&1 Rohrleitungselement"), QStringLiteral("&2 Fördermedium"),
                                 QStringLiteral("&3 Wertausgabe: 1"), QStringLiteral("&4 Wertausgabe: 2")}));
  emit menu->aboutToShow();
  int separators_after_items = 0;
  // Each bool adds 0 or 1. The one separator stands between the commands and the list; a list
  // appended a second time would bring another.
  for (QAction* action : menu->actions()) separators_after_items += action->isSeparator();
  EXPECT_EQ(separators_after_items, 1) << "the list is rebuilt, not appended again";
  EXPECT_EQ(frame->current_output_window()->number(), 2);
}

TEST_F(Menu_Test, TheWindowListKeepsTheOrderInWhichTheWindowsWereMade) {
  for (int i = 0; i < 2; ++i) {
    expect_roughness_prompt();
    press_f3();
  }
  // Working in the windows, and a new element window, change nothing.
  press(Qt::Key_7, Qt::AltModifier);
  frame->output_window(1)->report_edit()->setFocus();
  frame->mdi_area()->setActiveSubWindow(frame->output_window(1));
  // The element window made here is younger than the other windows, yet its entry must keep place
  // 1.
  select({4, 4});
  press(Qt::Key_8, Qt::AltModifier);
  QMenu* menu = frame->popup(Window_Popup);
  emit menu->aboutToShow();
  QStringList titles;
  QString checked;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->data().isValid()) {
      titles << action->text();
      if (action->isChecked()) checked = action->text();
    }
  EXPECT_EQ(titles, (QStringList{QStringLiteral("&1 Rohrleitungselement"), QStringLiteral("&2 Fördermedium"),
                                 QStringLiteral("&3 Wertausgabe: 1"), QStringLiteral("&4 Wertausgabe: 2")}));
  // Alt+8 was the last step and leads to the density field, so the medium window is the active one
  // and has the check mark.
  EXPECT_EQ(checked, QStringLiteral("&2 Fördermedium"));
  // Item 3 goes to window 1 whatever happened since.
  for (QAction* action : menu->actions())
    if (action->text() == QStringLiteral("&3 Wertausgabe: 1")) action->trigger();
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->output_window(1));
}

TEST_F(Menu_Test, TheMenuHasEveryItemWithItsKeyText) {
  const QStringList popups{QStringLiteral("&Datei"),        QStringLiteral("&Bearbeiten"), QStringLiteral("&Element"),
                           QStringLiteral("Förder&medium"), QStringLiteral("Be&rechnen"),  QStringLiteral("&Fenster"),
                           QStringLiteral("&Hilfe")};
  for (int i = 0; i < popups.size(); ++i) EXPECT_EQ(frame->popup(i)->title(), popups[i]);
  EXPECT_EQ(frame->action(101)->text().toStdString(), "&Beenden\tAlt+F4");
  const QList<QAction*> file_items = frame->popup(File_Popup)->actions();
  // The fixed positions below are read only once the size is known; a shorter list must end the
  // test here.
  ASSERT_EQ(file_items.size(), 17);
  EXPECT_EQ(file_items[0], frame->action(Command::new_case));
  EXPECT_EQ(file_items[0]->text().toStdString(), "&Neu\tStrg+N");
  EXPECT_EQ(file_items[1], frame->action(Command::open_case));
  EXPECT_EQ(file_items[1]->text().toStdString(), "&Öffnen...\tStrg+O");
  EXPECT_EQ(file_items[2], frame->action(Command::save_case));
  EXPECT_EQ(file_items[2]->text().toStdString(), "&Speichern\tStrg+S");
  EXPECT_EQ(file_items[3], frame->action(Command::save_case_as));
  EXPECT_EQ(file_items[3]->text().toStdString(), "Speichern &unter...");
  EXPECT_TRUE(file_items[4]->isSeparator());
  EXPECT_EQ(file_items[5]->text().toStdString(), "Als &PDF speichern...");
  EXPECT_EQ(file_items[6], frame->action(Command::save_all_pdf));
  EXPECT_EQ(file_items[6]->text().toStdString(), "Alle &Wertausgaben als PDF...");
  EXPECT_TRUE(file_items[7]->isSeparator());
  EXPECT_EQ(file_items[8], frame->action(Command::printer_setup));
  EXPECT_EQ(file_items[8]->text().toStdString(), "Drucker&einrichtung...");
  EXPECT_EQ(file_items[9], frame->action(Command::print_preview));
  EXPECT_EQ(file_items[9]->text().toStdString(), "Seiten&ansicht...");
  EXPECT_TRUE(file_items[10]->isSeparator());
  // The last cases, hidden while the list is empty, between separators.
  for (int n = 1; n <= 4; ++n) {
    // The four places 1 to 4 land on the entries 11 to 14, between the separators at 10 and 15.
    EXPECT_EQ(file_items[10 + n], frame->action(Command::recent_case(n)));
    EXPECT_FALSE(file_items[10 + n]->isVisible());
  }
  EXPECT_TRUE(file_items[15]->isSeparator());
  EXPECT_EQ(file_items[16], frame->action(Command::quit));
  EXPECT_EQ(frame->action(401)->text().toStdString(), "&Druckverluste\tF3");
  EXPECT_EQ(frame->action(24321)->text().toStdString(), "&Kopieren\tSTRG+Einf");
  EXPECT_EQ(frame->action(503)->text().toStdString(), "&Alle Ausgabefenster schließen");
  int items = 0, separators = 0;
  for (int i = 0; i < popups.size(); ++i)
    for (QAction* action : frame->popup(i)->actions()) (action->isSeparator() ? separators : items)++;
  EXPECT_EQ(frame->action(409)->text().toStdString(), "&Colebrook-White");
  EXPECT_TRUE(frame->action(409)->isCheckable());
  // One number for each popup, in menu order, 45 in all. The first 13 are the 17 entries of the
  // file popup less its 4 separators, the hidden recent cases included. The window popup counts
  // only its 4 commands, since its list is not built before the menu is about to show.
  EXPECT_EQ(items, 13 + 5 + 10 + 2 + 9 + 4 + 2);
  EXPECT_EQ(separators, 4 + 1 + 1 + 4 + 1);
}

// A screen reader reads an item's words as its name and the key beside it
// as its shortcut, through the menu as it walks it.
TEST_F(Menu_Test, AnItemIsNamedWithoutItsKeyTextWhichIsItsShortcut) {
  struct Case {
    int popup, row;
    const char* name;
    const char* shortcut;
  };
  // The row counts separators too, so 16 is the last of the file popup's 17 entries. An item
  // without key text, such as the one for saving under a new name, gives its mnemonic as the
  // shortcut instead.
  const Case cases[] = {
      {File_Popup, 1, "Öffnen...", "Strg+O"},
      {File_Popup, 3, "Speichern unter...", "Alt+u"},
      {File_Popup, 16, "Beenden", "Alt+F4"},
      {Edit_Popup, 1, "Kopieren", "STRG+Einf"},
      {Calculate_Popup, 1, "Gesamtdruckverlust...", "Umschalt+F3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(frame->popup(c.popup));
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* item = menu->child(c.row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(item->text(QAccessible::Accelerator).toStdString(), c.shortcut);
    // A reader walks both ways, so the item must lead back to its popup, and the popup must find
    // it at the row it came from.
    EXPECT_EQ(item->parent()->object(), frame->popup(c.popup));
    EXPECT_EQ(menu->indexOfChild(item), c.row);
  }
  // The bar's titles, each opening its popup.
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(frame->menuBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->childCount(), static_cast<int>(main_menu().size()));
  EXPECT_EQ(bar->child(0)->text(QAccessible::Name).toStdString(), "Datei");
  EXPECT_EQ(bar->child(0)->child(0)->object(), frame->popup(File_Popup));
  // Pressing an item through the reader runs its command.
  QAccessibleInterface* arrange = QAccessible::queryAccessibleInterface(frame->popup(Window_Popup))->child(0);
  ASSERT_NE(arrange->actionInterface(), nullptr);
  EXPECT_EQ(arrange->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  bool ran = false;
  QObject::connect(frame->action(Command::arrange), &QAction::triggered, [&ran] { ran = true; });
  arrange->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // No events run between the press and this check, so the command has to run inside doAction.
  EXPECT_TRUE(ran);
}

// Within a popup a letter opens one item only.
TEST_F(Menu_Test, NoTwoItemsOfAPopupShareTheirMnemonic) {
  for (int i = 0; i < static_cast<int>(main_menu().size()); ++i) {
    SCOPED_TRACE(frame->popup(i)->title().toStdString());
    // The list starts empty for each popup, because a letter may come again in another one.
    QStringList letters;
    for (QAction* action : frame->popup(i)->actions()) {
      const QString text = action->text();
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      // Left out are separators, window entries, which carry no data, and texts with no "&" or
      // with one at the very end, where no letter follows.
      if (action->isSeparator() || !action->data().isValid() || at < 0 || at + 1 >= text.size()) continue;
      // Lower case makes "&A" and "&a" count as the same letter, as they are the same key.
      const QString letter = text.mid(at + 1, 1).toLower();
      EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
      letters << letter;
    }
  }
}

TEST_F(Menu_Test, LaterCommandsDoNothingUntilBoundFromOutside) {
  // These ids have an action in the menu but no command bound to them yet, so triggering one must
  // pass without effect.
  for (int id : {102, 103, 104, 105, 201, 209, 210, 301, 302, 402, 406, 701}) {
    SCOPED_TRACE(id);
    ASSERT_NE(frame->action(id), nullptr);
    frame->action(id)->trigger();
  }
  int runs = 0;
  frame->set_command(201, [&] { ++runs; });
  frame->action(201)->trigger();
  // Exactly one run: the binding works on the action that already exists, and the trigger sent
  // before it is not made up for.
  EXPECT_EQ(runs, 1);
}

TEST_F(Menu_Test, QuitClosesTheFrame) {
  frame->action(Command::quit)->trigger();
  // Pending events run before the frame is looked at, so that a close still under way has
  // finished.
  settle();
  EXPECT_FALSE(frame->isVisible());
}

}  // namespace
