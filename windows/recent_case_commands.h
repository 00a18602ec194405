// SPDX-License-Identifier: MIT
// The last four cases opened or saved, in the "&Datei" menu above
// "&Beenden" (commands 111 to 114), kept in the settings from one start of
// the program to the next. A file that has gone since is taken off the list
// with a message.
#pragma once

#include <QObject>
#include <QString>

#include "model/recent_cases.h"

class Case_Files;
class Frame_Commands;

class Recent_Case_Commands : public QObject {
  Q_OBJECT

 public:
  // The list as the settings keep it, shown in the menu.
  Recent_Case_Commands(Frame_Commands& frame, Case_Files& cases);

  const Recent_Cases& list() const { return list_; }
  // Opens the case at position (1 to 4) as "&Öffnen..." opens a file.
  void open(int position);

 private:
  void add(const QString& path);
  void remove(const QString& path);
  // Into the settings and the menu's items.
  void keep();
  void show_items();

  Frame_Commands& frame_;
  Case_Files& cases_;
  Recent_Cases list_;
};

// Binds 111 to 114; every case opened or saved from then on joins the list.
// The state lives as long as the frame.
Recent_Case_Commands& register_recent_case_commands(Frame_Commands& frame, Case_Files& cases);
