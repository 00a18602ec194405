// SPDX-License-Identifier: MIT
// The dialogs and the keyboard: the text of the first field selected on
// opening, a mnemonic followed at once by Enter, F1 and its help page, and
// a title bar with only a close button and room for the whole caption.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <string>

#include "element/catalogue.h"
#include "model/session.h"
#include "shell/help_window.h"
#include "widgets/dialog_3d.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "windows/branch_flow_dialog.h"
#include "windows/calculator_dialogs.h"
#include "windows/commands.h"
#include "windows/media_dialog.h"
#include "windows/output_window.h"
#include "windows/roughness_dialog.h"
#include "windows/selection_dialogs.h"
#include "windows/total_dialog.h"
#include "windows/water_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"
#include "support/modal_watch_ui.h"

namespace {

class Dialog_Keys_Test : public Frame_Test {
 protected:
  void SetUp() override {
    Frame_Test::SetUp();
    register_calculator_commands(*frame);
    register_selection_commands(*frame);
  }

  // Runs the command, and action on the dialog of that caption once it shows.
  void run(int command, const std::string& caption, std::function<void(QDialog&)> action) {
    watch->expect_dialog(caption, std::move(action));
    frame->command(command);
    EXPECT_TRUE(watch->wait_until_done()) << caption << " did not appear";
    settle();
  }
};

// Typing into a dialog just opened replaces the proposal in its first field.
void expect_typing_replaces(QDialog& d, const QString& typed) {
  auto* field = qobject_cast<QLineEdit*>(d.focusWidget());
  ASSERT_NE(field, nullptr) << "the focus is not in a field";
  EXPECT_FALSE(field->text().isEmpty()) << "no proposal to replace";
  type_text(field, typed);
  EXPECT_EQ(field->text().toStdString(), typed.toStdString());
}

TEST_F(Dialog_Keys_Test, TypingReplacesTheProposalOfThePrompts) {
  // The pipe asks for its roughness (0,1 proposed): 0,05 is taken as typed.
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& d) {
    expect_typing_replaces(d, QStringLiteral("0,05"));
    click_button(d, "OK");
  });
  press_f3();
  ASSERT_NE(frame->output_window(1), nullptr);
  EXPECT_NE(frame->output_window(1)->report_text().find("0,05"), std::string::npos);

  // A branch piece asks for the branch's flow, proposing part of the flow.
  select_element(frame->session(), {5, 5});
  frame->rebuild_element_window();
  settle();
  watch->expect_dialog("Achtung!", [](QDialog& d) {
    expect_typing_replaces(d, QStringLiteral("8"));
    click_button(d, "Abbruch");
  });
  press_f3();
}

TEST_F(Dialog_Keys_Test, TypingReplacesTheProposalOfEveryCalculator) {
  medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("12,5"));
  for (Calculator c : {Calculator::nominal_size, Calculator::delivery_head, Calculator::velocity_to_flow,
                       Calculator::flow_to_velocity, Calculator::kinematic_to_dynamic}) {
    const std::string caption(calculator_template(c).caption);
    SCOPED_TRACE(caption);
    run(calculator_command(c), caption, [c](QDialog& d) {
      expect_typing_replaces(d, QStringLiteral("7"));
      click_button(d, c == Calculator::nominal_size ? "Abbrechen" : "Abbruch");
    });
  }
}

// Alt+R and Enter come in one batch of events, before any timer could run:
// Enter must find "Rechteckkrümmer" chosen, not the preselected first kind.
TEST_F(Dialog_Keys_Test, AMnemonicFollowedAtOnceByEnterPicksItsElement) {
  struct Case {
    Element_Group group;
    int key;
    Element_Selection chosen;
  };
  const Case cases[] = {
      {4, Qt::Key_R, {4, 4}},  // a radio button's own mnemonic
      {2, Qt::Key_W, {2, 3}},  // a label's mnemonic for the radio button after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(group_entry(c.group).dialog_caption);
    select_element(frame->session(), {1, 1});
    run(group_entry(c.group).menu_command, std::string(group_entry(c.group).dialog_caption), [&c](QDialog& d) {
      QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
      const QString letter = QString(QChar(c.key)).toLower();
      QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, c.key, Qt::AltModifier, letter));
      QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, c.key, Qt::AltModifier, letter));
      QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
      QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
      QApplication::sendPostedEvents();
    });
    EXPECT_EQ(frame->session().selection, c.chosen);
  }
}

