// SPDX-License-Identifier: MIT
#include "windows/system_curve_chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/calc_state.h"
#include "widgets/chart_image.h"
#include "widgets/qt_text.h"

namespace {

constexpr std::string_view Flow_Title = "Volumenstrom V in m^3/h";
constexpr std::string_view Head_Title = "Förderhöhe H in m";
constexpr std::string_view System_Name = "Anlage";
constexpr std::string_view Pump_Name = "Pumpe";
constexpr std::string_view Design_Label = "Auslegungspunkt";
constexpr std::string_view Operating_Label = "Betriebspunkt";

// Samples of the pump's fitted parabola across the range.
constexpr int Pump_Samples = 101;
// Grid lines an axis aims at.
constexpr int Grid_Lines = 8;

// A step of 1, 2 or 5 times a power of ten that cuts span into about
// Grid_Lines parts.
Real grid_step(Real span) {
  const Real rough = span / Grid_Lines;
  const Real power = std::pow(10.0, std::floor(std::log10(rough)));
  for (Real m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// Decimals a label at that step needs (0,5 → 1; 25 → 0).
int step_decimals(Real step) { return std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9))); }

// A linear axis from low to high (widened to whole steps), a line and a
// label at every step.
Chart_Axis linear_axis(Real low, Real high, std::string_view title) {
  if (!(high > low)) high = low + 1;
  const Real step = grid_step(high - low);
  low = std::floor(low / step + 1e-9) * step;
  high = std::ceil(high / step - 1e-9) * step;
  Chart_Axis axis{{low, high, Scale_Kind::linear}, qtext(title), {}, {}};
  const int decimals = step_decimals(step);
  const auto steps = static_cast<int>(std::lround((high - low) / step));
  for (int i = 0; i <= steps; ++i) {
    const Real value = low + i * step;
    axis.grid.push_back({value, std::abs(value) < step / 2});
    axis.labels.push_back({value, curve_number(value, decimals), {}});
  }
  return axis;
}

QStringList point_label(std::string_view name, Real flow, Real head) {
  return {qtext(name), QStringLiteral("Q = ") + curve_number(flow, 2) + QStringLiteral(" m^3/h"),
          QStringLiteral("H = ") + curve_number(head, 2) + QStringLiteral(" m")};
}

}  // namespace

QString curve_number(Real value, int decimals) { return qtext(display_text(value, decimals, 20)); }

Chart system_curve_chart(const Curve_Picture& picture) {
  const Real q_max = picture.range.q_max > 0 ? picture.range.q_max : 1;
  // The heads to show: the curve's, the pump's points and its curve in range.
  Real low = 0, high = 0;
  const auto take = [&](Real head) {
    if (!std::isfinite(head)) return;
    low = std::min(low, head);
    high = std::max(high, head);
  };
  for (const Curve_Head& point : picture.curve.points)
    if (point.head) take(*point.head);
  for (const Pump_Point& point : picture.pump_points) take(point.head);
  if (picture.pump) {
    Real top = picture.pump->head(0);
    for (int i = 1; i < Pump_Samples; ++i) top = std::max(top, picture.pump->head(q_max * i / (Pump_Samples - 1)));
    take(top);
  }
  if (picture.design_head) take(*picture.design_head);
  high += (high - low) * 0.05;  // room above the highest point

  Chart chart{linear_axis(0, q_max, Flow_Title), linear_axis(low, high, Head_Title), {}, {}, {}, {}};
  // The pieces between the broken points. The system curve rises: the design
  // point's label stands above and left of it, the operating points' below
  // and right, off the curve.
  Chart_Curve system{{}, QPen(System_Curve_Chart::system_colour(), 2.0), qtext(System_Name)};
  std::vector<QPointF> piece;
  for (const Curve_Head& point : picture.curve.points) {
    if (point.head) {
      piece.emplace_back(point.flow, *point.head);
      continue;
    }
    if (!piece.empty()) system.pieces.push_back(std::move(piece));
    piece.clear();
  }
  if (!piece.empty()) system.pieces.push_back(std::move(piece));
  // A point alone between breaks (the static head at 0) draws no line: a dot.
  for (const std::vector<QPointF>& alone : system.pieces)
    if (alone.size() == 1) chart.marks.push_back({alone.front(), System_Curve_Chart::system_colour(), {}});
  chart.curves.push_back(std::move(system));

  if (picture.pump) {
    Chart_Curve pump{{{}}, QPen(System_Curve_Chart::pump_colour(), 2.0), qtext(Pump_Name)};
    for (int i = 0; i < Pump_Samples; ++i) {
      const Real flow = q_max * i / (Pump_Samples - 1);
      pump.pieces.front().emplace_back(flow, picture.pump->head(flow));
    }
    chart.curves.push_back(std::move(pump));
  }
  for (const Pump_Point& point : picture.pump_points)
    chart.marks.push_back({QPointF(point.flow, point.head), System_Curve_Chart::pump_colour(), {}});
  if (picture.design_head)
    chart.marks.push_back({QPointF(picture.design_flow, *picture.design_head), System_Curve_Chart::design_colour(),
                           point_label(Design_Label, picture.design_flow, *picture.design_head),
                           Label_Side::above_left});
  for (const Operating_Point& point : picture.operating)
    chart.marks.push_back({QPointF(point.flow, point.head), System_Curve_Chart::operating_colour(),
                           point_label(Operating_Label, point.flow, point.head), Label_Side::below_right});
  return chart;
}

System_Curve_Chart::System_Curve_Chart(QWidget* parent) : QWidget(parent), chart_(system_curve_chart(picture_)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
}

QColor System_Curve_Chart::system_colour() { return QColor(0x1f, 0x3a, 0x93); }
QColor System_Curve_Chart::pump_colour() { return QColor(0x00, 0x6b, 0x2d); }
QColor System_Curve_Chart::design_colour() { return QColor(0xd0, 0x10, 0x10); }
QColor System_Curve_Chart::operating_colour() { return QColor(0x8a, 0x2b, 0xb0); }

void System_Curve_Chart::set_picture(Curve_Picture picture) {
  picture_ = std::move(picture);
  chart_ = system_curve_chart(picture_);
  update();
}

QRectF System_Curve_Chart::plot_rect(const QRectF& area) const { return chart_plot_rect(chart_, font(), area); }

QPointF System_Curve_Chart::position(Real flow, Real head, const QRectF& plot) const {
  return chart_position(chart_.x.scale, chart_.y.scale, QPointF(flow, head), plot);
}

void System_Curve_Chart::render(QPainter& painter, const QRectF& area) const {
  paint_chart(painter, area, chart_, font());
}

void System_Curve_Chart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  render(painter, rect());
}

QString System_Curve_Chart::save_image(const QString& path, QSize size) const {
  return save_chart_image(path, size, [this](QPainter& painter, const QRectF& area) { render(painter, area); },
                          {QStringLiteral("Anlagenkennlinie"),
                           qtext(Head_Title) + QStringLiteral(" über ") + qtext(Flow_Title)});
}
