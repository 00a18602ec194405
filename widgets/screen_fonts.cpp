// SPDX-License-Identifier: MIT
#include "widgets/screen_fonts.h"

#include <QApplication>
#include <QFontMetrics>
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

// Asked of the style with the child windows' font, not of a probe window:
// a QMdiSubWindow loads its system menu's icons when it is made.
int child_caption_height() {
  QStyleOptionTitleBar option;
  option.fontMetrics = QFontMetrics(QApplication::font("QMdiSubWindow"));
  option.titleBarFlags = Qt::SubWindow;
  return child_window_style(true)->pixelMetric(QStyle::PM_TitleBarHeight, &option, nullptr);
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
