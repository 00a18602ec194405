// SPDX-License-Identifier: MIT
// Large_Fonts with a Field_Font of "Helv" 15 pixels, semi-bold, for as long
// as it lives; the screen's fonts as they were afterwards.
#pragma once

#include <QFont>
#include <QString>

#include "widgets/screen_fonts.h"

class Large_Field_Font {
 public:
  Large_Field_Font() : saved_(screen_fonts()) {
    QFont field_font(QStringLiteral("Helv"));
    field_font.setPixelSize(15);
    field_font.setWeight(QFont::DemiBold);
    screen_fonts().large_fonts = true;
    screen_fonts().field_font = field_font;
  }
  ~Large_Field_Font() { screen_fonts() = saved_; }
  Large_Field_Font(const Large_Field_Font&) = delete;
  Large_Field_Font& operator=(const Large_Field_Font&) = delete;

 private:
  Screen_Fonts saved_;
};
