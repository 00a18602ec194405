// SPDX-License-Identifier: MIT
// The menu MENUE: popups, items with their command numbers, separators.
// The text after '\t' is the key shown beside an item.
#pragma once

#include <span>
#include <string_view>

struct Menu_Item {
  int command = 0;  // 0: separator
  std::string_view text{};
  bool checkable = false;  // ticked while its command's checked test says so
};

struct Menu_Popup {
  std::string_view text;
  std::span<const Menu_Item> items;
};

// Positions 0 to 6: "&Datei" to "&Hilfe".
std::span<const Menu_Popup> main_menu();

inline constexpr int File_Popup = 0;
inline constexpr int Edit_Popup = 1;
inline constexpr int Calculate_Popup = 4;
inline constexpr int Window_Popup = 5;
