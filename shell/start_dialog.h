// SPDX-License-Identifier: MIT
// The start dialog (START_DLG, picture 1500) and the about box (UEBER):
// plain dialogs in the desktop's own look.
#pragma once

#include "widgets/dialog_template.h"

class QWidget;

extern const Dialog_Template Start_Dialog_Template;  // START_DLG
extern const Dialog_Template About_Box_Template;     // UEBER

// Both run modally and close with their OK button.
void run_start_dialog(QWidget* parent);
void run_about_box(QWidget* parent);
