// SPDX-License-Identifier: MIT
#include "windows/friction_chart_window.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <vector>

#include "core/friction_chart.h"
#include "model/calc_state.h"
#include "model/output_window_list.h"
#include "model/session.h"
#include "widgets/chart_image.h"
#include "widgets/chart_painter.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/output_window.h"

namespace {

// Draws the friction diagram, λ over Re on logarithmic axes, and marks in it the operating point
// of one output window's result. friction_chart builds the axes and curves for a law; the widget
// keeps that chart, puts the mark in and paints it, on the screen or into an image. The
// surrounding window chooses which output window to follow and listens for its reports. Its
// refresh is the one place where result, law and title are brought up to date, so whatever changes
// one of them has to lead there.
constexpr std::string_view Reynolds_Title = "Reynolds-Zahl Re";
constexpr std::string_view Lambda_Title = "Rohrreibungszahl λ";
constexpr std::string_view Border_Label = "k = δ/4";
constexpr std::string_view Smooth_Label = "glatt";
constexpr std::string_view Curve_Heading = "k/d";
constexpr std::string_view Colebrook_Heading = "Colebrook-White, k/d";
constexpr std::string_view Window_Title = "Rohrreibungsdiagramm";
constexpr std::string_view Colebrook_Window_Title = "Rohrreibungsdiagramm (Colebrook-White)";
constexpr std::string_view Save_Name = "Rohrreibungsdiagramm.png";

constexpr Chart_Scale Reynolds_Scale{Chart_Reynolds_Min, Chart_Reynolds_Max, Scale_Kind::logarithmic};
constexpr Chart_Scale Lambda_Scale{Chart_Lambda_Min, Chart_Lambda_Max, Scale_Kind::logarithmic};

// The border's name stands where it crosses this λ, left of the rough curves.
constexpr Real Border_Label_Lambda = 0.015;

// λ axis labels with the decimals each needs.
struct Lambda_Label {
  Real value;
  int decimals;
};
constexpr Lambda_Label Lambda_Labels[] = {{0.006, 3}, {0.008, 3}, {0.01, 2}, {0.015, 3}, {0.02, 2}, {0.03, 2},
                                          {0.04, 2},  {0.05, 2},  {0.06, 2}, {0.08, 2},  {0.1, 1}};

// Decimals that show k/d exactly (1e-5 → 5, 5e-5 → 5, 0.002 → 3).
int decimals_of(Real value) {
  int decimals = 0;
  // Multiplying by a power of ten seldom gives an exact whole number in binary, hence the
  // tolerance. The search ends at 8 decimals even if the value needs more.
  while (decimals < 8 &&
         std::abs(value * std::pow(10.0, decimals) - std::round(value * std::pow(10.0, decimals))) > 1e-9)
    ++decimals;
  return decimals;
}

QString number_text(Real value, int decimals) { return qtext(display_text(value, decimals, 12)); }

std::vector<QPointF> chart_values(const std::vector<Chart_Point>& points) {
  std::vector<QPointF> values;
  values.reserve(points.size());
  for (const Chart_Point& p : points) values.emplace_back(p.reynolds, p.lambda);
  return values;
}

// Re: a line at every decade, thin ones between, the decades labelled as
// powers of ten.
Chart_Axis reynolds_axis() {
  Chart_Axis axis{Reynolds_Scale, qtext(Reynolds_Title), {}, {}};
  for (int decade = 2; decade <= 8; ++decade) {
    for (int m = 1; m <= 9; ++m) {
      const Real re = m * std::pow(10.0, decade);
      // The loops run from 100 to 9e8; what lies outside the chart's range is dropped here.
      if (re < Chart_Reynolds_Min || re > Chart_Reynolds_Max) continue;
      // The flag sets the decade's own line (m of 1) apart from the thin ones between.
      axis.grid.push_back({re, m == 1});
      if (m == 1) axis.labels.push_back({re, QStringLiteral("10"), QString::number(decade)});
    }
  }
  return axis;
}

// λ: the decades 0,01 and 0,1 with thin lines between, and the labelled values.
Chart_Axis lambda_axis() {
  Chart_Axis axis{Lambda_Scale, qtext(Lambda_Title), {}, {}};
  for (int decade = -3; decade <= -1; ++decade) {
    for (int m = 1; m <= 9; ++m) {
      const Real lambda = m * std::pow(10.0, decade);
      // The powers of 0.1 are not exact in binary, so a line on the chart's edge may come out a
      // hair outside it. The margin of a thousandth keeps that line.
      if (lambda < Chart_Lambda_Min * 0.999 || lambda > Chart_Lambda_Max * 1.001) continue;
      axis.grid.push_back({lambda, m == 1});
    }
  }
  // Labels do not depend on the grid: 0.015 is labelled although no line is drawn there, as the
  // lines stand at whole multiples of a decade.
  for (const Lambda_Label& label : Lambda_Labels)
    axis.labels.push_back({label.value, number_text(label.value, label.decimals), {}});
  return axis;
}

// Everything but the operating point: the laminar line, the curve of each
// k/d named by it, and the border of the rough range, which only the
// program's own law has; the legend's heading names Colebrook-White.
Chart friction_chart(Friction_Law law) {
  const bool program = law == Friction_Law::program;
  Chart chart{reynolds_axis(), lambda_axis(), {}, qtext(program ? Curve_Heading : Colebrook_Heading), {}, {}};
  // Left empty for Colebrook-White, so that the loop for the border's name further down finds
  // nothing to label.
  const std::vector<Chart_Point> border = program ? rough_range_border() : std::vector<Chart_Point>{};
  if (program) chart.curves.push_back({{chart_values(border)}, QPen(QColor(0x80, 0x80, 0x80), 1.2, Qt::DashLine), {}});
  const QPen curve_pen(Friction_Chart::curve_colour(), 1.6);
  chart.curves.push_back({{chart_values(laminar_line())}, curve_pen, {}});
  for (Real kd : Chart_Relative_Roughness) {
    // A roughness of 0 is the smooth pipe and gets a word instead of a number.
    const QString name = kd == 0 ? qtext(Smooth_Label) : number_text(kd, decimals_of(kd));
    chart.curves.push_back({{chart_values(friction_curve(kd, law).points)}, curve_pen, name});
  }
  for (const Chart_Point& p : border) {
    // Takes the first point, in the border's own order, at or below the limit: with λ of 0.016 and
    // then 0.0148, the name stands at 0.0148. The break keeps it to one label.
    if (p.lambda > Border_Label_Lambda) continue;
    chart.notes.push_back({QPointF(p.reynolds, p.lambda), qtext(Border_Label), QColor(0x60, 0x60, 0x60)});
    break;
  }
  return chart;
}

}  // namespace

