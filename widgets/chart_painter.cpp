// SPDX-License-Identifier: MIT
#include "widgets/chart_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Lays out a chart and paints it in layers. chart_plot_rect first takes the margins for labels,
// titles and curve names off the area, and the helpers then place their values through
// chart_position inside the plot that is left. Grid, curves, names and marks follow in that order,
// so marks cover curves and curves cover the grid. The frame and titles come last. Helpers that
// change the clipping or turn the painter restore it, but pens and brushes carry over from one to
// the next.
constexpr auto Outside_Text = "(außerhalb des Diagramms)";

// The share of the axis's length from its low end to value.
qreal fraction(const Chart_Scale& scale, qreal value) {
  // On a logarithmic axis from 1 to 1000 the value 10 lies at log 10 / log 1000, a third of the
  // way. Value and both ends must be positive there, and on either kind of axis low and high must
  // differ. Values beyond the ends give results below 0 or above 1.
  if (scale.kind == Scale_Kind::logarithmic) return std::log(value / scale.low) / std::log(scale.high / scale.low);
  return (value - scale.low) / (scale.high - scale.low);
}

// Both ends count as inside, so a curve that ends exactly on the edge of the plot still gets its
// name.
bool within(const Chart_Scale& scale, qreal value) { return value >= scale.low && value <= scale.high; }

bool within(const Chart& chart, QPointF value) {
  return within(chart.x.scale, value.x()) && within(chart.y.scale, value.y());
}

QPointF position(const Chart& chart, QPointF value, const QRectF& plot) {
  return chart_position(chart.x.scale, chart.y.scale, value, plot);
}

