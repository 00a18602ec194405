// SPDX-License-Identifier: MIT
// A chart drawn from its description: two axes with their ranges, scales,
// grid lines, tick labels and titles; curves as lists of points; notes in
// the plot; marked points with their labels. The same drawing serves the
// screen, PNG and SVG.
#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QFont;
class QPainter;

enum class Scale_Kind { linear, logarithmic };

// The range an axis shows and how its values spread over it.
struct Chart_Scale {
  qreal low = 0;
  qreal high = 1;
  Scale_Kind kind = Scale_Kind::linear;
};

// A line across the plot at a value of its axis; a major one is darker.
struct Chart_Grid_Line {
  qreal value = 0;
  bool major = false;
};

// A label at a value of its axis, beside the plot. A raised text follows
// the text small and raised, as the exponent of a power of ten.
struct Chart_Tick_Label {
  qreal value = 0;
  QString text;
  QString raised;
};

struct Chart_Axis {
  Chart_Scale scale;
  QString title;
  std::vector<Chart_Grid_Line> grid;
  std::vector<Chart_Tick_Label> labels;
};

// A curve in the values of the axes, cut off at the plot's edges. Each
// piece is one line, so a curve may have gaps. Its name, in the pen's
// colour, stands at its last point within the plot: in the right margin
// when that point lies on the right edge, else above and left of it.
struct Chart_Curve {
  std::vector<std::vector<QPointF>> pieces;
  QPen pen;
  QString name;
};

// A text just above and right of a point in the plot.
struct Chart_Note {
  QPointF at;
  QString text;
  QColor colour;
};

// Where a mark's label stands: above and right of it unless told otherwise
// (kept inside the plot either way).
enum class Label_Side { above_right, above_left, below_right, below_left };

// A point marked in its colour, with its label's lines in a box beside it
// (no box without lines). A point outside the axes' ranges is not marked;
// its label, saying so, stands at the plot's top left.
struct Chart_Mark {
  QPointF at;
  QColor colour;
  QStringList label;
  Label_Side side = Label_Side::above_right;
};

struct Chart {
  Chart_Axis x;
  Chart_Axis y;
  std::vector<Chart_Curve> curves;
  QString names_heading;  // above the curve names in the right margin
  std::vector<Chart_Note> notes;
  std::vector<Chart_Mark> marks;
};

// The plot's rectangle within area, with room around it for the labels
// and titles of the axes and for the curve names.
QRectF chart_plot_rect(const Chart& chart, const QFont& font, const QRectF& area);

// Where a pair of values lies in a plot.
QPointF chart_position(const Chart_Scale& x, const Chart_Scale& y, QPointF value, const QRectF& plot);

// Draws the whole chart into area, on white, in font.
void paint_chart(QPainter& painter, const QRectF& area, const Chart& chart, const QFont& font);
