// SPDX-License-Identifier: MIT
// Every kind chosen from its picture dialog and calculated with its default
// inputs from the screen gives the report that zavrolin-calc prints.
#include <QAction>
#include <QRadioButton>

#include "element/catalogue.h"
#include "windows/output_window.h"
#include "windows/selection_dialogs.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Chooses each kind of each group through the menu, calculates it with its default inputs and
// compares the output window's text with calc_report() for the same element. choose() sets the
// element, expect_prompts() queues answers for the boxes to come, and press_f3() follows last,
// because watch has to know of a box before it opens.
class Every_Kind_Test : public Frame_Test {
 protected:
  void SetUp() override {
    Frame_Test::SetUp();
    register_selection_commands(*frame);
  }

  void choose(Element_Group group, Element_Kind kind) {
    // This group is chosen by a menu action alone, with no dialog to answer.
    if (group == Height_Group) {
      frame->action(210)->trigger();
    } else {
      const Group_Entry& g = group_entry(group);
      const int radio = g.radio_base + kind;
      // Queued before the trigger, since the modal dialog runs its own event loop while it is
      // open.
      watch->expect_dialog(std::string(g.dialog_caption), [radio](QDialog& d) {
        auto* button = d.findChild<QRadioButton*>(QStringLiteral("control_%1").arg(radio));
        ASSERT_NE(button, nullptr) << "radio " << radio;
        button->setChecked(true);
        click_button(d, "OK");
      });
      frame->action(g.menu_command)->trigger();
      EXPECT_TRUE(watch->wait_until_done()) << "selection dialog of group " << group;
    }
    settle();
  }

  // The boxes the defaults bring up, answered as the command line's defaults do.
  void expect_prompts(Element_Selection s) {
    if (s.group == 1 && s.kind != 4) expect_roughness_prompt("0,1");  // 1.4 is laminar
    if (choice_definition(s.group, s.kind).mode == Choice_Mode::surface_question)
      watch->expect_message("Achtung", "Ist die Oberfläche der Rohrleitung glatt?", "Ja");
    if (is_branch_piece(s)) watch->expect_dialog("Achtung!", [](QDialog& d) { fill_and_click(d, "0,5", "OK"); });
  }
};

TEST_F(Every_Kind_Test, ScreenReportEqualsTheCommandLineReport) {
  int window = 0;
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      const std::string element = std::to_string(g) + "." + std::to_string(k);
      SCOPED_TRACE(element);
      choose(g, k);
      ASSERT_EQ(frame->session().selection, (Element_Selection{g, k}));
      expect_prompts({g, k});
      press_f3();
      // The number must rise by one per element. Without this, a calculation that opened no window
      // would leave the previous element's report to be compared.
      ASSERT_EQ(frame->output_window_number(), ++window) << "no output window";
      Output_Window* output = frame->current_output_window();
      ASSERT_NE(output, nullptr);
      EXPECT_EQ(output->report_text(), calc_report({"--element", element}));
    }
  }
}

}  // namespace
