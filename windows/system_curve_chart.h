// SPDX-License-Identifier: MIT
// The chart of "Anlagenkennlinie": the delivery head H over the flow Q of a
// pipe run, broken where a run stops, with its design point; the pump's
// fitted curve over its points, and the operating points where they meet.
// Drawn by the chart painter, for the screen, PNG and SVG alike.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "run/system_curve.h"
#include "widgets/chart_painter.h"

// What the chart shows.
struct Curve_Picture {
  Curve_Range range;
  System_Curve curve;
  Real design_flow = 0;             // m^3/h
  std::optional<Real> design_head;  // m; none where the curve is broken
  std::optional<Pump_Fit> pump;
  std::vector<Pump_Point> pump_points;
  std::vector<Operating_Point> operating;
};

// A number for the chart's labels and the window's lines: decimal comma,
// so many decimals.
QString curve_number(Real value, int decimals);

// The chart's description: axes with their titles, grid and labels, the
// system curve in pieces between its broken points, the pump's curve and
// points, and the marks of the design and operating points.
Chart system_curve_chart(const Curve_Picture& picture);

class System_Curve_Chart : public QWidget {
  Q_OBJECT

 public:
  explicit System_Curve_Chart(QWidget* parent = nullptr);

  void set_picture(Curve_Picture picture);
  const Curve_Picture& picture() const { return picture_; }
  const Chart& chart() const { return chart_; }

  // Draws the whole chart into area.
  void render(QPainter& painter, const QRectF& area) const;
  // The plot's rectangle within area, and where (Q, H) lies in it.
  QRectF plot_rect(const QRectF& area) const;
  QPointF position(Real flow, Real head, const QRectF& plot) const;

  // Writes the chart at size as PNG, or as SVG when the name ends in .svg;
  // the old file stays when writing fails. Empty when saved, else why not.
  QString save_image(const QString& path, QSize size) const;

  // Colours the tests look for.
  static QColor system_colour();
  static QColor pump_colour();
  static QColor design_colour();
  static QColor operating_colour();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Curve_Picture picture_;
  Chart chart_;
};