void draw_grid(QPainter& painter, const Chart& chart, const QFont& font, const QRectF& plot) {
  const QFontMetricsF metrics(font);
  const QPen minor(QColor(0xdd, 0xdd, 0xdd), 0.8), major(QColor(0x99, 0x99, 0x99), 1.0);
  for (const Chart_Grid_Line& line : chart.x.grid) {
    // Only x is used. The low end of the other axis fills in for y because it is valid on either
    // kind of scale, whereas 0 would not be on a logarithmic one.
    const qreal x = position(chart, {line.value, chart.y.scale.low}, plot).x();
    painter.setPen(line.major ? major : minor);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  QFont small = font;
  // Works from the point size, so the font has to be set in points and not in pixels.
  small.setPointSizeF(font.pointSizeF() * 0.75);
  painter.setPen(Qt::black);
  const qreal top = plot.bottom() + 4;
  for (const Chart_Tick_Label& label : chart.x.labels) {
    const qreal x = position(chart, {label.value, chart.y.scale.low}, plot).x();
    const qreal width = metrics.horizontalAdvance(label.text);
    if (label.raised.isEmpty()) {
      painter.drawText(QPointF(x - width / 2, top + metrics.ascent() + 2), label.text);
      continue;
    }
    // The text a little left of centre, to leave the raised part room.
    painter.drawText(QPointF(x - width / 2 - 2, top + metrics.ascent() + 2), label.text);
    painter.setFont(small);
    // Starts where the text ends: that began at x - width / 2 - 2 and is width long. Using 0.55 of
    // the ascent lifts the baseline to make it an exponent.
    painter.drawText(QPointF(x + width / 2 - 2, top + metrics.ascent() * 0.55 + 2), label.raised);
    painter.setFont(font);
  }
  for (const Chart_Grid_Line& line : chart.y.grid) {
    const qreal y = position(chart, {chart.x.scale.low, line.value}, plot).y();
    painter.setPen(line.major ? major : minor);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  painter.setPen(Qt::black);
  for (const Chart_Tick_Label& label : chart.y.labels) {
    const qreal y = position(chart, {chart.x.scale.low, label.value}, plot).y();
    const qreal width = metrics.horizontalAdvance(label.text);
    painter.drawText(QRectF(plot.left() - 6 - width, y - metrics.height() / 2, width, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label.text);
  }
}

// The last point of the curve within the plot, or nothing.
std::optional<QPointF> last_within(const Chart& chart, const Chart_Curve& curve) {
  // Searches backwards from the last piece, so a curve that leaves the plot and comes back is
  // named at its final point inside.
  for (auto piece = curve.pieces.rbegin(); piece != curve.pieces.rend(); ++piece)
    for (auto it = piece->rbegin(); it != piece->rend(); ++it)
      if (within(chart, *it)) return *it;
  return std::nullopt;
}

void draw_curves(QPainter& painter, const Chart& chart, const QRectF& plot) {
  painter.save();
  // Points outside the range are still mapped, to places beyond the plot, and the clipping cuts
  // their lines at the edge. It is undone at the end, or the names in the margin would vanish.
  painter.setClipRect(plot);
  painter.setBrush(Qt::NoBrush);
  for (const Chart_Curve& curve : chart.curves) {
    QPainterPath path;
    for (const std::vector<QPointF>& piece : curve.pieces)
      for (std::size_t i = 0; i < piece.size(); ++i) {
        const QPointF p = position(chart, piece[i], plot);
        // Each piece starts with a move, which leaves a gap to the piece before it.
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
      }
    painter.setPen(curve.pen);
    painter.drawPath(path);
  }
  for (const Chart_Note& note : chart.notes) {
    painter.setPen(note.colour);
    painter.drawText(position(chart, note.at, plot) + QPointF(4, -4), note.text);
  }
  painter.restore();
}

void draw_curve_names(QPainter& painter, const Chart& chart, const QFont& font, const QRectF& plot) {
  const QFontMetricsF metrics(font);
  struct Margin_Name {
    qreal y;
    const Chart_Curve* curve;
  };
  std::vector<Margin_Name> in_margin;
  for (const Chart_Curve& curve : chart.curves) {
    if (curve.name.isEmpty()) continue;
    const std::optional<QPointF> end = last_within(chart, curve);
    // A curve with no point inside the plot gets no name.
    if (!end) continue;
    const QPointF at = position(chart, *end, plot);
    if (end->x() < chart.x.scale.high) {
      // A curve that leaves through the bottom or top, or ends in the plot.
      painter.setPen(curve.pen.color());
      painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(curve.name) - 2, at.y() - 4), curve.name);
      continue;
    }
    // Keeps a pointer into chart.curves, which stays valid because the chart is not changed while
    // painting.
    in_margin.push_back({at.y(), &curve});
  }
  // From the top down, each name at least most of a line below the one above.
  std::stable_sort(in_margin.begin(), in_margin.end(),
                   [](const Margin_Name& a, const Margin_Name& b) { return a.y < b.y; });
  // Far above any plot, so the first name keeps its own height.
  qreal last_y = -1e9;
  for (const Margin_Name& name : in_margin) {
    // With a line height of 20, names at 100, 105 and 110 move to 100, 118 and 136. Names are only
    // pushed down, which is why they must be sorted first.
    const qreal y = std::max(name.y, last_y + metrics.height() * 0.9);
    painter.setPen(name.curve->pen.color());
    painter.drawText(QPointF(plot.right() + 4, y + metrics.ascent() / 2 - 1), name.curve->name);
    last_y = y;
  }
  if (!chart.names_heading.isEmpty()) {
    painter.setPen(Qt::black);
    painter.drawText(QPointF(plot.right() + 4, plot.top() - 4), chart.names_heading);
  }
}

void draw_mark(QPainter& painter, const Chart& chart, const Chart_Mark& mark, const QFont& font, const QRectF& plot) {
  const QFontMetricsF metrics(font);
  QStringList lines = mark.label;
  const bool inside = within(chart, mark.at);
  // A mark outside the ranges has no place in the plot, so its label goes near the top left corner
  // and no dot is drawn.
  const QPointF at = inside ? position(chart, mark.at, plot) : plot.topLeft() + QPointF(8, 8);
  if (inside) {
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(mark.colour);
    painter.drawEllipse(at, 5, 5);
  } else {
    lines << QString::fromUtf8(Outside_Text);
  }
  // Tests the mark's own label and not lines, so a mark outside the plot without a label leaves
  // nothing behind.
  if (mark.label.isEmpty()) return;
  // The label beside the point, on a white ground, kept inside the plot.
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const qreal height = lines.size() * metrics.height();
  // Starts above and to the right of the point; the side asked for then moves it.
  QRectF box(at.x() + 10, at.y() - height - 6, width + 8, height + 4);
  if (mark.side == Label_Side::above_left || mark.side == Label_Side::below_left) box.moveRight(at.x() - 10);
  if (mark.side == Label_Side::below_right || mark.side == Label_Side::below_left) box.moveTop(at.y() + 8);
  // A box that sticks out flips to the other side of the point. With the point at 480, a box 68
  // wide and the plot ending at 500, it would span 490 to 558 and moves to 402 to 470.
  if (box.right() > plot.right()) box.moveRight(at.x() - 10);
  if (box.left() < plot.left()) box.moveLeft(at.x() + 10);
  if (box.top() < plot.top()) box.moveTop(at.y() + 8);
  if (box.bottom() > plot.bottom()) box.moveBottom(at.y() - 6);
  if (!inside) box.moveTopLeft(at);
  painter.setPen(QPen(mark.colour, 1));
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRect(box);
  painter.setPen(Qt::black);
  for (int i = 0; i < lines.size(); ++i)
    painter.drawText(QPointF(box.left() + 4, box.top() + 2 + metrics.ascent() + i * metrics.height()), lines[i]);
}

void draw_titles(QPainter& painter, const Chart& chart, const QFont& font, const QRectF& area, const QRectF& plot) {
  const QFontMetricsF metrics(font);
  painter.drawText(QRectF(plot.left(), area.bottom() - metrics.height() - 4, plot.width(), metrics.height()),
                   Qt::AlignHCenter, chart.x.title);
  painter.save();
  // After the turn the text runs upwards, and the rectangle's x range from minus to plus half the
  // plot's height centres it on the axis.
  painter.translate(area.left() + 4, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()), Qt::AlignHCenter, chart.y.title);
  painter.restore();
}

}  // namespace

