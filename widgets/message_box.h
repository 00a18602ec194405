// SPDX-License-Identifier: MIT
// The program's one message box: caption, icon and buttons follow from the
// message's kind ("Achtung!", "Achtung", "Fehler", "Zavrolin"; exclamation,
// question or stop; "OK", or "Ja" and "Nein"). '\r' in the text is a line break.
#pragma once

#include "model/message.h"

class QWidget;

// Shows the box modally, owned by owner (none: no owner). True for "Ja" and
// for "OK".
bool show_message_box(QWidget* owner, const Message& message);

enum class Yes_No_Cancel { yes, no, cancel };

// A question with "Ja" (the default), "Nein" and "Abbrechen" (also Esc and
// the box's close button) under the caption "Zavrolin".
Yes_No_Cancel ask_yes_no_cancel(QWidget* owner, std::string_view text);

// The window that has the focus: the focused control's window, else the
// active window, else none.
QWidget* focus_window();
