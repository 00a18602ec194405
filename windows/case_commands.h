// SPDX-License-Identifier: MIT
// Cases on the screen: "&Öffnen...", "&Speichern" and "Speichern &unter..."
// (commands 103 to 105), the frame's title naming the case with a mark while
// work in it is unsaved, and the question "Die Änderungen an ...
// speichern?" wherever that work would be lost.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "run/case_file.h"

class Frame_Commands;

inline constexpr const char* Case_Filter = "Zavrolin-Fälle (*.zavrolin)";
// The name a case has before it is first saved.
inline constexpr const char* Unnamed_Case = "Unbenannt";

// What the screen holds: the element window's selection, field texts and
// choice, the medium window's texts, every output window in number order,
// and the friction law ticked in the menu.
Calculation_Case screen_case(const Frame_Commands& frame);

// The case in place of everything the screen shows: the element window
// built for its element, the fields filled, its output windows at their
// numbers and standard places.
void show_case(Frame_Commands& frame, const Calculation_Case& c);

// A name that ends in .zavrolin (in any case), of a regular file.
bool is_case_file_name(const QString& path);

class Case_Files : public QObject {
  Q_OBJECT

 public:
  explicit Case_Files(Frame_Commands& frame);

  // The file of the case on the screen; empty before it is first saved.
  const QString& file() const { return file_; }
  // Work would be lost: the screen differs from the file; with no file,
  // an output window is open. Kept part by part as the parts change, so
  // that a keystroke compares only its own part with the file's.
  bool modified() const;

  // Reads and checks the file whole; a damaged one gives its message and
  // leaves the screen as it was. Asks about unsaved work only then. True
  // when the case is on the screen.
  bool open(const QString& path);
  // The open dialog in the last folder, then the file chosen.
  bool open_from_dialog();
  // To the case's file, or as "Speichern unter" when it has none. True when written.
  bool save();
  // The save dialog, then the file chosen.
  bool save_as();
  // Through a temporary file beside path, renamed over it when complete; a
  // failure gives its message and leaves the case unsaved.
  bool save_to(const QString& path);
  // Nothing to lose, or the question answered with Ja (and saved) or Nein.
  bool may_discard();
  // A new, untitled case, once may_discard agrees: no output windows (their
  // numbers start again at 1), the element and medium windows as at the
  // program's start. The friction law ticked in the menu stays. True when done.
  bool new_case();

  // The title and its mark for the screen as it is now; the element and
  // medium windows and the friction law compared with the file.
  void refresh();
  // Every field, choice and report tells of its changes; after the
  // windows changed, which of them there are compared with the file.
  void watch_windows();

  // The folder of the last case opened or saved (QSettings), if it is still there.
  static QString last_folder();

 signals:
  // The case on the screen is now that file's: opened, or saved to it.
  void file_named(const QString& path);
  // Another case is on the screen: opened, or a new one.
  void case_replaced();

 private:
  QString shown_name() const;
  static void remember_folder(const QString& path);
  // The screen is what the file holds now.
  void take_as_saved(Calculation_Case saved);
  // A report typed into or written: that window compared with the file's.
  void report_changed();
  void show_title();

  Frame_Commands& frame_;
  QString file_;
  Calculation_Case saved_;
  std::unordered_map<int, std::size_t> saved_windows_;  // number → index in saved_.windows
  // The parts that differ from the file.
  bool fixed_windows_differ_ = false;  // element and medium window, friction law
  bool window_numbers_differ_ = false;
  std::unordered_set<int> reports_differ_;
  bool any_output_window_ = false;
  bool restoring_ = false;
};

// Binds 103 to 106, the frame's close test and the case files dropped on
// it; the state lives as long as the frame.
Case_Files& register_case_commands(Frame_Commands& frame);
