// SPDX-License-Identifier: MIT
// What a run showed, as the command line writes it to standard error: one
// "caption: text" per message box, line breaks as '\n'.
#pragma once

#include <string>
#include <vector>

#include "model/message.h"
#include "model/run_events.h"

std::string message_line(const Message& message);

// The run's messages and its surface question, in order; a prompt is
// answered from the options and shows nothing itself.
void append_message_lines(const Run_Events& run, std::vector<std::string>& lines);
