// SPDX-License-Identifier: MIT
#include "windows/report_page.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>
#include <vector>

#include "run/case_document.h"
#include "widgets/dialog_builder.h"
#include "widgets/qt_text.h"

QFont print_font() {
  QFont font(QStringLiteral("Helvetica"));
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(QFont::Normal);
  font.setPixelSize(static_cast<int>(Print_Page::Font_Height));
  // The same widths at every resolution: the layout and the drawing agree.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

Print_Metrics print_metrics(const QFont& font, const QPagedPaintDevice& device) {
  // Pixel sizes mean print units here: the painter is scaled to 300 an inch.
  auto measure = std::make_shared<QFontMetricsF>(font);
  Print_Metrics m;
  m.line_height = measure->height() + measure->leading();
  // The average the screen's report uses for its tab stops, so the columns
  // line up as they do there.
  m.average_char_width = dialog_units(font).base_width;
  m.page_height = device.height() * Print_Page::Units_Per_Inch / device.logicalDpiY();
  m.text_width = [measure](std::string_view text) { return measure->horizontalAdvance(qtext(text)); };
  return m;
}

namespace {

// The painter on device, scaled to print units, with the print font.
struct Print_Painter {
  QPainter painter;
  QFont font = print_font();
  double ascent = QFontMetricsF(font).ascent();

  bool begin(QPagedPaintDevice& device) {
    if (!painter.begin(&device)) return false;
    painter.scale(device.logicalDpiX() / Print_Page::Units_Per_Inch, device.logicalDpiY() / Print_Page::Units_Per_Inch);
    painter.setFont(font);
    painter.setPen(Qt::black);
    return true;
  }
  void draw(const Print_Line& line) {
    for (const Print_Run& run : line.runs) painter.drawText(QPointF(run.x, line.y + ascent), qtext(run.text));
  }
};

}  // namespace

bool paint_report(QPagedPaintDevice& device, std::string_view report) {
  Print_Painter p;
  if (!p.begin(device)) return false;
  const Print_Metrics metrics = print_metrics(p.font, device);
  bool first = true;
  for (const Print_Sheet& page : lay_out_report(report, metrics)) {
    if (!first && !device.newPage()) return false;
    first = false;
    for (const Print_Line& line : page.lines) p.draw(line);
  }
  return p.painter.end();
}

bool paint_document(QPagedPaintDevice& device, std::span<const std::string> parts) {
  Print_Painter p;
  if (!p.begin(device)) return false;
  const Print_Metrics metrics = print_metrics(p.font, device);
  std::vector<Print_Sheet> pages;
  for (const std::string& part : parts)
    for (Print_Sheet& page : lay_out_report(part, metrics)) pages.push_back(std::move(page));
  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !device.newPage()) return false;
    for (const Print_Line& line : pages[static_cast<std::size_t>(i)].lines) p.draw(line);
    p.draw(page_number_line(i + 1, count, metrics));
  }
  return p.painter.end();
}
