// SPDX-License-Identifier: MIT
// DIALOG_WASSER: density and dynamic viscosity of water by temperature,
// from the 21 records of WASSER.DAT.
#pragma once

#include <filesystem>
#include <vector>

#include "fluid/data_files.h"
#include "windows/medium_table_dialogs.h"

extern const Dialog_Template Water_Dialog_Template;  // DIALOG_WASSER

inline constexpr int Water_Temperature_List = 101;
inline constexpr int Water_Density_Field = 102;
inline constexpr int Water_Viscosity_Field = 103;

// Lists the temperatures of WASSER.DAT and shows the density and viscosity
// of the one selected. Take-over writes them, with the name "Wasser", into
// the session's medium and sets selection_changed; Abbrechen changes
// nothing. A file that cannot be read ends the dialog with its message.
class Water_Dialog : public Medium_Table_Dialog {
  Q_OBJECT

 public:
  Water_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session,
               std::vector<std::filesystem::path> data_dirs);

 protected:
  void setup() override;
  void ok() override;
  void selection_changed(int id) override;

 private:
  void show_record(int index);

  std::vector<Water_Record> records_;
};

// Runs the dialog over parent, WASSER.DAT looked for in data_dirs.
int run_water_dialog(QWidget* parent, Session& session,
                     std::vector<std::filesystem::path> data_dirs = data_file_dirs());