// Every dialog: F1 opens its own page in a help window the dialog does not
// block; Escape closes the help and leaves the dialog open.
TEST(Dialog_Help, F1OpensTheDialogsPageAndEscapeClosesIt) {
  add_selection_templates();
  struct Case {
    const Dialog_Template* dialog;
    const char* page;
  };
  const Case cases[] = {
      {&Roughness_Prompt_Template, "rauhigkeit.html"},
      {&Roughness_Table_Template, "rauhigkeit.html"},
      {&Branch_Flow_Template, "rauhigkeit.html"},
      {&Nominal_Size_Template, "rechner.html#nennweite"},
      {&Delivery_Head_Template, "rechner.html#foerderhoehe"},
      {&Velocity_To_Flow_Template, "rechner.html#w-in-v"},
      {&Flow_To_Velocity_Template, "rechner.html#v-in-w"},
      {&Kinematic_To_Dynamic_Template, "rechner.html#visko"},
      {&Water_Dialog_Template, "medium.html"},
      {&Media_Dialog_Template, "medium.html"},
      {&Total_Dialog_Template, "gesamt.html"},
      {&selection_template(1), "elemente.html"},
      {&selection_template(4), "elemente.html"},
      {&selection_template(9), "elemente.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog->name));
    Modal_Watch watch;
    watch.expect_dialog(std::string(c.dialog->caption), [&c](QDialog& d) {
      press_key(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_F1);
      // The help deletes itself once closed.
      const QPointer<Help_Window> help = d.findChild<Help_Window*>();
      ASSERT_NE(help, nullptr) << "F1 opened no help";
      EXPECT_TRUE(help->isVisible());
      EXPECT_EQ(help->browser()->source().toString(), QStringLiteral("qrc:/help/") + QString::fromLatin1(c.page));
      EXPECT_FALSE(help->browser()->toPlainText().isEmpty()) << "the page is missing";
      press_key(help->browser(), Qt::Key_Escape);
      EXPECT_TRUE(!help || !help->isVisible()) << "Escape left the help open";
      EXPECT_TRUE(d.isVisible()) << "Escape in the help closed the dialog";
      d.reject();
    });
    run_dialog<Dialog_3D>(nullptr, *c.dialog);
    EXPECT_TRUE(watch.wait_until_done());
  }
}

// The dialogs without a template: a message box, a file dialog.
TEST_F(Dialog_Keys_Test, F1InAMessageBoxOrAFileDialogOpensItsPage) {
  watch.reset();  // the boxes are answered here
  struct Case {
    std::function<void()> open;
    const char* page;
  };
  const Case cases[] = {
      {[this] {
         show_message_box(frame.get(), {Message_Kind::data_error, "Die Datei fehlt."});
       },
       "meldungen.html"},
      {[this] { ask_open_path(frame.get(), QStringLiteral("Öffnen"), QStringLiteral("Fälle (*.zavrolin)"), {}); },
       "bedienung.html#faelle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    QString shown;
    QTimer::singleShot(50, [&shown] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!modal) return;
      press_key(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_F1);
      if (auto* help = modal->findChild<Help_Window*>()) {
        if (help->isVisible()) shown = help->browser()->source().toString();
        help->close();
      }
      modal->reject();
    });
    c.open();
    settle();
    EXPECT_EQ(shown.toStdString(), "qrc:/help/" + std::string(c.page));
  }
}

TEST_F(Dialog_Keys_Test, EscapeClosesTheHelpWindow) {
  frame->command(Command::help_index);
  settle();
  Help_Window* help = frame->help_window();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->isVisible());
  press_key(help->browser(), Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
}

// A modal dialog's title bar has a close button only, and room for its
// caption in the desktop's bold face beside the icon and the button.
TEST(Dialog_Caption, OnlyACloseButtonAndTheWholeCaption) {
  add_selection_templates();
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  for (const Dialog_Template* t : {&selection_template(3), &Nominal_Size_Template, &Delivery_Head_Template,
                                   &Kinematic_To_Dynamic_Template, &Roughness_Table_Template, &Water_Dialog_Template}) {
    SCOPED_TRACE(std::string(t->caption));
    Modal_Watch watch;
    watch.expect_dialog(std::string(t->caption), [&metrics](QDialog& d) {
      const Qt::WindowFlags flags = d.windowFlags();
      EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
      EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
      EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
      EXPECT_GE(d.width(), metrics.horizontalAdvance(d.windowTitle()) + 2 * metrics.height())
          << "the title bar cuts the caption";
      // A window manager's own minimise or maximise button does nothing.
      const QSize size = d.size();
      for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        d.setWindowState(state);
        settle();
        EXPECT_FALSE(d.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) << state;
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.size(), size);
      }
      d.reject();
    });
    run_dialog<Dialog_3D>(nullptr, *t);
    EXPECT_TRUE(watch.wait_until_done());
  }
}

}  // namespace
