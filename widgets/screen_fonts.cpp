// SPDX-License-Identifier: MIT
#include "widgets/screen_fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "widgets/child_window.h"
#include "widgets/look.h"

Screen_Fonts& screen_fonts() {
  static Screen_Fonts fonts = [] {
    Screen_Fonts f;
    f.title_font = QFont(QStringLiteral("Helvetica"));
    f.title_font.setPixelSize(13);
    f.title_font.setWeight(QFont::Normal);
    return f;
  }();
  return fonts;
}

int child_caption_height() {
  QMdiSubWindow probe;
  probe.setStyle(child_window_style(true));
  QStyleOptionTitleBar option;
  option.initFrom(&probe);
  option.titleBarFlags = probe.windowFlags();
  return probe.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &probe);
}

void set_up_screen_fonts() {
  Screen_Fonts& f = screen_fonts();
  f.title_font = QFont(QStringLiteral("Helvetica"));
  f.title_font.setPixelSize(13);
  f.title_font.setWeight(QFont::Normal);
  f.title_font.setStyleHint(QFont::SansSerif);
  const QFontMetrics system(QApplication::font());
  f.large_fonts = system.height() + system.leading() > 16;
  f.field_font.reset();
  if (f.large_fonts) {
    QFont field(QStringLiteral("Helvetica"));
    field.setPixelSize(15);
    field.setWeight(QFont::DemiBold);
    field.setStyleHint(QFont::SansSerif);
    f.field_font = field;
  }
  f.caption_excess = child_caption_height() - 20;
}

void apply_field_font(std::initializer_list<QWidget*> controls) {
  const Screen_Fonts& f = screen_fonts();
  if (!f.field_font) return;
  for (QWidget* c : controls)
    if (c) c->setFont(*f.field_font);
}
