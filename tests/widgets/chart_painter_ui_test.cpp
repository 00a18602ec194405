// SPDX-License-Identifier: MIT
// The chart painter on linear and logarithmic axes: where values lie, a
// curve broken into pieces, marks with and without their labels.
#include "widgets/chart_painter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

namespace {

// Paints a sample chart into an image and into SVG text and checks both against the geometry the
// painter itself reports. Each test builds its own chart from the same helper and adds marks where
// it needs them. Images and SVG use one size and one font, and the plot rectangle is asked for
// with the same two, so a value mapped to a pixel lands where the painter drew it. Images answer
// questions of colour and place; the SVG answers which words were written.
const QColor Curve_Colour(0x10, 0x30, 0xc0);
const QColor Mark_Colour(0xd0, 0x10, 0x10);
const QSize Image_Size(600, 400);

// H over Q on linear axes, with one curve at H = 20 m that has a gap
// between 40 and 60 m^3/h.
Chart pump_chart() {
  Chart chart;
  chart.x = {{0, 100, Scale_Kind::linear}, QStringLiteral("Volumenstrom V in m^3/h"), {}, {}};
  chart.y = {{0, 50, Scale_Kind::linear}, QStringLiteral("Förderhöhe H in m"), {}, {}};
  for (int q = 0; q <= 100; q += 20) {
    chart.x.grid.push_back({static_cast<qreal>(q), true});
    chart.x.labels.push_back({static_cast<qreal>(q), QString::number(q), {}});
  }
  for (int h = 0; h <= 50; h += 10) chart.y.labels.push_back({static_cast<qreal>(h), QString::number(h), {}});
  // The points come as a list of pieces, here (0, 20) to (40, 20) and (60, 20) to (100, 20), under
  // one pen; what lies between two pieces belongs to neither.
  chart.curves.push_back({{{{0, 20}, {40, 20}}, {{60, 20}, {100, 20}}}, QPen(Curve_Colour, 2), {}});
  return chart;
}

QImage painted(const Chart& chart) {
  QImage image(Image_Size, QImage::Format_RGB32);
  QPainter painter(&image);
  paint_chart(painter, QRectF(QPointF(0, 0), QSizeF(Image_Size)), chart, QFont());
  return image;
}

QString svg_text(const Chart& chart) {
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(Image_Size);
  QPainter painter(&svg);
  paint_chart(painter, QRectF(QPointF(0, 0), QSizeF(Image_Size)), chart, QFont());
  // QSvgGenerator completes the document when painting ends, so bytes may be read only after this
  // call.
  painter.end();
  return QString::fromUtf8(bytes);
}

QRectF plot_of(const Chart& chart) {
  return chart_plot_rect(chart, QFont(), QRectF(QPointF(0, 0), QSizeF(Image_Size)));
}

QPoint pixel_at(const Chart& chart, QPointF value) {
  // The exact position is rounded to a whole pixel here, one reason why colours are then looked
  // for around the point and not just on it.
  return chart_position(chart.x.scale, chart.y.scale, value, plot_of(chart)).toPoint();
}

// Whether a pixel within two of p has the colour, as antialiasing leaves it.
bool colour_near(const QImage& image, QPoint p, QColor colour) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QColor c = image.pixelColor(p + QPoint(dx, dy));
      // The three channel differences may add up to 90, which lets a slightly blended pixel pass.
      // White stays far out of reach: from the curve's blue it differs by 239 + 207 + 63 = 509.
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          90)
        return true;
    }
  return false;
}

// The pixels in the marks' red, blended with white or not.
std::vector<QPoint> red_pixels(const QImage& image) {
  std::vector<QPoint> found;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The full mark colour gives 208 - 16 = 192 in both differences. Blended half and half with
      // white it still gives 96 and counts; below about a third of the colour it no longer does.
      // Greys give 0 and the curve's blue a negative value.
      if (c.red() - c.green() > 60 && c.red() - c.blue() > 60) found.emplace_back(x, y);
    }
  return found;
}

