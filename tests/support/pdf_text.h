// SPDX-License-Identifier: MIT
// What poppler-utils read from a PDF: its text lines, its words with their
// boxes, its page count and document information.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text as pdftotext -layout lays it out, one entry a line.
std::vector<std::string> pdf_layout_lines(const std::string& path);

// A word and its box in points from the page's top left corner.
struct Pdf_Word {
  int page = 0;  // from 1
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::string text;
};
std::vector<Pdf_Word> pdf_words(const std::string& path);

// A field of pdfinfo ("Pages", "Title", "Creator"); empty when missing.
std::string pdf_info(const std::string& path, std::string_view field);

// Lines without their blanks and tabs, empty ones left out: a report and its
// printed text compare this way (pdftotext joins letter-spaced words like
// the report's title and turns tabs into any number of blanks).
std::vector<std::string> ink_by_line(std::string_view text);
std::vector<std::string> ink_by_line(const std::vector<std::string>& lines);

// A page rendered in 256 greys (0 black) by pdftoppm.
struct Gray_Page {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};
Gray_Page render_page(const std::string& path, int page, int dpi);

// The rows of a page that carry ink, in bands separated by blank rows (a
// band is a line of text): their first and last row, their leftmost and
// rightmost inked column, and their ink.
struct Ink_Band {
  int top = 0, bottom = 0, left = 0, right = 0;
  double ink = 0;
};
std::vector<Ink_Band> ink_bands(const Gray_Page& page);
