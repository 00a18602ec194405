// SPDX-License-Identifier: MIT
// What a run or a command shows the user: a message box of a kind, and the
// part of a field that gets selected.
#pragma once

#include <string>
#include <string_view>

// One kind per message box look; caption, icon and buttons follow from it.
enum class Message_Kind {
  input_problem,  // "Achtung!", exclamation, OK
  laminar_flow,   // "Achtung", exclamation, OK
  question,       // "Achtung", question, Ja/Nein
  data_error,     // "Fehler", exclamation, OK
  printer,        // "Zavrolin", stop, OK
};

enum class Message_Icon { exclamation, question, stop };

std::string_view message_caption(Message_Kind kind);
Message_Icon message_icon(Message_Kind kind);

struct Message {
  Message_Kind kind = Message_Kind::input_problem;
  std::string text;  // '\r' is a line break
};

// A character range of an edit control, counted from 0.
struct Text_Selection {
  int start = 0;
  int end = 0;
};
