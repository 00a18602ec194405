// SPDX-License-Identifier: MIT
// The five calculators on screen: run from the "Be&rechnen" menu, starting
// from the element and medium windows, showing the engine's text, selecting
// an unreadable character, and Enter ending without a result.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "calculators/calculators.h"
#include "model/session.h"
#include "windows/calculator_dialogs.h"
#include "windows/commands.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"
#include "support/large_field_font_ui.h"
#include "support/modal_watch_ui.h"

namespace {

// The text expected for a field that cannot be read; the empty-field case below expects it as
// well.
const std::string Unreadable = "Falsche oder keine Eingabe im Eingabefeld!\nBitte berichtigen!";

std::string caption_of(Calculator c) { return std::string(calculator_template(c).caption); }

// A cast to a reference throws std::bad_cast when another kind of dialog appears, so a wrong box
// cannot be used as a calculator.
Calculator_Dialog& as_calculator(QDialog& d) { return dynamic_cast<Calculator_Dialog&>(d); }

// The id of the result differs between calculators, 102 for NENNWEITE and 103 for the flow from a
// velocity, so it is looked up from the dialog's own calculator.
std::string shown(Calculator_Dialog& d) { return d.text(result_field(d.calculator())); }

// An ASSERT may only stand in a function returning void, and it leaves this helper alone: the
// caller carries on after a missing field.
void set_field(Calculator_Dialog& d, int id, const std::string& text) {
  QLineEdit* field = d.edit(id);
  ASSERT_NE(field, nullptr) << "no field " << id;
  field->setText(QString::fromStdString(text));
}

class Calculator_Commands_Test : public Frame_Test {
 protected:
  // The commands are registered on the frame, which exists only once the base class has set it up.
  void SetUp() override {
    Frame_Test::SetUp();
    register_calculator_commands(*frame);
  }

  // Runs the calculator's menu item, and action on its dialog once it shows.
  void run(Calculator c, std::function<void(Calculator_Dialog&)> action) {
    // The expectation has to stand before the item is triggered, since the dialog is modal and is
    // worked from inside the watch. The action must also close the dialog, because the checks at
    // the end of run fail on one left open.
    watch->expect_dialog(caption_of(c), [action](QDialog& d) { action(as_calculator(d)); });
    QAction* item = frame->action(calculator_command(c));
    // Stops before the null pointer would be used; a calculator without a registered command ends
    // here.
    ASSERT_NE(item, nullptr) << "no menu item " << calculator_command(c);
    item->trigger();
    EXPECT_TRUE(watch->wait_until_done()) << watch->pending() << " boxes did not appear";
    settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is still open";
  }