std::optional<Friction_Point> operating_point(int window, const Kept_Result& kept) {
  const Loss_Result& r = kept.result;
  // Logarithmic axes have no place for zero or negative values, and the negated comparisons turn
  // away a value that is not a number as well. Results of other element groups have no point in
  // this diagram.
  if (kept.selection.group != 1 || !(r.reynolds_1 > 0) || !(r.lambda > 0)) return std::nullopt;
  return Friction_Point{window, r.reynolds_1, r.lambda, r.reynolds_1_text, r.lambda_text, kept.roughness_text};
}

Friction_Chart::Friction_Chart(QWidget* parent) : QWidget(parent), chart_(friction_chart(law_)) {
  // Qt then no longer clears the background before painting, so render must cover the whole widget
  // or old pixels remain.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
}

QColor Friction_Chart::curve_colour() { return QColor(0x1f, 0x3a, 0x93); }
QColor Friction_Chart::point_colour() { return QColor(0xd0, 0x10, 0x10); }

void Friction_Chart::set_law(Friction_Law law) {
  // refresh calls this every time, and without the early return each report would have all curves
  // calculated anew.
  if (law == law_) return;
  law_ = law;
  // friction_chart returns a chart without marks, so the operating point is carried over by hand;
  // otherwise it would vanish when the law changes.
  std::vector<Chart_Mark> marks = std::move(chart_.marks);
  chart_ = friction_chart(law_);
  chart_.marks = std::move(marks);
  update();
}

void Friction_Chart::set_operating_point(std::optional<Friction_Point> point) {
  point_ = std::move(point);
  // The old mark goes in either case, so passing no point leaves the chart with its curves alone.
  chart_.marks.clear();
  if (point_) {
    // The values beside the point as the report gives them.
    QStringList label = {qtext(output_window_caption(point_->window)),
                         QStringLiteral("Re = ") + qtext(point_->reynolds_text),
                         QStringLiteral("λ = ") + qtext(point_->lambda_text)};
    // The roughness line is left out of the label when the result kept no text for it.
    if (!point_->roughness_text.empty())
      label << QStringLiteral("k = ") + qtext(point_->roughness_text) + QStringLiteral(" mm");
    chart_.marks.push_back({QPointF(point_->reynolds, point_->lambda), point_colour(), label});
  }
  update();
}

// Uses the same chart and font as render, because the room taken by the labels decides where the
// plot lies.
QRectF Friction_Chart::plot_rect(const QRectF& area) const { return chart_plot_rect(chart_, font(), area); }

