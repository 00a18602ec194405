// SPDX-License-Identifier: MIT
// Fonts and screen values fixed when the frame is set up and used by every
// window and dialog: Title_Font, Field_Font, Large_Fonts, Caption_Excess.
#pragma once

#include <QFont>
#include <optional>

inline constexpr int Title_Font_Pixels = 11;   // the em of a 13-pixel cell
inline constexpr int Title_Font_Stretch = 78;  // per cent of the normal width
inline constexpr int Field_Font_Pixels = 11;   // the em of a 13-pixel cell, within 15

struct Screen_Fonts {
  QFont title_font;                 // "Helv" 13 × 5 pixels: a narrow face, normal weight
  bool large_fonts = false;         // system font taller than 16 pixels
  std::optional<QFont> field_font;  // only with large_fonts: "Helv" 15 pixels high, semi-bold, narrow
  int caption_excess = 0;           // caption height of a child window − 20
};

// The program's one set; set_up_screen_fonts fills it.
Screen_Fonts& screen_fonts();

// Measures the application font and the child windows' caption height.
// Large_Fonts: font height plus leading above 16 pixels.
void set_up_screen_fonts();

// The title-bar height of an MDI child window in the current style.
int child_caption_height();

// Gives the Field_Font to the controls when the frame made one.
void apply_field_font(std::initializer_list<class QWidget*> controls);
