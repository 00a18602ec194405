// SPDX-License-Identifier: MIT
// What a screen reader reads, through Qt's accessibility interface: the
// names of the controls no label names.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QListWidget>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "calculators/calculators.h"
#include "element/catalogue.h"
#include "widgets/dialog_3d.h"
#include "windows/calculator_dialogs.h"
#include "windows/commands.h"
#include "windows/media_dialog.h"
#include "windows/medium_table_dialogs.h"
#include "windows/output_window.h"
#include "windows/selection_dialogs.h"
#include "windows/total_dialog.h"
#include "windows/water_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// The name a screen reader reads for w.
std::string name_of(QWidget* w) {
  QAccessibleInterface* face = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  return face ? face->text(QAccessible::Name).toStdString() : "(no control)";
}

QWidget* control_of(QDialog& d, int id) { return static_cast<Template_Dialog&>(d).control(id); }

class Accessible_Names_Test : public Frame_Test {
 protected:
  void SetUp() override {
    Frame_Test::SetUp();
    register_selection_commands(*frame);
    register_medium_table_commands(*frame, {std::filesystem::path(ZAVROLIN_SOURCE_DIR) / "data"});
    register_total_command(*frame);
    register_calculator_commands(*frame);
  }

  // Runs command, check on the dialog of that caption, then closes it.
  void with_dialog(int command, const std::string& caption, const std::function<void(QDialog&)>& check) {
    SCOPED_TRACE(caption);
    watch->expect_dialog(caption, [check](QDialog& d) {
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
  for (Element_Group g = 1; g < Height_Group; ++g)
    with_dialog(group_entry(g).menu_command, std::string(group_entry(g).dialog_caption), [g](QDialog& d) {
      for (Element_Kind k = 1; k <= kind_count(g); ++k)
        if (const int picture = kind_entry(g, k).picture_id; picture != 0) {
          EXPECT_EQ(name_of(control_of(d, picture)), element_title(g, k)) << picture;
        }
    });

  expect_roughness_prompt();
  press_f3();
  expect_roughness_prompt();
  press_f3();
  ASSERT_EQ(frame->output_window_count(), 2);
  EXPECT_EQ(name_of(frame->output_window(1)->report_edit()), "Wertausgabe: 1");
  EXPECT_EQ(name_of(frame->output_window(2)->report_edit()), "Wertausgabe: 2");
  with_dialog(Command::total, "Gesamtdruckverlust",
              [](QDialog& d) { EXPECT_EQ(name_of(control_of(d, Total_Controls::table)), "Wertausgaben"); });
}

}  // namespace
