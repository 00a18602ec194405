// SPDX-License-Identifier: MIT
// What a screen reader reads, through Qt's accessibility interface: every
// window and dialog walked for a focusable control without a name or a name
// that holds a mnemonic mark or a tab, and the names of the controls no
// label names.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calculators/calculators.h"
#include "element/catalogue.h"
#include "run/pipe_run_total.h"
#include "shell/help_window.h"
#include "shell/start_dialog.h"
#include "widgets/dialog_3d.h"
#include "widgets/message_box.h"
#include "windows/calculator_dialogs.h"
#include "windows/commands.h"
#include "windows/friction_chart_window.h"
#include "windows/media_dialog.h"
#include "windows/medium_table_dialogs.h"
#include "windows/output_window.h"
#include "windows/roughness_dialog.h"
#include "windows/selection_dialogs.h"
#include "windows/system_curve_window.h"
#include "windows/total_dialog.h"
#include "windows/water_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// The name a screen reader reads for w.
std::string name_of(QWidget* w) {
  // A null widget and a widget without an accessible interface both give "(no control)", so a
  // comparison fails with readable text instead of crashing the test.
  QAccessibleInterface* face = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  return face ? face->text(QAccessible::Name).toStdString() : "(no control)";
}

// What a screen reader meets under a window, walked through Qt's
// accessibility interface as a reader walks it.
struct Walk {
  // Faults pile up over all walks of a test and are reported in a loop at its end, so one run
  // lists every bad control rather than the first.
  std::vector<std::string> faults;
  std::vector<std::string> names;  // every name read

  // Can be called many times on one Walk, since the lists are never cleared. The window itself
  // adds one name, so at least one more must follow: with 10 names before, 11 means only the
  // window was read and fails, 12 passes. A window without an interface adds nothing and fails
  // too.
  void under(QWidget& window, const std::string& where) {
    const std::size_t before = names.size();
    visit(QAccessible::queryAccessibleInterface(&window), where, 0);
    EXPECT_GT(names.size(), before + 1) << where << ": nothing read";
  }

  // Exact match against the names of every walk so far, not just the last one. Names of invisible
  // elements count as well, because visit stores a name before it looks at the state.
  bool read(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }

 private:
  void visit(QAccessibleInterface* face, const std::string& where, int depth) {
    // The window is depth 0, so levels 0 to 40 are read and anything deeper is dropped without a
    // fault. The limit also ends the recursion should an interface lead back to itself.
    if (!face || !face->isValid() || depth > 40) return;
    const QString name = face->text(QAccessible::Name);
    const QAccessible::State state = face->state();
    // Elements that are not QObjects of their own, such as table cells, give null here, so every
    // use below has to test it.
    QObject* object = face->object();
    names.push_back(name.toStdString());
    const std::string what =
        where + ": role " + std::to_string(face->role()) + " " +
        (object ? std::string(object->metaObject()->className()) + " " + object->objectName().toStdString()
                : std::string("(item)"));
    // Only widgets that can take the focus and are not invisible need a name; a name of blanks
    // counts as none.
    if (state.focusable && !state.invisible && object && object->isWidgetType() && name.trimmed().isEmpty())
      faults.push_back(what + " has no name");
    // Applies to every element read, focusable or not. A menu text such as "&Open\tCtrl+O" would
    // fail on both characters if it came through raw.
    if (name.contains(QLatin1Char('&')) || name.contains(QLatin1Char('\t')))
      faults.push_back(what + " is named \"" + name.toStdString() + "\"");
    for (int i = 0; i < face->childCount(); ++i) visit(face->child(i), where, depth + 1);
  }
};

// The cast is unchecked, so d must really be a Template_Dialog. If control() gives null, name_of
// turns it into "(no control)".
QWidget* control_of(QDialog& d, int id) { return static_cast<Template_Dialog&>(d).control(id); }

class Accessible_Names_Test : public Frame_Test {
 protected:
  // The base SetUp has to run first, because the registrations dereference frame.
  void SetUp() override {
    Frame_Test::SetUp();
    register_selection_commands(*frame);
    register_medium_table_commands(*frame, {std::filesystem::path(ZAVROLIN_SOURCE_DIR) / "data"});
    register_total_command(*frame);
    register_calculator_commands(*frame);
    register_friction_chart_command(*frame);
  }

