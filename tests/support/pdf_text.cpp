// SPDX-License-Identifier: MIT
#include "support/pdf_text.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "support/process.h"

namespace {

// Breaks at \n, \r, \r\n and form feed. The loop runs one past the last character so that the end
// closes the final line: "a\r\nb" gives "a" and "b", "a\n" gives "a" and an empty line, and empty
// text gives one empty line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r' && text[i] != '\f') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

std::string unescape(std::string text) {
  // The ampersand entity must come last: "&amp;lt;" stands for the literal text "&lt;", and
  // replacing it first would turn that into "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities)
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string_view(entity).size(), plain);
  return text;
}

}  // namespace

std::vector<std::string> pdf_layout_lines(const std::string& path) {
  return split_lines(run_process("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", path, "-"}).out);
}

std::vector<Pdf_Word> pdf_words(const std::string& path) {
  const std::string html = run_process("/usr/bin/pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"}).out;
  // Static, so the pattern is compiled once. The text group stops at the next "<", and its
  // entities are still escaped at this point.
  static const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<Pdf_Word> words;
  // Each page tag raises the count before the words that follow it, so the first page's words get
  // 1.
  int page = 0;
  std::istringstream lines(html);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    // A single search per line takes the first word on it; lines without a word, such as the page
    // tags, are skipped.
    if (!std::regex_search(line, m, word)) continue;
    words.push_back({page, std::strtod(m[1].str().c_str(), nullptr), std::strtod(m[2].str().c_str(), nullptr),
                     std::strtod(m[3].str().c_str(), nullptr), std::strtod(m[4].str().c_str(), nullptr),
                     unescape(m[5].str())});
  }
  return words;
}

std::string pdf_info(const std::string& path, std::string_view field) {
  // The colon makes the match cover the whole field name: "Page" does not match a line starting
  // with "Pages:".
  const std::string prefix = std::string(field) + ":";
  for (const std::string& line : split_lines(run_process("/usr/bin/pdfinfo", {"-enc", "UTF-8", path}).out)) {
    if (line.rfind(prefix, 0) != 0) continue;
    // Skips the blanks that pad the value column. A field present but blank gives the same empty
    // string as a missing one.
    const std::size_t value = line.find_first_not_of(' ', prefix.size());
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return {};
}

std::vector<std::string> ink_by_line(const std::vector<std::string>& lines) {
  std::vector<std::string> result;
  for (const std::string& line : lines) {
    std::string ink;
    for (char c : line)
      if (c != ' ' && c != '\t') ink += c;
    // A line of nothing but blanks and tabs vanishes, so two texts with different vertical spacing
    // still compare equal.
    if (!ink.empty()) result.push_back(ink);
  }
  return result;
}

std::vector<std::string> ink_by_line(std::string_view text) { return ink_by_line(split_lines(text)); }

Gray_Page render_page(const std::string& path, int page, int dpi) {
  const std::string number = std::to_string(page);
  // The first and last page are the same number, so one image arrives on standard output.
  const std::string image =
      run_process("/usr/bin/pdftoppm", {"-gray", "-r", std::to_string(dpi), "-f", number, "-l", number, path}).out;
  // Binary PGM: "P5", width, height, 255, one byte a pixel.
  Gray_Page result;
  std::istringstream header(image);
  std::string magic;
  int maximum = 0;
  // Output that is empty or not a binary PGM, as after a failed run, gives a page of width and
  // height 0.
  if (!(header >> magic >> result.width >> result.height >> maximum) || magic != "P5") return {};
  // The stream stands just behind the maximum value, and a single whitespace byte separates it
  // from the pixels. For "P5\n2 3\n255\n" tellg() is 10, so the pixels start at 11 and the 2 by 3
  // image needs 17 bytes in all.
  const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  const std::size_t size = static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height);
  if (image.size() < start + size) return {};
  result.pixels.assign(image.begin() + static_cast<std::ptrdiff_t>(start),
                       image.begin() + static_cast<std::ptrdiff_t>(start + size));
  return result;
}

std::vector<Ink_Band> ink_bands(const Gray_Page& page) {
  std::vector<Ink_Band> bands;
  bool open = false;
  for (int y = 0; y < page.height; ++y) {
    const unsigned char* row = page.pixels.data() + static_cast<std::ptrdiff_t>(y) * page.width;
    int left = -1, right = -1;
    double ink = 0;
    for (int x = 0; x < page.width; ++x) {
      // Darkness is summed over every pixel of the row, light greys included: 0 adds 255 and 200
      // adds 55. Only values below 128 count as inked for the edges.
      ink += 255 - row[x];
      if (row[x] < 128) {
        if (left < 0) left = x;
        right = x;
      }
    }
    // A row without a pixel below 128 counts as blank even if it has light grey in it; it closes
    // the band and its darkness is discarded.
    if (left < 0) {
      open = false;
      continue;
    }
    // A new band starts with ink 0 because the shared code below adds this row's ink, as it does
    // for the rows that follow.
    if (!open) bands.push_back({y, y, left, right, 0});
    open = true;
    Ink_Band& band = bands.back();
    band.bottom = y;
    band.left = std::min(band.left, left);
    band.right = std::max(band.right, right);
    band.ink += ink;
  }
  return bands;
}
