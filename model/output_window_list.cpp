// SPDX-License-Identifier: MIT
#include "model/output_window_list.h"

#include <algorithm>

// Keeps the numbers of the open output windows and the current one, and computes where windows are
// placed. Numbers count up from last_number_, which a plain close leaves alone, so closing window
// 2 of 3 still makes the next one 4. The list is in opening order, and its last entry becomes
// current when the current window closes.
int Output_Window_List::open() {
  ++last_number_;
  numbers_.push_back(last_number_);
  current_ = last_number_;
  return last_number_;
}

void Output_Window_List::close(int number) {
  auto it = std::find(numbers_.begin(), numbers_.end(), number);
  if (it == numbers_.end()) return;
  numbers_.erase(it);
  if (current_ == number) make_last_current();
}

void Output_Window_List::close_current_aborted() {
  if (!current_) return;
  // close takes the number by value, so it may change current_ while it works.
  close(*current_);
  give_number_back();
}

void Output_Window_List::close_all() {
  numbers_.clear();
  last_number_ = 0;
  current_.reset();
}

void Output_Window_List::restore(std::span<const int> numbers) {
  numbers_.assign(numbers.begin(), numbers.end());
  // Numbering goes on from the last entry, not the largest, so the numbers must come in ascending
  // order: after 1, 4 the next window is 5.
  last_number_ = numbers_.empty() ? 0 : numbers_.back();
  make_last_current();
}

void Output_Window_List::make_current(int number) {
  if (contains(number)) current_ = number;
}

void Output_Window_List::make_last_current() {
  if (numbers_.empty()) current_.reset();
  else current_ = numbers_.back();
}

bool Output_Window_List::contains(int number) const {
  return std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end();
}

std::string output_window_caption(int number) { return "Wertausgabe: " + std::to_string(number); }

namespace Window_Places {

namespace {
// This is 150 + 85, the heights of the two windows above; their caption excess is added as 2 *
// caption_excess.
constexpr int Output_Top = 235;  // below the element and medium windows
// Window 24 starts at 575, window 25 at 0 again.
int card_x(int n) { return 25 * ((n <= 24 ? n : n - 24) - 1); }
}  // namespace

Window_Rect element_window(int caption_excess) { return {0, 0, 595, 150 + caption_excess}; }

Window_Rect medium_window(int caption_excess) { return {0, 150 + caption_excess, 595, 85 + caption_excess}; }

Window_Rect new_output_window(int number, int caption_excess) {
  return {card_x(number), Output_Top + 2 * caption_excess, 300, 163 + caption_excess};
}

Window_Rect arranged_output_window(int position, int caption_excess) {
  // The height leaves the caption excess out, unlike a new window's.
  return {card_x(position), Output_Top + 2 * caption_excess, 300, 163};
}

Window_Rect overview_output_window(int position, int caption_excess) {
  // Two windows to a row: position 3 gives row 1, column 0.
  const int row = (position - 1) / 2;
  const int column = (position - 1) % 2;
  return {300 * column, Output_Top + 2 * caption_excess + 300 * row, 300, 300};
}

Window_Rect client_area(int caption_excess) {
  const Window_Rect first = new_output_window(1, caption_excess);
  // Without caption excess the first output window ends at 235 + 163 = 398 and 399 wins; an excess
  // of 1 already gives 401.
  return {0, 0, 612, std::max(399, first.y + first.height)};
}

}  // namespace Window_Places