  // The windows as the user left them.
  void fill_windows(const char* flow, const char* density, const char* element_1) {
    medium_field(Medium_Field::volume_flow)->setText(QString::fromUtf8(flow));
    medium_field(Medium_Field::density)->setText(QString::fromUtf8(density));
    element_field(1)->setText(QString::fromUtf8(element_1));
  }
};

// One filling of the windows serves all five cases. The volume flow 12,5 reaches NENNWEITE and the
// velocity, the density 998,2 becomes a second entry, and element field 1 supplies the diameter
// 80. The 1,0 comes from none of the three texts set here.
TEST_F(Calculator_Commands_Test, EachCommandStartsFromTheWindowsAndShowsTheEnginesText) {
  struct Case {
    Calculator calculator;
    const char* first;
    const char* second;  // nullptr: NENNWEITE has one field
  };
  const Case cases[] = {
      {Calculator::nominal_size, "12,5", nullptr},        {Calculator::delivery_head, "1,0", "998,2"},
      {Calculator::velocity_to_flow, "1,0", "80"},        {Calculator::flow_to_velocity, "12,5", "80"},
      {Calculator::kinematic_to_dynamic, "1,0", "998,2"},
  };
  fill_windows("12,5", "998,2", "80");
  for (const Case& c : cases) {
    SCOPED_TRACE(caption_of(c.calculator));
    run(c.calculator, [&c](Calculator_Dialog& d) {
      EXPECT_EQ(d.text(Calculator_Input_1), c.first);
      if (c.second) {
        EXPECT_EQ(d.text(Calculator_Input_2), c.second);
      }
      EXPECT_EQ(shown(d), "");
      click_button(d, "Berechnen");
      // The engine is called with the same two texts, so the dialog is held against calculate
      // itself and not against a copied literal. A null second becomes an empty text, as a string
      // must not be made from a null pointer.
      const std::optional<std::string> expected = calculate(c.calculator, c.first, c.second ? c.second : "").result;
      ASSERT_TRUE(expected.has_value());
      EXPECT_EQ(shown(d), *expected);
      EXPECT_TRUE(d.isVisible()) << "the dialog stays open with its result";
      // The button that ends the dialog is labelled "Abbrechen" in NENNWEITE and "Abbruch" in the
      // other four.
      click_button(d, c.calculator == Calculator::nominal_size ? "Abbrechen" : "Abbruch");
    });
  }
  // After the five runs the session must still be marked as read quietly, without messages about
  // the windows' fields.
  EXPECT_TRUE(frame->session().state.quiet_read);
}

// The velocities can be checked by hand: 10 m^3/h is 0,002778 m^3/s. Through DN 50, with 0,001963
// m^2, that gives 1,41 m/s, and through DN 80, with 0,005027 m^2, it gives 0,55 m/s.
TEST_F(Calculator_Commands_Test, TenCubicMetresGiveDn50AndDn80) {
  medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("10"));
  run(Calculator::nominal_size, [](Calculator_Dialog& d) {
    click_button(d, "Berechnen");
    EXPECT_EQ(shown(d),
              "Wirtschaftliche Rohrnennweite für eine Fördermenge von 10 m^3/h: \r\n\r\n"
              "Niedrige Viskosität (ca. 10^-6 m^2/s)\r\nDN  50  ==> Geschwindigkeit 1,41m/s\r\n\r\n"
              "Hohe Viskosität (ca. 100*10^-6 m^2/s)\r\nDN  80  ==> Geschwindigkeit 0,55m/s\r\n");
    // This result is a multi-line box, so it is fetched with text_box and not with edit. The null
    // check has to come before the document is read.
    QPlainTextEdit* result = d.text_box(102);
    ASSERT_NE(result, nullptr) << "the result of NENNWEITE has several lines";
    EXPECT_EQ(result->document()->blockCount(), 8) << "seven lines and the empty one after the last line end";
    click_button(d, "Abbrechen");
  });
}

TEST_F(Calculator_Commands_Test, AnUnreadableEntrySelectsItsCharacterAndKeepsTheDialogOpen) {
  struct Case {
    Calculator calculator;
    const char* first;
    const char* second;
    int field;
    int start;
    const char* selected;
    const char* why;
  };
  const Case cases[] = {
      {Calculator::nominal_size, "1x", "", Calculator_Input_1, 1, "x", "the letter after the digit"},
      {Calculator::flow_to_velocity, "10", "5x", Calculator_Input_2, 1, "x", "field 102 once 101 was read"},
      {Calculator::delivery_head, "abc", "def", Calculator_Input_1, 0, "a", "both unreadable: only field 101"},
      {Calculator::kinematic_to_dynamic, "1,0", "", Calculator_Input_2, 0, "", "an empty field: the focus, no text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    run(c.calculator, [this, &c](Calculator_Dialog& d) {
      set_field(d, Calculator_Input_1, c.first);
      // NENNWEITE has a single entry, so its second text in the table is not used.
      if (calculator_definition(c.calculator).input_count > 1) set_field(d, Calculator_Input_2, c.second);
      watch->expect_message("Achtung!", Unreadable);
      click_button(d, "Berechnen");
      // Checked straight after the click: the message has to come and be answered while the click
      // is still being handled.
      EXPECT_EQ(watch->pending(), 0u) << "the message came";
      EXPECT_EQ(d.focusWidget(), d.edit(c.field));
      // Qt reports -1 as the start when nothing is selected. The empty-field case therefore
      // expects -1, and the 0 in its table row is not used.
      EXPECT_EQ(d.edit(c.field)->selectionStart(), c.selected[0] ? c.start : -1);
      EXPECT_EQ(d.edit(c.field)->selectedText().toStdString(), c.selected);
      EXPECT_EQ(shown(d), "");
      EXPECT_TRUE(d.isVisible());
      // Escape closes the dialog, which run requires before the next case can start.
      press_key(&d, Qt::Key_Escape);
    });
  }
}

