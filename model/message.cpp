// SPDX-License-Identifier: MIT
#include "model/message.h"

// Derives the caption and icon of a message box from its kind alone.
std::string_view message_caption(Message_Kind kind) {
  switch (kind) {
    case Message_Kind::input_problem: return "Achtung!";
    case Message_Kind::laminar_flow:
    case Message_Kind::question: return "Achtung";
    case Message_Kind::data_error: return "Fehler";
    case Message_Kind::printer: return "Zavrolin";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "Achtung!";
}

Message_Icon message_icon(Message_Kind kind) {
  switch (kind) {
    case Message_Kind::question: return Message_Icon::question;
    case Message_Kind::printer: return Message_Icon::stop;
    // A newly added kind would get the exclamation here unless it has its own case.
    default: return Message_Icon::exclamation;
  }
}
