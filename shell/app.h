// SPDX-License-Identifier: MIT
// Start and end of the desktop program.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class Case_Files;

// What the program prints for --help.
std::string desktop_help_text();

// --help and --version, answered before there is an application object so
// that they need no screen: the text to print, or nothing to start normally.
std::optional<std::string> information_answer(int argc, char** argv);

// Loads Qt's German translation, for the texts Qt draws itself (context
// menus, the sub-windows' system menu, standard buttons), whatever the
// desktop's language; false when it is not installed.
bool install_qt_translation();

// German dates and numbers wherever Qt formats them, whatever the
// environment (LANG=C, LC_ALL=C): before the application object is made.
void use_german_locale();

// What the running application needs before its first window: Qt's German,
// the desktop entry's name, the look, the compiled-in resources, F1 in the
// dialogs and the menu items' names for a screen reader.
void set_up_application();

// The case file named on the command line (the first argument that is no
// option, or any after "--"), as an absolute path; empty when there is none.
QString case_file_argument(const QStringList& arguments);
// Opens it, if there is one; a file that cannot be opened gives its message
// and leaves the new case on the screen.
void open_case_argument(Case_Files& cases, const QStringList& arguments);

// Builds the application object, shows the frame and runs the message loop;
// the exit code of the program.
int run_app(int argc, char** argv);