// Each case first produces a result and then calculates again with a bad entry. An empty result
// afterwards can therefore only mean that the old one was removed.
TEST_F(Calculator_Commands_Test, EveryCalculateEmptiesTheResultFirst) {
  struct Case {
    Calculator calculator;
    const char* first;
    const char* second;
    const char* message;  // nullptr: silent
    const char* why;
  };
  // 5001 lies one above the limit named in its message. The product of 1e200 and 1e200 is 1e400,
  // beyond the largest double of about 1.8e308, and becomes infinite. A diameter of 1e200
  // overflows when squared, and 0 times infinity is not a number.
  const Case cases[] = {
      {Calculator::nominal_size, "5001", "", "Der Volumenstrom darf maximal 5000 m^3/h betragen!\nBitte berichtigen!",
       "above 5000"},
      {Calculator::flow_to_velocity, "10", "0", nullptr, "a diameter of 0 is silent"},
      {Calculator::delivery_head, "1,0", "0", nullptr, "a density of 0 is silent"},
      {Calculator::kinematic_to_dynamic, "1e200", "1e200",
       "Das Ergebnis liegt außerhalb des darstellbaren Zahlenbereichs!\nBitte berichtigen!", "never inf"},
      {Calculator::velocity_to_flow, "0", "1e200",
       "Das Ergebnis liegt außerhalb des darstellbaren Zahlenbereichs!\nBitte berichtigen!", "never nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    run(c.calculator, [this, &c](Calculator_Dialog& d) {
      click_button(d, "Berechnen");  // the starting texts give a result
      ASSERT_NE(shown(d), "");
      set_field(d, Calculator_Input_1, c.first);
      if (calculator_definition(c.calculator).input_count > 1) set_field(d, Calculator_Input_2, c.second);
      // The two cases with a zero divisor or density have no message, so nothing is announced to
      // the watch and the result simply stays empty.
      if (c.message) watch->expect_message("Achtung!", c.message);
      click_button(d, "Berechnen");
      EXPECT_EQ(watch->pending(), 0u);
      EXPECT_EQ(shown(d), "");
      EXPECT_TRUE(d.isVisible());
      press_key(&d, Qt::Key_Escape);
    });
  }
}

TEST_F(Calculator_Commands_Test, EnterEndsTheDialogWithoutCalculating) {
  // 5001 and letters would give a message if Enter calculated.
  struct Case {
    Calculator calculator;
    const char* entry;
    // Finds the widget inside the dialog once it is open; no such widget exists yet when the table
    // is built.
    std::function<QWidget*(Calculator_Dialog&)> focus;
    const char* why;
  };
  const Case cases[] = {
      {Calculator::nominal_size, "5001", [](Calculator_Dialog& d) { return d.edit(Calculator_Input_1); },
       "Enter in the field"},
      {Calculator::nominal_size, "5001", [](Calculator_Dialog& d) { return d.button(Calculate_Button); },
       "Enter on the focused Berechnen"},
      {Calculator::velocity_to_flow, "x", [](Calculator_Dialog& d) { return d.edit(Calculator_Input_2); },
       "Enter in the second field"},
      {Calculator::kinematic_to_dynamic, "x", [](Calculator_Dialog& d) { return d.button(Calculate_Button); },
       "Enter on Berechnen of VISKO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    run(c.calculator, [&c](Calculator_Dialog& d) {
      // The cast gives both elements the type int, which a braced list in a range loop needs.
      for (int id : {Calculate_Button, static_cast<int>(Cancel_Id)}) {
        // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter then
        // clicks them. Both properties have to be off for Enter to end the dialog even with the
        // focus on Berechnen.
        EXPECT_FALSE(d.button(id)->isDefault());
        EXPECT_FALSE(d.button(id)->autoDefault());
      }
      set_field(d, Calculator_Input_1, c.entry);
      QWidget* target = c.focus(d);
      target->setFocus();
      press_key(target, Qt::Key_Return);
      // The dialog ends with the OK code although it has calculated nothing, and the result field
      // is still empty.
      EXPECT_EQ(d.result(), Ok_Id) << "as a plain OK";
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(shown(d), "");
    });
  }
}