QPointF Friction_Chart::position(Real reynolds, Real lambda, const QRectF& plot) {
  // The scales are the ones the axes are built with, so a position found here matches the drawn
  // curves.
  return chart_position(Reynolds_Scale, Lambda_Scale, QPointF(reynolds, lambda), plot);
}

void Friction_Chart::render(QPainter& painter, const QRectF& area) const { paint_chart(painter, area, chart_, font()); }

void Friction_Chart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  render(painter, rect());
}

QString Friction_Chart::save_image(const QString& path, QSize size) const {
  return save_chart_image(path, size, [this](QPainter& painter, const QRectF& area) { render(painter, area); },
                          {QStringLiteral("Rohrreibungsdiagramm"),
                           qtext(Lambda_Title) + QStringLiteral(" über ") + qtext(Reynolds_Title)});
}

Friction_Chart_Window::Friction_Chart_Window(Frame_Commands& frame) : frame_(frame) {
  setWindowTitle(qtext(Window_Title));
  setWindowIcon(program_icon(QStringLiteral("ausg_ico")));
  // Closing destroys the window rather than hiding it; the command below notices this through its
  // QPointer and builds a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(4, 4, 4, 4);
  chart_ = new Friction_Chart(client);
  layout->addWidget(chart_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* save = new QPushButton(QStringLiteral("Als Bild &speichern..."), client);
  save->setObjectName(QStringLiteral("save_image"));
  buttons->addWidget(save);
  layout->addLayout(buttons);
  setWidget(client);
  connect(save, &QPushButton::clicked, this, &Friction_Chart_Window::save_as);
  if (QMdiArea* area = frame_.mdi_area())
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
      // Activating the chart itself, or no window at all, also arrives here. The cast lets neither
      // through, so the chart keeps its output window while the user works in it.
      if (auto* output = qobject_cast<Output_Window*>(window)) follow(output);
    });
  refresh();
}

Output_Window* Friction_Chart_Window::shown_window() const {
  // The last activated output window comes first. Before any was activated, or once that one is
  // destroyed, the frame's current one takes its place, which may be nullptr.
  return followed_ ? followed_.data() : frame_.current_output_window();
}

void Friction_Chart_Window::follow(Output_Window* window) {
  followed_ = window;
  refresh();
}

void Friction_Chart_Window::refresh() {
  Output_Window* window = shown_window();
  // Connections change only along with the shown window; for the same one the existing connection
  // keeps serving. The old report connection is cut first, so that a window no longer shown does
  // not refresh the chart.
  if (window != connected_.data() || !connected_) {
    disconnect(report_connection_);
    connected_ = window;
    if (window) {
      report_connection_ = connect(window, &Output_Window::report_written, this, &Friction_Chart_Window::refresh);
      // Gone: the frame's current window next, once the frame has let it go.
      connect(window, &QObject::destroyed, this, &Friction_Chart_Window::refresh, Qt::QueuedConnection);
    }
  }
  // A window that has no kept result, like having no window, clears the point.
  chart_->set_operating_point(window && window->kept() ? operating_point(window->number(), *window->kept())
                                                       : std::nullopt);
  // The law is read afresh from the session each time, so a change of it shows at the next
  // refresh. The mark just set survives set_law.
  const Friction_Law law = frame_.session().friction;
  chart_->set_law(law);
  setWindowTitle(qtext(law == Friction_Law::program ? Window_Title : Colebrook_Window_Title));
}

void Friction_Chart_Window::save_as() {
  // The image takes the chart's present size, so enlarging the window gives a larger picture.
  ask_and_save_chart_image(this, qtext(Save_Name),
                           [this](const QString& path) { return chart_->save_image(path, chart_->size()); });
}

void register_friction_chart_command(Frame_Commands& frame) {
  // Shared with the handler, which keeps it from one call to the next. The QPointer inside turns
  // null when the window is deleted, so at most one chart window is open through this command.
  auto window = std::make_shared<QPointer<Friction_Chart_Window>>();
  frame.set_command(Command::friction_chart, [&frame, window] {
    QMdiArea* area = frame.mdi_area();
    if (!area) return;
    if (!*window) {
      *window = new Friction_Chart_Window(frame);
      area->addSubWindow(*window);
      (*window)->setGeometry(20, 10, 580, 380);
    }
    // Showing alone would leave a minimized window minimized, so it is restored first.
    if ((*window)->isMinimized()) (*window)->showNormal();
    (*window)->show();
    // This brings an already open chart to the front as well as a new one.
    area->setActiveSubWindow(*window);
  });
}
