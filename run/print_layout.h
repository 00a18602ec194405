// SPDX-License-Identifier: MIT
// The printed page of a report: its lines cut to the line buffer, their tab
// characters expanded, their places and the pages they fall on. Positions are
// in print units of 1/300 inch, counted from the top left corner of the
// printable area; the screen side measures the font and draws.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Print_Page {
// 300 units are one inch on every printer, whatever its resolution.
inline constexpr double Units_Per_Inch = 300;
inline constexpr double Left_Edge = 300;      // every line starts 1 inch from the left
inline constexpr double First_Line = 100;     // top of the first line, 1/3 inch down
inline constexpr double Bottom_Margin = 100;  // as much room below the last line as above the first
inline constexpr double Font_Height = 50;     // about 12 points
inline constexpr int Tab_Columns = 8;         // a tab stop every 8 average character widths
inline constexpr int Line_Buffer = 202;       // characters kept of one line
}  // namespace Print_Page

// What the layout needs to know of the font and the page, in print units.
struct Print_Metrics {
  double line_height = 0;         // the font's height plus its leading
  double average_char_width = 0;  // sets the tab stops
  double page_height = 0;         // height of the printable area
  // Width of a piece of a line without tab characters (UTF-8).
  std::function<double(std::string_view)> text_width;
};

// A piece of a line between tab characters, drawn with its left edge at x.
struct Print_Run {
  double x = 0;
  std::string text;

  bool operator==(const Print_Run&) const = default;
};

// One line: the top of its cell at y, its pieces from left to right (none
// for an empty line).
struct Print_Line {
  double y = 0;
  std::vector<Print_Run> runs;
};

struct Print_Sheet {
  std::vector<Print_Line> lines;
};

// The lines of a report as the report edit holds them: split at CR LF, LF or
// CR (a text ending in a line break has an empty last line), each cut to
// Line_Buffer characters (code points, so no character is split).
std::vector<std::string> report_lines(std::string_view report);

// The pieces of one line with the tab stops counted from Left_Edge: after a
// tab character the text goes on at the next stop to the right of the text
// before it.
std::vector<Print_Run> expand_tabs(std::string_view line, const Print_Metrics& metrics);

// The report on as many pages as it needs: the first line of every page at
// First_Line, each next one line_height lower; a line whose cell would reach
// into the bottom margin starts the next page (every page holds at least one
// line). Empty lines at the end that would start a new page are left out.
// An empty report is one empty page.
std::vector<Print_Sheet> lay_out_report(std::string_view report, const Print_Metrics& metrics);