TEST_F(Calculator_Commands_Test, TheResultCanBeSelectedAndCopiedButNotTyped) {
  run(Calculator::velocity_to_flow, [](Calculator_Dialog& d) {
    click_button(d, "Berechnen");
    QLineEdit* result = d.edit(103);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isEnabled()) << "a disabled field could not be selected";
    EXPECT_TRUE(result->isReadOnly());
    EXPECT_EQ(result->focusPolicy(), Qt::ClickFocus) << "not in the Tab order";
    result->setFocus();
    result->selectAll();
    result->copy();
    // A velocity of 1,0 m/s in a bore of 100 mm gives 0,007854 m^2 times 3600 s, which is 28,27
    // m^3/h.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Volumenstrom in m^3/h:  28,27");
    // The whole text is still selected here, so a field that accepted typing would now hold just
    // the 9.
    type_text(result, QStringLiteral("9"));
    EXPECT_EQ(shown(d), "Volumenstrom in m^3/h:  28,27");
    click_button(d, "Abbruch");
  });
  // The same rules for the multi-line result, which is a different widget class and needs its own
  // check.
  run(Calculator::nominal_size, [](Calculator_Dialog& d) {
    click_button(d, "Berechnen");
    QPlainTextEdit* result = d.text_box(102);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isEnabled());
    EXPECT_TRUE(result->isReadOnly());
    result->selectAll();
    result->copy();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Wirtschaftliche Rohrnennweite")));
    click_button(d, "Abbrechen");
  });
}

TEST_F(Calculator_Commands_Test, TheQuietReadStillAsksTheSurfaceQuestion) {
  frame->session().selection = {4, 1};
  // Setting the selection in the session does not change the window on screen; it has to be
  // rebuilt before its field 1 can be filled.
  frame->rebuild_element_window();
  settle();
  element_field(1)->setText(QStringLiteral("abc"));
  // The question comes while the windows are read, ahead of the dialog, so it is announced before
  // run announces the calculator.
  watch->expect_message("Achtung", "Ist die Oberfläche der Rohrleitung glatt?", "Nein");
  run(Calculator::velocity_to_flow, [](Calculator_Dialog& d) {
    EXPECT_EQ(d.text(Calculator_Input_2), "abc") << "taken as it stands, without a message";
    click_button(d, "Abbruch");
  });
  // The answer "Nein" must have reached the session's inputs, although the calculator was then
  // cancelled.
  EXPECT_FALSE(frame->session().inputs.choice.first_option);
}

TEST_F(Calculator_Commands_Test, LargeFontsGiveEveryControlTheFieldFont) {
  // Held until the end of the test, so that all three dialogs are built while the large font is in
  // force.
  const Large_Field_Font large;
  for (const Calculator c : {Calculator::nominal_size, Calculator::delivery_head, Calculator::kinematic_to_dynamic}) {
    SCOPED_TRACE(caption_of(c));
    run(c, [](Calculator_Dialog& d) {
      // Going through the dialog's template reaches the labels and buttons as well as the entry
      // fields.
      for (const Control_Template& t : d.dialog_template().controls) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(d.control(t.id)->font().pixelSize(), 15);
        EXPECT_EQ(d.control(t.id)->font().weight(), QFont::DemiBold);
      }
      press_key(&d, Qt::Key_Escape);
    });
  }
}

TEST_F(Calculator_Commands_Test, AltBCalculates) {
  run(Calculator::kinematic_to_dynamic, [](Calculator_Dialog& d) {
    // The key is sent without a target widget, so the dialog has to be the active window for its
    // shortcut to be found.
    d.activateWindow();
    d.edit(Calculator_Input_1)->setFocus();
    settle();
    press_key(nullptr, Qt::Key_B, Qt::AltModifier);
    // Qt answers a button's mnemonic with an animated click, which fires a moment after the key.
    // The loop handles events until a result appears and gives up after two seconds.
    QElapsedTimer clock;
    clock.start();
    while (shown(d).empty() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The density starts at 999,8, so the product with 1,0 is 999,8 and is shown rounded to 1000.
    EXPECT_EQ(shown(d), "Dynamische Viskosität in 10^-6 kg/m s:   1000");
    click_button(d, "Abbruch");
  });
}

}  // namespace
