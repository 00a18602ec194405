// SPDX-License-Identifier: MIT
#include "widgets/screen_fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "widgets/child_window.h"
#include "widgets/look.h"

namespace {

// The narrow face both fonts are set in: the first of these families the
// desktop has.
QFont narrow_font(QFont::Weight weight, int pixels) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                    QStringLiteral("Nimbus Sans Narrow")});
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(weight);
  font.setPixelSize(pixels);
  return font;
}

// Title_Font: "Helv" 13 pixels high (the whole cell) and 5 wide, in a
// narrow face: DejaVu Sans Condensed at 11 pixels has that cell; narrowed to
// 78 % of the normal width its letters average 5.5 pixels, as narrow as the
// report's tab counts and the longest element headings need.
QFont make_title_font() {
  QFont font = narrow_font(QFont::Normal, Title_Font_Pixels);
  font.setStretch(Title_Font_Stretch);
  return font;
}

// Field_Font: "Helv" 15 pixels high (the whole cell, as Title_Font's 13)
// and semi-bold, for the fixed places of a large system font. The narrow
// face at 11 pixels has a 13-pixel cell and about the widths of the dialogs'
// 8-point font, so the longest label of the element and medium windows ends
// before its field and a dialog's texts stay whole; a 15-pixel em (a
// 22-pixel cell in Helvetica's stand-in) cut every label's foot and end.
QFont make_field_font() { return narrow_font(QFont::DemiBold, Field_Font_Pixels); }

}  // namespace

Screen_Fonts& screen_fonts() {
  static Screen_Fonts fonts = [] {
    Screen_Fonts f;
    f.title_font = make_title_font();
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
  f.title_font = make_title_font();
  const QFontMetrics system(QApplication::font());
  f.large_fonts = system.height() + system.leading() > 16;
  f.field_font.reset();
  if (f.large_fonts) f.field_font = make_field_font();
  f.caption_excess = child_caption_height() - 20;
}

void apply_field_font(std::initializer_list<QWidget*> controls) {
  const Screen_Fonts& f = screen_fonts();
  if (!f.field_font) return;
  for (QWidget* c : controls)
    if (c) c->setFont(*f.field_font);
}