TEST(Chart_Painter, PlacesValuesOnLinearAndLogarithmicScales) {
  // The plot covers x from 10 to 210 and y from 20 to 120, and y grows downwards, so the value 0
  // lies at 120. For 12.5 of 50 that makes 10 + 200 / 4 = 60 across. On the axis of two decades
  // 100 is one decade above 10, so it lies at 10 + 200 / 2 = 110.
  const QRectF plot(10, 20, 200, 100);
  const Chart_Scale linear{0, 50, Scale_Kind::linear};
  const Chart_Scale decades{10, 1000, Scale_Kind::logarithmic};
  struct Case {
    Chart_Scale x;
    Chart_Scale y;
    QPointF value;
    QPointF expected;
    const char* why;
  } cases[] = {
      {linear, linear, {0, 0}, {10, 120}, "the low ends at the bottom left"},
      {linear, linear, {50, 50}, {210, 20}, "the high ends at the top right"},
      {linear, linear, {12.5, 25}, {60, 70}, "a quarter across, half up"},
      {decades, linear, {100, 0}, {110, 120}, "the middle decade halfway across"},
      {decades, decades, {1000, 100}, {210, 70}, "a decade is the same length up as across"},
      {decades, linear, {10 * std::sqrt(10.0), 50}, {60, 20}, "half a decade is a quarter of two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const QPointF at = chart_position(c.x, c.y, c.value, plot);
    EXPECT_NEAR(at.x(), c.expected.x(), 1e-9);
    EXPECT_NEAR(at.y(), c.expected.y(), 1e-9);
  }
}

TEST(Chart_Painter, ACurveInPiecesLeavesItsGapEmpty) {
  const Chart chart = pump_chart();
  const QImage image = painted(chart);
  EXPECT_TRUE(colour_near(image, pixel_at(chart, {20, 20}), Curve_Colour)) << "the first piece";
  EXPECT_TRUE(colour_near(image, pixel_at(chart, {80, 20}), Curve_Colour)) << "the second piece";
  // The middle of the gap is a tenth of the x axis away from either piece, far more than the two
  // pixels that are searched.
  EXPECT_FALSE(colour_near(image, pixel_at(chart, {50, 20}), Curve_Colour)) << "no line across the gap";
  const QString text = svg_text(chart);
  for (const char* title : {"Volumenstrom V in m^3/h", "Förderhöhe H in m"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(title))) << title;
}

TEST(Chart_Painter, AMarkHasABoxOnlyWithALabelAndOutsideOnlyItsLabel) {
  // The point is inside both axes. The dot is looked for here in all cases, also for the mark at x
  // = 150, which lies beyond the axis end of 100 and must leave this place unmarked.
  const QPointF centre(50, 25);
  struct Case {
    QPointF at;
    QStringList label;
    bool marked;  // the dot drawn where the point lies
    bool boxed;   // red beyond the dot: the box's frame
    const char* why;
  } cases[] = {
      {centre, {}, true, false, "a pump point: marked, no box"},
      {centre,
       {QStringLiteral("Betriebspunkt 1"), QStringLiteral("H = 20 m")},
       true,
       true,
       "an operating point: marked and labelled"},
      {{150, 25}, {QStringLiteral("Betriebspunkt 2")}, false, true, "outside: only its label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Chart chart = pump_chart();
    chart.marks.push_back({c.at, Mark_Colour, c.label});
    const QImage image = painted(chart);
    EXPECT_EQ(colour_near(image, pixel_at(chart, centre), Mark_Colour), c.marked);
    const QPoint dot = pixel_at(chart, centre);
    bool beyond_dot = false;
    // Red up to a Manhattan distance of 14 from the point is taken for the dot, red farther away
    // for the box.
    for (const QPoint& p : red_pixels(image))
      if ((p - dot).manhattanLength() > 14) beyond_dot = true;
    EXPECT_EQ(beyond_dot, c.boxed);
    const QString text = svg_text(chart);
    for (const QString& line : c.label) EXPECT_TRUE(text.contains(line)) << line.toStdString();
    // Comparing the two flags checks both directions: the note must be there for the mark outside
    // and must be missing for those inside.
    EXPECT_EQ(text.contains(QString::fromUtf8("(außerhalb des Diagramms)")), !c.marked);
  }
}

// A label stands on the side asked for: its frame's red lies in that
// quarter around the point, none in the others.
TEST(Chart_Painter, ALabelStandsOnTheSideAskedFor) {
  const QPointF centre(50, 25);
  struct Case {
    Label_Side side;
    int x_sign, y_sign;  // the quarter of the box: right +1, below +1
  } cases[] = {{Label_Side::above_right, 1, -1},
               {Label_Side::above_left, -1, -1},
               {Label_Side::below_right, 1, 1},
               {Label_Side::below_left, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    Chart chart = pump_chart();
    chart.marks.push_back({centre, Mark_Colour, {QStringLiteral("Auslegungspunkt")}, c.side});
    const QPoint dot = pixel_at(chart, centre);
    int in_quarter = 0, elsewhere = 0;
    for (const QPoint& p : red_pixels(painted(chart))) {
      // The offset has y growing downwards, so above right means x positive and y negative; times
      // the signs 1 and -1 both become positive. A pixel exactly above or beside the point gives a
      // product of 0 and counts as elsewhere.
      const QPoint d = p - dot;
      if (d.manhattanLength() <= 14) continue;  // the dot
      (d.x() * c.x_sign > 0 && d.y() * c.y_sign > 0 ? in_quarter : elsewhere) += 1;
    }
    // Without this lower bound the next check would also pass when no box was drawn at all.
    EXPECT_GT(in_quarter, 100);
    EXPECT_EQ(elsewhere, 0);
  }
}

}  // namespace
