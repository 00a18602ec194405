// SPDX-License-Identifier: MIT
// A print job handed to the CUPS scheduler on a connection of its own, every
// wait on it bounded: meant to run off the screen's thread, so a scheduler
// that does not answer costs a few seconds and a message, never a frozen
// program.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "windows/print_outcome.h"

// How long one wait for the scheduler may last, and a flag that ends every
// wait at once (the user's "Abbrechen").
struct Print_Wait {
  std::chrono::milliseconds timeout{5000};
  const std::atomic<bool>* stop = nullptr;
};

// A destination's default paper in millimetres: its size and the margins
// around its printable area.
struct Print_Paper {
  double width = 210, height = 297;
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct Print_Destination {
  Print_Outcome outcome;  // printed when the destination was found
  std::string name;       // "queue" or "queue/instance"
  Print_Paper paper;
};

// The destination of that name (empty: the default one, as lpoptions and
// the scheduler say) with its default paper.
Print_Destination find_print_destination(const std::string& name, const Print_Wait& wait);

// Sends the PDF to the destination as one job with that title and number
// of copies. A job that
// was created but did not get its document whole is cancelled (on a
// connection of its own, as far as the scheduler still answers).
Print_Outcome send_print_job(const std::string& destination, const std::string& pdf, const std::string& title,
                             int copies, const Print_Wait& wait);