  // Walks the dialog of that caption when it shows, then closes it.
  void expect_walked(const std::string& caption, std::function<void(QDialog&)> then = nullptr) {
    // The lambda runs after this function has returned, so caption and then are captured by value.
    // A given then takes over closing: nothing here rejects the dialog in that case, which lets a
    // test press a button that leads on to the next dialog.
    watch->expect_dialog(caption, [this, caption, then](QDialog& d) {
      settle();
      walk.under(d, caption);
      if (then) then(d);
      else d.reject();
    });
  }
  void walk_dialog(int command, const std::string& caption) {
    // The expectation comes before the command so that the handler is in place when the dialog
    // shows.
    expect_walked(caption);
    frame->command(command);
    EXPECT_TRUE(watch->wait_until_done()) << caption << " did not appear";
  }

  Walk walk;

  // Runs command, check on the dialog of that caption, then closes it.
  void with_dialog(int command, const std::string& caption, const std::function<void(QDialog&)>& check) {
    // Failures inside check do not say which dialog they belong to; the trace adds its caption.
    SCOPED_TRACE(caption);
    watch->expect_dialog(caption, [check](QDialog& d) {
      // A failed ASSERT in check leaves only check, so the dialog is still rejected afterwards.
      check(d);
      d.reject();
    });
    frame->command(command);
    EXPECT_TRUE(watch->wait_until_done()) << caption << " did not appear";
  }
};

TEST_F(Accessible_Names_Test, TablesResultsReportTotalAndPicturesAreNamed) {
  with_dialog(Command::water_table, "Datenbank Wasser", [](QDialog& d) {
    EXPECT_EQ(name_of(control_of(d, Water_Temperature_List)), "Temperatur in °C");
    EXPECT_EQ(name_of(control_of(d, Water_Density_Field)), "Dichte in kg/m^3");
    EXPECT_EQ(name_of(control_of(d, Water_Viscosity_Field)), "Dyn. Viskosität in 10^-6 Pa s");
  });
  with_dialog(Command::media_table, "Datenbank Sonstige Medien", [](QDialog& d) {
    EXPECT_EQ(name_of(control_of(d, Media_List)), "Medium");
    EXPECT_EQ(name_of(control_of(d, Media_Temperature_List)), "Temperatur in °C");
    EXPECT_EQ(name_of(control_of(d, Media_Density_Field)), "Dichte in kg/m^3");
    EXPECT_EQ(name_of(control_of(d, Media_Viscosity_Field)), "Dyn. Viskosität in 10^-6 Pa s");
  });
  for (Calculator c : {Calculator::nominal_size, Calculator::delivery_head, Calculator::velocity_to_flow,
                       Calculator::flow_to_velocity, Calculator::kinematic_to_dynamic})
    with_dialog(calculator_command(c), std::string(calculator_template(c).caption),
                [c](QDialog& d) { EXPECT_EQ(name_of(control_of(d, result_field(c))), "Ergebnis"); });
  // Groups and kinds count from 1. Height_Group is the excluded end of the groups, while
  // kind_count(g) is itself a valid kind.
  for (Element_Group g = 1; g < Height_Group; ++g)
    with_dialog(group_entry(g).menu_command, std::string(group_entry(g).dialog_caption), [g](QDialog& d) {
      // A picture id of 0 marks a kind without a picture, which is skipped.
      for (Element_Kind k = 1; k <= kind_count(g); ++k)
        if (const int picture = kind_entry(g, k).picture_id; picture != 0) {
          EXPECT_EQ(name_of(control_of(d, picture)), element_title(g, k)) << picture;
        }
    });

  // Each F3 press is one run and needs its own answer to the prompt, queued beforehand. The two
  // runs leave the two output windows whose numbered names are checked next.
  expect_roughness_prompt();
  press_f3();
  expect_roughness_prompt();
  press_f3();
  // ASSERT, because both windows are dereferenced below.
  ASSERT_EQ(frame->output_window_count(), 2);
  EXPECT_EQ(name_of(frame->output_window(1)->report_edit()), "Wertausgabe: 1");
  EXPECT_EQ(name_of(frame->output_window(2)->report_edit()), "Wertausgabe: 2");
  with_dialog(Command::total, "Gesamtdruckverlust",
              [](QDialog& d) { EXPECT_EQ(name_of(control_of(d, Total_Controls::table)), "Wertausgaben"); });
}

