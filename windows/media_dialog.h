// SPDX-License-Identifier: MIT
// DIALOG_MEDIEN: density and dynamic viscosity of other media at 0 to
// 100 °C, from STOFFE.DAT.
#pragma once

#include <filesystem>
#include <vector>

#include "fluid/data_files.h"
#include "windows/medium_table_dialogs.h"

extern const Dialog_Template Media_Dialog_Template;  // DIALOG_MEDIEN

inline constexpr int Media_List = 101;
inline constexpr int Media_Temperature_List = 102;
inline constexpr int Media_Density_Field = 103;
inline constexpr int Media_Viscosity_Field = 104;

// Lists the media of STOFFE.DAT and the six temperatures, and shows the
// density and viscosity of the medium at the temperature selected. Only the
// record of the selected medium is kept; a change of medium reads it from
// the file again. Take-over refuses a temperature without values (five
// blanks) with its message and stays open; otherwise it writes the texts
// and the name into the session's medium and sets selection_changed.
class Media_Dialog : public Medium_Table_Dialog {
  Q_OBJECT

 public:
  Media_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session,
               std::vector<std::filesystem::path> data_dirs);

 protected:
  void setup() override;
  void ok() override;
  void selection_changed(int id) override;

 private:
  void medium_changed(int index);
  void show_temperature(int index);

  std::filesystem::path file_;  // the STOFFE.DAT the list was read from
  Medium_Record record_;
};

// Runs the dialog over parent, STOFFE.DAT looked for in data_dirs.
int run_media_dialog(QWidget* parent, Session& session,
                     std::vector<std::filesystem::path> data_dirs = data_file_dirs());
