// SPDX-License-Identifier: MIT
// The last cases opened or saved, newest first, as the "&Datei" menu lists
// them above "&Beenden": at most four, each file once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t Recent_Case_Count = 4;

class Recent_Cases {
 public:
  Recent_Cases() = default;
  // A list as the settings kept it: empty entries and repeats dropped,
  // cut to four.
  explicit Recent_Cases(const std::vector<std::string>& paths);

  const std::vector<std::string>& paths() const { return paths_; }
  // To the front; a file already listed moves there, the oldest beyond four goes.
  void add(const std::string& path);
  // Off the list, if it is on it.
  void remove(const std::string& path);

 private:
  std::vector<std::string> paths_;
};

// The menu item of the file at position (1 to 4): "&1 Leitung 3.zavrolin",
// the file's name without its folder, an '&' in it doubled so the menu
// shows it instead of taking it for a mnemonic.
std::string recent_case_item_text(std::size_t position, const std::string& path);
