// SPDX-License-Identifier: MIT
#include "windows/medium_table_dialogs.h"

#include <QLineEdit>
#include <functional>
#include <utility>

#include "fluid/data_files.h"
#include "model/session.h"
#include "widgets/message_box.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/media_dialog.h"
#include "windows/water_dialog.h"

namespace fs = std::filesystem;

// Holds what the table dialogs have in common and binds the two commands that run them. Each
// command gets its data folders, runs its dialog over the frame and then looks at the session's
// selection_changed: if set, the medium window gets the new texts and the flag is cleared. The
// dialog keeps only a reference to the session, which must outlive it.
Medium_Table_Dialog::Medium_Table_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session,
                                         std::vector<fs::path> data_dirs)
    : Dialog_3D(parent, dialog_template), session_(session), data_dirs_(std::move(data_dirs)) {}

void Medium_Table_Dialog::give_up(const Message& message) {
  // Set before the message appears, so a selection handler that runs meanwhile already sees it.
  given_up_ = true;
  show_message_box(isVisible() ? static_cast<QWidget*>(this) : parentWidget(), message);
  end_dialog(Cancel_Id);
}

std::string Medium_Table_Dialog::taken_text(int id) const {
  const QLineEdit* field = edit(id);
  // Cuts by characters, before the conversion to UTF-8: "1234.56" gives "1234.". An id without an
  // edit field gives an empty text.
  return field ? field->text().left(Taken_Text_Length).toStdString() : std::string();
}

namespace {

void bind(Frame_Commands& frame, std::function<std::vector<fs::path>()> data_dirs) {
  Dialog_Templates::add(Water_Dialog_Template);
  Dialog_Templates::add(Media_Dialog_Template);
  const auto after_dialog = [&frame] {
    Session& session = frame.session();
    if (session.selection_changed) {
      frame.show_medium_texts();
      session.selection_changed = false;
    }
  };
  frame.set_command(Command::water_table, [&frame, data_dirs, after_dialog] {
    run_water_dialog(frame.owner(), frame.session(), data_dirs());
    after_dialog();
  });
  frame.set_command(Command::media_table, [&frame, data_dirs, after_dialog] {
    run_media_dialog(frame.owner(), frame.session(), data_dirs());
    after_dialog();
  });
}

}  // namespace

void register_medium_table_commands(Frame_Commands& frame) {
  bind(frame, [] { return data_file_dirs(); });
}

void register_medium_table_commands(Frame_Commands& frame, std::vector<fs::path> data_dirs) {
  bind(frame, [dirs = std::move(data_dirs)] { return dirs; });
}
