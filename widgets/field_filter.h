// SPDX-License-Identifier: MIT
// Single-line fields take no control characters (line breaks, tabs,
// terminal escapes, C1 codes): whether typed, pasted, dropped or set, the
// field keeps only the rest, so no text of the screen can break the lines
// and columns of a report.
#pragma once

class QLineEdit;

void keep_out_control_characters(QLineEdit& field);
