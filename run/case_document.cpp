// SPDX-License-Identifier: MIT
#include "run/case_document.h"

#include "core/element_selection.h"
#include "run/pipe_run_total.h"

namespace {

// Builds the title page's text and the page number lines as plain values; nothing here draws,
// reads a clock or keeps state. The title block is appended top to bottom, so the order of the
// calls is the order on the page.
constexpr std::string_view Line_End = "\r\n";

void add_line(std::string& text, std::string_view label, std::string_view value) {
  text.append(label).append(value).append(Line_End);
}

}  // namespace

std::string case_title_block(std::string_view case_name, std::string_view date, const Calculation_Case& c) {
  std::string text = "G E S A M T E R   F A L L";
  text.append(Line_End).append(Line_End);
  add_line(text, "Fall:  \t\t\t\t", case_name);
  add_line(text, "Datum:  \t\t\t\t", date);
  text.append(Line_End);
  // The medium window's texts as typed, unparsed; a window's kept result holds its own medium,
  // which can differ. The views point into c.
  const auto medium = [&c](Medium_Field f) -> std::string_view { return c.medium_texts[static_cast<std::size_t>(f)]; };
  add_line(text, "Fördermedium:  \t\t\t", medium(Medium_Field::name));
  add_line(text, "Volumenstrom in m^3/h:  \t\t", medium(Medium_Field::volume_flow));
  add_line(text, "Dichte in kg/m^3:  \t\t\t", medium(Medium_Field::density));
  add_line(text, "Dyn. Viskosität in 10^-6 kg/m s:  \t", medium(Medium_Field::viscosity));
  text.append(Line_End);
  text.append("Elemente der Wertausgaben:").append(Line_End);
  if (c.windows.empty()) text.append("keine").append(Line_End);
  for (const Case_Window& w : c.windows) {
    // The window's own number, not its position: windows 2 and 5 are listed as 2 and 5.
    const std::string label = "Wertausgabe " + std::to_string(w.number) + ":  \t\t\t";
    // Must come before the selection is read, as kept is empty here.
    if (!w.kept) {
      add_line(text, label, "ohne Element (eigener Text)");
      continue;
    }
    const Element_Selection s = w.kept->selection;
    add_line(text, label, element_code_text(s) + "  " + element_text(s));
  }
  return text;
}

std::string page_number_text(int page, int pages) {
  return "Seite " + std::to_string(page) + " von " + std::to_string(pages);
}

// Half the line height centres the line: page height 1000, margin 60 and line height 20 give y =
// 960, leaving 20 above and below.
Print_Line page_number_line(int page, int pages, const Print_Metrics& metrics) {
  // In the middle of the bottom margin, which the report's lines keep free.
  const double y = metrics.page_height - Print_Page::Bottom_Margin / 2 - metrics.line_height / 2;
  return {y, {{Print_Page::Left_Edge, page_number_text(page, pages)}}};
}
