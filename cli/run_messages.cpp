// SPDX-License-Identifier: MIT
#include "cli/run_messages.h"

#include "core/numbers.h"

// Turns a run's message boxes and surface question into captioned lines, both through
// message_line, so carriage returns become line feeds in either.
std::string message_line(const Message& message) {
  return std::string(message_caption(message.kind)) + ": " + replace_char(message.text, '\r', '\n');
}

// Appends behind lines already in the vector; other events are skipped.
void append_message_lines(const Run_Events& run, std::vector<std::string>& lines) {
  for (const Run_Event& event : run.events) {
    if (const auto* shown = std::get_if<Message_Event>(&event)) {
      lines.push_back(message_line(shown->message));
    } else if (const auto* question = std::get_if<Question_Event>(&event);
               question && question->kind == Question_Kind::surface) {
      lines.push_back(message_line(Message{Message_Kind::question, question->text}));
    }
  }
}
