// SPDX-License-Identifier: MIT
// The command numbers of menu items and keys. They follow the menu: 1xx file,
// 2xx element selection, 3xx medium tables, 4xx calculations, 5xx windows,
// 6xx help, 701 print, 8xx keyboard focus; 243xx are the edit and
// arrange-icons commands every multiple-document frame has.
#pragma once

namespace Command {
inline constexpr int quit = 101;
inline constexpr int save_pdf = 102;
inline constexpr int open_case = 103;
inline constexpr int save_case = 104;
inline constexpr int save_case_as = 105;
inline constexpr int new_case = 106;
// The last cases in the "&Datei" menu, newest first: position n (1 to 4).
constexpr int recent_case(int n) { return 110 + n; }
inline constexpr int printer_setup = 107;
inline constexpr int print_preview = 108;
inline constexpr int save_all_pdf = 109;

// One per element group, in group order (the catalogue's menu_command).
inline constexpr int straight_pipes = 201;
inline constexpr int inlets = 202;
inline constexpr int cross_section_changes = 203;
inline constexpr int bends = 204;
inline constexpr int branches = 205;
inline constexpr int expansion_joints = 206;
inline constexpr int valves = 207;
inline constexpr int check_valves = 208;
inline constexpr int throttling_devices = 209;
inline constexpr int height_differences = 210;

inline constexpr int water_table = 301;
inline constexpr int media_table = 302;

inline constexpr int calculate = 401;
inline constexpr int nominal_size = 402;
inline constexpr int delivery_head = 403;
inline constexpr int velocity_to_flow = 404;
inline constexpr int flow_to_velocity = 405;
inline constexpr int kinematic_to_dynamic = 406;
inline constexpr int total = 407;
inline constexpr int friction_chart = 408;
inline constexpr int colebrook_white = 409;

inline constexpr int arrange = 501;
inline constexpr int overview = 502;
inline constexpr int close_all = 503;

inline constexpr int help_index = 601;
inline constexpr int about = 602;

inline constexpr int print = 701;

// Focus to element field n (1 to 4): Alt+n.
constexpr int focus_element_field(int n) { return 800 + n; }
// Focus to medium field i (0 name, 1 flow, 2 density, 3 viscosity): Alt+6 to Alt+9.
constexpr int focus_medium_field(int i) { return 806 + i; }
inline constexpr int next_field = 810;

inline constexpr int cut = 24320;
inline constexpr int copy = 24321;
inline constexpr int paste = 24322;
inline constexpr int clear = 24323;
inline constexpr int arrange_icons = 24335;
}  // namespace Command
