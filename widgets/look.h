// SPDX-License-Identifier: MIT
// The program's two looks: the raised grey 3-D look of the whole program,
// and the plain look of the start dialog and the about box.
#pragma once

#include <QPalette>

#include "widgets/dialog_template.h"

class QStyle;
class QWidget;

// Shared style objects, made on first use and kept for the application's life.
QStyle* three_d_style();
QStyle* plain_style();

// Light grey faces, white fields, black text.
QPalette three_d_palette();

// The palette of a look: three_d_palette, or the plain style's own.
QPalette look_palette(Dialog_Look look);

// Gives a widget and every child it has now the look's style and palette.
void apply_look(QWidget* root, Dialog_Look look);

// The style of one control of a 3-D window (children added later take the
// palette from their parent, but not the style).
void apply_3d_style(QWidget* control);

// Application-wide defaults: the frame, the output windows, the help and
// the message boxes take the 3-D style and palette, whatever the desktop's
// theme; only the plain-look dialogs keep the plain style's own palette.
void install_application_look();