TEST_F(Accessible_Names_Test, EveryWindowAndDialogNamesItsControlsWithoutMarksOrTabs) {
  for (Element_Group g = 1; g < Height_Group; ++g)
    walk_dialog(group_entry(g).menu_command, std::string(group_entry(g).dialog_caption));
  walk_dialog(Command::water_table, "Datenbank Wasser");
  walk_dialog(Command::media_table, "Datenbank Sonstige Medien");
  for (Calculator c : {Calculator::nominal_size, Calculator::delivery_head, Calculator::velocity_to_flow,
                       Calculator::flow_to_velocity, Calculator::kinematic_to_dynamic})
    walk_dialog(calculator_command(c), std::string(calculator_template(c).caption));

  // The prompts of a run: the roughness prompt and its table, the surface
  // question, the branch flow.
  expect_walked("Rauhigkeitswerte", [](QDialog& d) { click_button(d, "Datenbank"); });
  expect_walked("Rauhigkeitswerte von Rohrleitungen");
  expect_roughness_prompt();
  press_f3();
  // The element is changed in the session directly, so the element window has to be rebuilt to
  // match before the second run.
  select_element(frame->session(), {5, 5});
  frame->rebuild_element_window();
  settle();
  expect_walked("Achtung!", [](QDialog& d) { fill_and_click(d, "0,5", "OK"); });
  press_f3();
  ASSERT_EQ(frame->output_window_count(), 2);
  walk_dialog(Command::total, "Gesamtdruckverlust");

  // The frame with its element, medium and output windows, the friction
  // chart and the system curve among them, and its menus.
  frame->command(Command::friction_chart);
  // The rows come from the results of the two runs above, so the system curve can only be opened
  // after them.
  const std::vector<Total_Row> rows = pipe_run_rows(numbered_results(*frame));
  ASSERT_NE(open_system_curve_window(*frame, rows), nullptr);
  settle();
  // One walk from the frame covers its child windows and menus. The reads below prove that each
  // was reached, since a skipped part would hide its faults while two names are enough to satisfy
  // under().
  walk.under(*frame, "frame");
  EXPECT_TRUE(walk.read("Rohrdurchmesser D in mm")) << "the element window was not walked";
  EXPECT_TRUE(walk.read("Volumenstrom V in m^3/h")) << "the medium window was not walked";
  EXPECT_TRUE(walk.read("Wertausgabe: 2")) << "the output windows were not walked";
  EXPECT_TRUE(walk.read("Öffnen...")) << "the menus were not walked";
  EXPECT_TRUE(walk.read("Rohrreibungsdiagramm")) << "the friction chart was not walked";
  EXPECT_TRUE(walk.read("Anlagenkennlinie")) << "the system curve was not walked";
  frame->command(Command::help_index);
  settle();
  ASSERT_NE(frame->help_window(), nullptr);
  walk.under(*frame->help_window(), "help");

  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}

// The boxes the program asks and tells with, and the start dialog and the
// about box.
TEST(Accessible_Names, MessageBoxesStartDialogAndAboutBox) {
  Walk walk;
  const auto walk_next_box = [&walk](const std::string& where) {
    // The box blocks its caller, so the walk is queued first and fires from the event loop the box
    // runs. The text is copied because the caller's string is gone by then; walk outlives the
    // timer and is held by reference.
    QTimer::singleShot(0, [&walk, where] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr) << where;
      walk.under(*box, where);
      // Closing the box ends its event loop and lets the blocked call return to the test.
      box->close();
    });
  };
  for (Message_Kind kind : {Message_Kind::input_problem, Message_Kind::laminar_flow, Message_Kind::question,
                            Message_Kind::data_error, Message_Kind::printer}) {
    walk_next_box("box " + std::to_string(static_cast<int>(kind)));
    show_message_box(nullptr, {kind, "Ist die Oberfläche der Rohrleitung glatt?"});
  }
  walk_next_box("Ja, Nein, Abbrechen");
  ask_yes_no_cancel(nullptr, "Soll der Fall gespeichert werden?");
  for (const Dialog_Template* t : {&Start_Dialog_Template, &About_Box_Template}) {
    // Shown with show(), which does not block, so these dialogs are walked directly without the
    // timer.
    Template_Dialog dialog(nullptr, *t);
    dialog.show();
    settle();
    walk.under(dialog, std::string(t->name));
  }
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}

}  // namespace
