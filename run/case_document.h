// SPDX-License-Identifier: MIT
// The whole case as one document: a title page (the case's name, the date,
// the medium, the element of every output window), then every window's
// report, then the pipe run's total; its pages numbered "Seite N von M".
#pragma once

#include <string>
#include <string_view>

#include "run/case_file.h"
#include "run/print_layout.h"

// The title page's text, laid out like a report (CR LF, tabs): the case's
// name, the date as given, the medium window's texts and one line per
// output window with its element ("G.K" and title), or none for a window
// that keeps no result.
std::string case_title_block(std::string_view case_name, std::string_view date, const Calculation_Case& c);

// "Seite N von M".
std::string page_number_text(int page, int pages);

// The page number's line on a page of the metrics' height.
Print_Line page_number_line(int page, int pages, const Print_Metrics& metrics);
