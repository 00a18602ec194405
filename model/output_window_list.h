// SPDX-License-Identifier: MIT
// The bookkeeping of the output windows: their numbers in the order they
// were opened, the count, the number of the last one opened, the current
// window, and the places the window commands give them. Plain logic: the
// screen keeps one window per number.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

struct Window_Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Window_Rect&, const Window_Rect&) = default;
};

class Output_Window_List {
 public:
  Output_Window_List() { numbers_.reserve(20); }

  // A new window: the next number, appended, current. Its number.
  int open();
  // May-close of one window: out of the list, one fewer. When it was the
  // current one, the last remaining window becomes current. The number is
  // not given back.
  void close(int number);
  // An aborted run: the current window closes and gives its number back.
  void close_current_aborted();
  // After the current window of an aborted run has closed: the next window
  // gets its number again.
  void give_number_back() { --last_number_; }
  // Every window at once; numbering starts again at 1.
  void close_all();
  // A saved case's windows in place of all: ascending numbers, the last one
  // current, numbering going on after it.
  void restore(std::span<const int> numbers);

  int count() const { return static_cast<int>(numbers_.size()); }
  int last_number() const { return last_number_; }
  std::optional<int> current() const { return current_; }
  void make_current(int number);
  // What walking the list leaves: the last window current (none when empty).
  void make_last_current();
  const std::vector<int>& numbers() const { return numbers_; }
  bool contains(int number) const;

 private:
  std::vector<int> numbers_;
  // A window a millisecond would take 24 days to reach the end of int;
  // 16 bits wrapped after 32,767 windows.
  int last_number_ = 0;
  std::optional<int> current_;
};

// "Wertausgabe: n", the caption of output window n.
std::string output_window_caption(int number);

// Places in pixels of the frame's client area; caption_excess is the child
// windows' caption height − 20.
namespace Window_Places {
Window_Rect element_window(int caption_excess);
Window_Rect medium_window(int caption_excess);
// A new window numbered n: x = 25 · (k − 1), k = n up to 24, n − 24 above.
Window_Rect new_output_window(int number, int caption_excess);
// "&Ordnen": the i-th window of the list (from 1), like cards.
Window_Rect arranged_output_window(int position, int caption_excess);
// "Ausgabefenster-&Übersicht": two columns of 300 × 300.
Window_Rect overview_output_window(int position, int caption_excess);
// The frame's client area: 612 × 399, as the frame of 620 × 445 leaves it,
// and taller by what the element, medium and first output window need at
// their standard places when the captions are taller than 20.
Window_Rect client_area(int caption_excess);
}  // namespace Window_Places
