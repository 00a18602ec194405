// SPDX-License-Identifier: MIT
// The menu MENUE: popups, items with their command numbers, separators.
// The text after '\t' is the key shown beside an item.
#pragma once

#include <span>
#include <string_view>

struct Menu_Item {
  int command = 0;  // 0: separator
  std::string_view text{};
};

struct Menu_Popup {
  std::string_view text;
  std::span<const Menu_Item> items;
};

// Positions 0 to 6: "&Datei" to "&Hilfe".
std::span<const Menu_Popup> main_menu();

inline constexpr int Edit_Popup = 1;
inline constexpr int Window_Popup = 5;

// Command numbers used by the shell itself.
namespace Command {
inline constexpr int quit = 101;
inline constexpr int cut = 24320;
inline constexpr int copy = 24321;
inline constexpr int paste = 24322;
inline constexpr int clear = 24323;
inline constexpr int print = 701;
inline constexpr int calculate = 401;
inline constexpr int arrange = 501;
inline constexpr int overview = 502;
inline constexpr int close_all = 503;
inline constexpr int arrange_icons = 24335;
inline constexpr int help_index = 601;
inline constexpr int about = 602;
inline constexpr int next_field = 810;
}  // namespace Command