// With a line of 16, a widest y label of 30 and a widest name of 50, the margins are 60 left, 24
// top, 62 right and 46 bottom. An area of 600 by 400 then leaves a plot of 478 by 330.
QRectF chart_plot_rect(const Chart& chart, const QFont& font, const QRectF& area) {
  const QFontMetricsF metrics(font);
  const qreal line = metrics.height();
  qreal labels = 0;
  for (const Chart_Tick_Label& label : chart.y.labels) labels = std::max(labels, metrics.horizontalAdvance(label.text));
  qreal names = metrics.horizontalAdvance(chart.names_heading);
  for (const Chart_Curve& curve : chart.curves) names = std::max(names, metrics.horizontalAdvance(curve.name));
  return area.adjusted(labels + line + 14, line + 8, -(names + 12), -(2 * line + 14));
}

// Painter coordinates grow downwards, so y is measured up from the bottom. On an axis from 0 to 50
// the value 20, in a plot 330 high with its bottom at 354, lands at 354 - 0.4 * 330 = 222.
QPointF chart_position(const Chart_Scale& x, const Chart_Scale& y, QPointF value, const QRectF& plot) {
  return {plot.left() + fraction(x, value.x()) * plot.width(), plot.bottom() - fraction(y, value.y()) * plot.height()};
}

void paint_chart(QPainter& painter, const QRectF& area, const Chart& chart, const QFont& font) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The helpers measure with font but draw with the painter's own, so both have to be the same.
  painter.setFont(font);
  painter.fillRect(area, Qt::white);
  const QRectF plot = chart_plot_rect(chart, font, area);
  draw_grid(painter, chart, font, plot);
  draw_curves(painter, chart, plot);
  draw_curve_names(painter, chart, font, plot);
  for (const Chart_Mark& mark : chart.marks) draw_mark(painter, chart, mark, font, plot);
  // Sets black for the titles too, which choose no pen themselves. The empty brush after it keeps
  // the frame from covering the chart.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  draw_titles(painter, chart, font, area, plot);
  painter.restore();
}
