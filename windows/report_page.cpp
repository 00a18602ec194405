// SPDX-License-Identifier: MIT
#include "windows/report_page.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>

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

bool paint_report(QPagedPaintDevice& device, std::string_view report) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.scale(device.logicalDpiX() / Print_Page::Units_Per_Inch, device.logicalDpiY() / Print_Page::Units_Per_Inch);
  const QFont font = print_font();
  painter.setFont(font);
  painter.setPen(Qt::black);
  const Print_Metrics metrics = print_metrics(font, device);
  const double ascent = QFontMetricsF(font).ascent();
  bool first = true;
  for (const Print_Sheet& page : lay_out_report(report, metrics)) {
    if (!first && !device.newPage()) return false;
    first = false;
    for (const Print_Line& line : page.lines)
      for (const Print_Run& run : line.runs) painter.drawText(QPointF(run.x, line.y + ascent), qtext(run.text));
  }
  return painter.end();
}
