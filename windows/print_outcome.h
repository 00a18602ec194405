// SPDX-License-Identifier: MIT
// How a print job ended, and what the user is told about it: one German
// text per ending, always naming the printer, never the scheduler's words.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* No_Printer_Text = "Der Drucker läßt sich nicht öffnen";

enum class Print_Result {
  printed,          // the scheduler took the job
  paused,           // it took the job, but the queue is stopped: the job waits
  no_printer,       // no default destination, or the named one is not there
  no_answer,        // the scheduler could not be reached or did not answer; no job exists
  refused,          // the scheduler answered no (ipp_status says why)
  broken_off,       // the connection ended before the document was whole; the job was cancelled
  broken_off_kept,  // the same, but cancelling the job failed too
  unknown,          // the document went out whole, its answer never came
  not_painted,      // the page could not be made
  stopped,          // the user stopped the wait; whatever was created is cancelled
};

struct Print_Outcome {
  Print_Result result = Print_Result::printed;
  int ipp_status = 0;  // the scheduler's status for refused
};

// The message for an outcome on printer (empty when its name is not known);
// empty for the endings that need none (printed, stopped).
std::string print_outcome_text(const Print_Outcome& outcome, std::string_view printer);
