// SPDX-License-Identifier: MIT
#include "windows/water_dialog.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <optional>
#include <utility>

#include "model/session.h"
#include "widgets/screen_fonts.h"

namespace fs = std::filesystem;

namespace {

// The temperature label stands before its list so that its mnemonic leads
// there; labels take no tab stop, so the tab order is that of the dialog.
constexpr Control_Template Water_Controls[] = {
    {-1, Control_Kind::label, "&Temperatur in °C:", 10, 5, 65, 8},
    {Water_Temperature_List, Control_Kind::list_box, "", 120, 5, 40, 30,
     Notify | Right_Aligned | Border | Vscroll | Tab_Stop},
    {-2, Control_Kind::label, "Dichte in kg/m^3:", 10, 40, 90, 8},
    {-3, Control_Kind::label, "Dyn. Viskosität in 10^-6 Pa s:", 10, 55, 100, 8},
    {Water_Density_Field, Control_Kind::edit, "", 120, 40, 40, 8, Disabled | Right_Aligned, 0, "Dichte in kg/m^3"},
    {Water_Viscosity_Field, Control_Kind::edit, "", 120, 55, 40, 8, Disabled | Right_Aligned, 0,
     "Dyn. Viskosität in 10^-6 Pa s"},
    {Ok_Id, Control_Kind::push_button, "&Daten übernehmen", 10, 76, 70, 14, Tab_Stop | Default_Button},
    {Cancel_Id, Control_Kind::push_button, "&Abbrechen", 96, 76, 70, 14, Tab_Stop},
};

}  // namespace

const Dialog_Template Water_Dialog_Template{"DIALOG_WASSER", "Datenbank Wasser", 38, 65, 203, 99, Water_Controls};

Water_Dialog::Water_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session,
                           std::vector<fs::path> data_dirs)
    : Medium_Table_Dialog(parent, dialog_template, session, std::move(data_dirs)) {}

void Water_Dialog::setup() {
  Medium_Table_Dialog::setup();
  // A file that is not found is turned into a failed result, so the one test below covers both a
  // missing file and one that read_water_table could not read.
  const std::optional<fs::path> file = find_data_file(Water_File_Name, data_dirs());
  Data_Result<std::vector<Water_Record>> table = file ? read_water_table(*file)
                                                      : Data_Result<std::vector<Water_Record>>(Data_File_Error{});
  // Returns before the list is filled; records_ stays empty, and show_record then does nothing.
  if (!table) {
    give_up(water_file_message());
    return;
  }
  records_ = std::move(table.value());

  QListWidget* temperatures = list(Water_Temperature_List);
  {
    // Filling the list and setting its row would otherwise set off selection changes; as they are
    // blocked, show_record(0) is called by hand afterwards.
    const QSignalBlocker quiet(temperatures);
    // Items are added in the order of records_, so the list's row is the index show_record needs.
    for (const Water_Record& r : records_) temperatures->addItem(QString::fromStdString(r.temperature_text));
    temperatures->setCurrentRow(0);
  }
  show_record(0);
  apply_field_font({temperatures, control(Water_Density_Field), control(Water_Viscosity_Field), control(-1),
                    control(-2), control(-3), control(Ok_Id), control(Cancel_Id)});
}

// An index outside the table leaves the fields as they are. That covers -1, which currentRow()
// gives when no item is current, and index 0 of an empty table.
void Water_Dialog::show_record(int index) {
  if (index < 0 || index >= static_cast<int>(records_.size())) return;
  const Water_Record& r = records_[static_cast<std::size_t>(index)];
  set_text(Water_Density_Field, r.density_text);
  set_text(Water_Viscosity_Field, r.viscosity_text);
}

void Water_Dialog::selection_changed(int id) {
  if (id == Water_Temperature_List) show_record(list(Water_Temperature_List)->currentRow());
}

// Takes the texts from the two fields and not from records_, so the session gets what the dialog
// shows for the chosen temperature. The session is written only here; leaving by "Abbrechen" does
// not run this method.
void Water_Dialog::ok() {
  Medium_Data& medium = session().medium;
  medium.density_text = taken_text(Water_Density_Field);
  medium.viscosity_text = taken_text(Water_Viscosity_Field);
  medium.medium_name = "Wasser";
  // Set together with the new values and before the dialog ends, so the flag is already there when
  // the caller goes on.
  session().selection_changed = true;
  end_dialog(Ok_Id);
}

int run_water_dialog(QWidget* parent, Session& session, std::vector<fs::path> data_dirs) {
  return run_dialog<Water_Dialog>(parent, Water_Dialog_Template, session, std::move(data_dirs));
}
