// SPDX-License-Identifier: MIT
// Single-line fields take no control characters (line breaks, tabs,
// terminal escapes, C1 codes): whether typed, pasted, dropped or set, the
// field keeps only the rest, so no text of the screen can break the lines
// and columns of a report. A field's length is counted in characters (code
// points) as core/text counts them, so a character beyond U+FFFF takes one
// place, as in a case file and on the command line.
// A report's text keeps its tabs and line breaks and no other control
// character (without_control_characters with keep_layout).
#pragma once

#include <QString>

class QLineEdit;

void keep_out_control_characters(QLineEdit& field);

// After keep_out_control_characters: the field takes at most `characters`
// characters; what is typed or pasted past them is left out.
void limit_characters(QLineEdit& field, int characters);

// The characters the field takes, 0 for no limit.
int field_capacity(const QLineEdit& field);

// The text less its control characters; with keep_layout, less all but
// tab, CR and LF.
QString without_control_characters(const QString& text, bool keep_layout = false);
