// SPDX-License-Identifier: MIT
// Turns a dialog template into widgets: dialog units become pixels through
// the dialog font's average character width and height (x · width / 4,
// y · height / 8, as the old dialog manager counted).
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

#include "widgets/dialog_template.h"

class QListWidget;
class QWidget;

struct Dialog_Units {
  int base_width = 0;   // average character width in pixels
  int base_height = 0;  // character height in pixels
  int x(int units) const;
  int y(int units) const;
  QRect rect(int x, int y, int width, int height) const;
};

// The base units of a font: width averaged over the 52 letters, rounded.
Dialog_Units dialog_units(const QFont& font);

// The font a template asks for, or the application's face at 8 points.
QFont dialog_font(const Dialog_Template& dialog);

struct Built_Control {
  int id = 0;
  Control_Kind kind = Control_Kind::label;
  QWidget* widget = nullptr;
};

// Creates the template's controls as children of dialog, in template order
// (which is also the tab order), sizes dialog's client area and sets its
// caption and font. The look is applied by the caller.
std::vector<Built_Control> build_dialog_controls(QWidget& dialog, const Dialog_Template& dialog_template);

// Where the dialog goes: its template position, relative to the parent's
// client area (to the screen without a parent).
QPoint dialog_position(const Dialog_Template& dialog_template, const Dialog_Units& units, const QWidget* parent);

// One text of a row of a list with tab stops, at x pixels from the text's
// left edge (Tab_Text_Margin inside the row).
struct Tab_Segment {
  qreal x = 0;
  QString text;
  qreal width = 0;
};
inline constexpr int Tab_Text_Margin = 2;
// Where a row of a list built with Tab_Stops shows its texts; empty for
// other lists.
std::vector<Tab_Segment> tab_segments(const QListWidget& list, int row);

// A list box shows whole rows only: its height shrinks to a whole number of
// rows (of its first row's height) plus its frame. Lists without rows keep
// their height.
void fit_list_to_whole_rows(QListWidget& list);
