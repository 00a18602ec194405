// SPDX-License-Identifier: MIT
#include "windows/media_dialog.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <optional>
#include <utility>

#include "model/session.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"

namespace fs = std::filesystem;

namespace {

// Lets the user pick a medium and a temperature from a data file and puts the matching density and
// viscosity into the session. setup reads the names and the first record before it fills the
// lists. After that, selection_changed either reads another record or shows another temperature of
// the record held. ok takes its values from the two display fields, not from the record. A file
// that cannot be read ends the dialog through give_up, during setup as well as on a change of
// medium.
constexpr Control_Template Media_Controls[] = {
    {-1, Control_Kind::label, "&Medium:", 10, 5, 65, 8},
    {Media_List, Control_Kind::list_box, "", 10, 20, 100, 50, Notify | Border | Vscroll | Tab_Stop},
    {-2, Control_Kind::label, "&Temperatur in °C:", 120, 5, 65, 8},
    {Media_Temperature_List, Control_Kind::list_box, "", 120, 20, 40, 50,
     Notify | Right_Aligned | Border | Vscroll | Tab_Stop},
    {Ok_Id, Control_Kind::push_button, "&Daten übernehmen", 10, 114, 70, 14, Tab_Stop | Default_Button},
    {Cancel_Id, Control_Kind::push_button, "&Abbrechen", 96, 114, 70, 14, Tab_Stop},
    {-3, Control_Kind::label, "Dichte in kg/m^3:", 10, 78, 90, 8},
    {Media_Density_Field, Control_Kind::edit, "", 120, 78, 40, 8, Disabled | Right_Aligned, 0, "Dichte in kg/m^3"},
    {-4, Control_Kind::label, "Dyn. Viskosität in 10^-6 Pa s:", 10, 93, 100, 8},
    {Media_Viscosity_Field, Control_Kind::edit, "", 120, 93, 40, 8, Disabled | Right_Aligned, 0,
     "Dyn. Viskosität in 10^-6 Pa s"},
};

}  // namespace

const Dialog_Template Media_Dialog_Template{"DIALOG_MEDIEN", "Datenbank Sonstige Medien", 38, 27, 203, 137,
                                            Media_Controls};

Media_Dialog::Media_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session,
                           std::vector<fs::path> data_dirs)
    : Medium_Table_Dialog(parent, dialog_template, session, std::move(data_dirs)) {}

void Media_Dialog::setup() {
  // The file first: without it the controls are not set up at all.
  const std::optional<fs::path> file = find_data_file(Media_File_Name, data_dirs());
  if (!file) {
    give_up(media_file_message());
    return;
  }
  Data_Result<std::vector<std::string>> names = read_medium_names(*file);
  // A failed name list hands its error on here, so the single test of first covers both reads.
  Data_Result<Medium_Record> first = names ? read_medium_record(*file, 0) : Data_Result<Medium_Record>(names.error());
  if (!first) {
    give_up(media_file_message());
    return;
  }
  file_ = *file;
  record_ = std::move(first.value());

  Medium_Table_Dialog::setup();
  QListWidget* media = list(Media_List);
  QListWidget* temperatures = list(Media_Temperature_List);
  {
    // Selecting a row emits list signals. They are blocked while the lists are filled, so that
    // record 0 is not read a second time; the blockers end with this block.
    const QSignalBlocker quiet_media(media);
    const QSignalBlocker quiet_temperatures(temperatures);
    for (const std::string& name : names.value()) media->addItem(QString::fromStdString(name));
    for (std::string_view t : Medium_Temperature_Texts) temperatures->addItem(qtext(t));
    media->setCurrentRow(0);
    temperatures->setCurrentRow(0);
  }
  // With the signals blocked nothing has filled the fields yet, so row 0 is shown directly;
  // record_ already holds record 0.
  show_temperature(0);
  apply_field_font({media, temperatures, control(Media_Density_Field), control(Media_Viscosity_Field), control(-1),
                    control(-2), control(-3), control(-4), control(Ok_Id), control(Cancel_Id)});
}

void Media_Dialog::show_temperature(int index) {
  // A list without a selection has row -1, which empties both fields. The upper bound keeps t
  // inside the record's texts.
  if (index < 0 || index >= static_cast<int>(Medium_Temperature_Count)) {
    set_text(Media_Density_Field, "");
    set_text(Media_Viscosity_Field, "");
    return;
  }
  const auto t = static_cast<std::size_t>(index);
  set_text(Media_Density_Field, record_.density_texts[t]);
  set_text(Media_Viscosity_Field, record_.viscosity_texts[t]);
}

void Media_Dialog::medium_changed(int index) {
  // Without this test, -1 would turn into a huge record number in the cast below.
  if (index < 0) return;
  // Read afresh: the dialog keeps one record only, and the file may have
  // changed or gone since the list was filled.
  Data_Result<Medium_Record> record = read_medium_record(file_, static_cast<std::size_t>(index));
  if (!record) {
    give_up(media_file_message());
    return;
  }
  record_ = std::move(record.value());
  // The temperature row outlasts the change of medium: with row 2 selected, the third value of the
  // new medium appears.
  show_temperature(list(Media_Temperature_List)->currentRow());
}

void Media_Dialog::selection_changed(int id) {
  // give_up has ended the dialog already; a later list signal must not read the file or show the
  // message again.
  if (given_up()) return;
  if (id == Media_List) medium_changed(list(Media_List)->currentRow());
  else if (id == Media_Temperature_List) show_temperature(list(Media_Temperature_List)->currentRow());
}

void Media_Dialog::ok() {
  const std::string density = taken_text(Media_Density_Field);
  const std::string viscosity = taken_text(Media_Viscosity_Field);
  // One missing value is enough to refuse, and the session is still untouched at this point.
  if (is_no_value(density) || is_no_value(viscosity)) {
    show_message_box(this, no_data_message());
    return;
  }
  Medium_Data& medium = session().medium;
  medium.density_text = density;
  medium.viscosity_text = viscosity;
  medium.medium_name = record_.name;
  // The command that ran the dialog tests this flag to update the medium window, then clears it.
  session().selection_changed = true;
  end_dialog(Ok_Id);
}

int run_media_dialog(QWidget* parent, Session& session, std::vector<fs::path> data_dirs) {
  return run_dialog<Media_Dialog>(parent, Media_Dialog_Template, session, std::move(data_dirs));
}
