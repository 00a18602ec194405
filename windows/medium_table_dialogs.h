// SPDX-License-Identifier: MIT
// What the water and media dialogs share: the data folders they look in, a
// dialog that can end while its setup runs (its data file unusable), and
// the commands 301 and 302 that run them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/message.h"
#include "widgets/dialog_3d.h"

struct Session;
class Frame_Commands;

class Medium_Table_Dialog : public Dialog_3D {
  Q_OBJECT

 public:
  // data_dirs: where the data file is looked for, in order.
  Medium_Table_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session,
                      std::vector<std::filesystem::path> data_dirs);

 protected:
  const std::vector<std::filesystem::path>& data_dirs() const { return data_dirs_; }
  Session& session() { return session_; }

  // Shows the "Fehler" message of a data file and ends the dialog with
  // Cancel: over the dialog while it is open, over its parent during setup.
  void give_up(const Message& message);
  bool given_up() const { return given_up_; }

  // Text of a display field, cut to the characters a medium text takes.
  std::string taken_text(int id) const;

 private:
  Session& session_;
  std::vector<std::filesystem::path> data_dirs_;
  bool given_up_ = false;
};

// Density and viscosity texts taken over from a table: at most 5 characters.
inline constexpr int Taken_Text_Length = 5;

// Binds 301 (water) and 302 (other media): the dialog over the frame, then
// the medium window shows what was taken over. The data files are looked
// for in data_file_dirs() at every run.
void register_medium_table_commands(Frame_Commands& frame);
// The same with fixed data folders.
void register_medium_table_commands(Frame_Commands& frame, std::vector<std::filesystem::path> data_dirs);
