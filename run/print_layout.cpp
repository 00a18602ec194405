// SPDX-License-Identifier: MIT
#include "run/print_layout.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"

namespace {

bool positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

std::vector<std::string> report_lines(std::string_view report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Runs one step past the last character so that the end closes a line as a break does: "a\r\n"
  // gives "a" and an empty line.
  for (std::size_t i = 0;; ++i) {
    if (i == report.size() || report[i] == '\r' || report[i] == '\n') {
      lines.push_back(text_left(report.substr(start, i - start), Print_Page::Line_Buffer));
      if (i == report.size()) break;
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

std::vector<Print_Run> expand_tabs(std::string_view line, const Print_Metrics& metrics) {
  const double tab = Print_Page::Tab_Columns * metrics.average_char_width;
  std::vector<Print_Run> runs;
  double x = Print_Page::Left_Edge;
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    if (i < line.size() && line[i] != '\t') continue;
    const std::string_view piece = line.substr(start, i - start);
    if (!piece.empty()) {
      runs.push_back({x, std::string(piece)});
      x += metrics.text_width ? metrics.text_width(piece) : 0;
    }
    if (i == line.size()) break;
    // The next stop strictly right of x; without a usable width tabs stay put.
    if (positive(tab)) x = Print_Page::Left_Edge + (std::floor((x - Print_Page::Left_Edge) / tab) + 1) * tab;
    start = i + 1;
  }
  return runs;
}

std::vector<Print_Sheet> lay_out_report(std::string_view report, const Print_Metrics& metrics) {
  // The height must be above 0, or y would never reach the bottom margin.
  const double h = positive(metrics.line_height) ? metrics.line_height : Print_Page::Font_Height;
  const double lowest_bottom = std::isfinite(metrics.page_height) ? metrics.page_height - Print_Page::Bottom_Margin
                                                                  : INFINITY;
  const std::vector<std::string> lines = report_lines(report);
  // Past the last line with text only empty lines follow.
  const auto last_text = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return !l.empty(); });
  // Index just past the last line with text, 0 if there is none.
  const std::size_t text_end = static_cast<std::size_t>(lines.rend() - last_text);

  std::vector<Print_Sheet> pages(1);
  double y = Print_Page::First_Line;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // With a page height of 3000 and lines of 50, the last line starts at 2850, which makes 56
    // lines. The second test lets a page too low for one line take one anyway instead of staying
    // empty.
    if (y + h > lowest_bottom && !pages.back().lines.empty()) {
      if (i >= text_end) break;
      pages.emplace_back();
      y = Print_Page::First_Line;
    }
    pages.back().lines.push_back({y, expand_tabs(lines[i], metrics)});
    y += h;
  }
  return pages;
}
