// SPDX-License-Identifier: MIT
#include "windows/friction_chart_window.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "model/calc_state.h"
#include "model/output_window_list.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/output_window.h"

namespace {

constexpr std::string_view Reynolds_Title = "Reynolds-Zahl Re";
constexpr std::string_view Lambda_Title = "Rohrreibungszahl λ";
constexpr std::string_view Border_Label = "k = δ/4";
constexpr std::string_view Smooth_Label = "glatt";
constexpr std::string_view Curve_Heading = "k/d";
constexpr std::string_view Save_Caption = "Als Bild speichern";
constexpr std::string_view Save_Filters = "PNG-Bild (*.png);;SVG-Grafik (*.svg)";
constexpr std::string_view Save_Name = "Rohrreibungsdiagramm.png";
constexpr std::string_view Not_Drawn = "Das Bild ließ sich nicht zeichnen.";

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
  while (decimals < 8 && std::abs(value * std::pow(10.0, decimals) - std::round(value * std::pow(10.0, decimals))) > 1e-9)
    ++decimals;
  return decimals;
}

QString number_text(Real value, int decimals) { return qtext(display_text(value, decimals, 12)); }

// A polyline of samples, cut where it leaves the plot (the painter clips).
QPainterPath sample_path(const std::vector<Chart_Point>& points, const QRectF& plot) {
  QPainterPath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const QPointF p = Friction_Chart::position(points[i].reynolds, points[i].lambda, plot);
    if (i == 0) path.moveTo(p);
    else path.lineTo(p);
  }
  return path;
}

// The last sample inside the plot's λ range, or nothing.
std::optional<Chart_Point> last_visible(const std::vector<Chart_Point>& points) {
  for (auto it = points.rbegin(); it != points.rend(); ++it)
    if (it->lambda >= Chart_Lambda_Min && it->lambda <= Chart_Lambda_Max) return *it;
  return std::nullopt;
}

}  // namespace

std::optional<Operating_Point> operating_point(int window, const Kept_Result& kept) {
  const Loss_Result& r = kept.result;
  if (kept.selection.group != 1 || !(r.reynolds_1 > 0) || !(r.lambda > 0)) return std::nullopt;
  return Operating_Point{window, r.reynolds_1, r.lambda, r.reynolds_1_text, r.lambda_text, kept.roughness_text};
}

Friction_Chart::Friction_Chart(QWidget* parent) : QWidget(parent), laminar_(laminar_line()), border_(rough_range_border()) {
  for (Real kd : Chart_Relative_Roughness) curves_.push_back(friction_curve(kd));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
}

QColor Friction_Chart::curve_colour() { return QColor(0x1f, 0x3a, 0x93); }
QColor Friction_Chart::point_colour() { return QColor(0xd0, 0x10, 0x10); }

void Friction_Chart::set_operating_point(std::optional<Operating_Point> point) {
  point_ = std::move(point);
  update();
}

QRectF Friction_Chart::plot_rect(const QRectF& area) const {
  const QFontMetricsF metrics(font());
  const qreal line = metrics.height();
  const qreal left = metrics.horizontalAdvance(QStringLiteral("0,006")) + line + 14;
  const qreal right = metrics.horizontalAdvance(QStringLiteral("0,00001")) + 12;
  return area.adjusted(left, line + 8, -right, -(2 * line + 14));
}

QPointF Friction_Chart::position(Real reynolds, Real lambda, const QRectF& plot) {
  const Real x = std::log(reynolds / Chart_Reynolds_Min) / std::log(Chart_Reynolds_Max / Chart_Reynolds_Min);
  const Real y = std::log(lambda / Chart_Lambda_Min) / std::log(Chart_Lambda_Max / Chart_Lambda_Min);
  return {plot.left() + x * plot.width(), plot.bottom() - y * plot.height()};
}

void Friction_Chart::render(QPainter& painter, const QRectF& area) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font());
  painter.fillRect(area, Qt::white);
  const QRectF plot = plot_rect(area);
  draw_grid(painter, plot);
  draw_curves(painter, plot);
  draw_point(painter, plot);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);

  // Axis titles.
  const QFontMetricsF metrics(font());
  painter.drawText(QRectF(plot.left(), area.bottom() - metrics.height() - 4, plot.width(), metrics.height()),
                   Qt::AlignHCenter, qtext(Reynolds_Title));
  painter.save();
  painter.translate(area.left() + 4, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()), Qt::AlignHCenter,
                   qtext(Lambda_Title));
  painter.restore();
  painter.restore();
}

void Friction_Chart::draw_grid(QPainter& painter, const QRectF& plot) const {
  const QFontMetricsF metrics(font());
  const QPen minor(QColor(0xdd, 0xdd, 0xdd), 0.8), major(QColor(0x99, 0x99, 0x99), 1.0);
  QFont small = font();
  small.setPointSizeF(font().pointSizeF() * 0.75);
  // Re: a line at every decade, thin ones between.
  for (int decade = 2; decade <= 8; ++decade) {
    for (int m = 1; m <= 9; ++m) {
      const Real re = m * std::pow(10.0, decade);
      if (re < Chart_Reynolds_Min || re > Chart_Reynolds_Max) continue;
      const qreal x = position(re, Chart_Lambda_Min, plot).x();
      painter.setPen(m == 1 ? major : minor);
      painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      if (m != 1) continue;
      // 10 with its exponent raised.
      painter.setPen(Qt::black);
      const QString base = QStringLiteral("10");
      const QString exponent = QString::number(decade);
      const qreal base_width = metrics.horizontalAdvance(base);
      const qreal top = plot.bottom() + 4;
      painter.setFont(font());
      painter.drawText(QPointF(x - base_width / 2 - 2, top + metrics.ascent() + 2), base);
      painter.setFont(small);
      painter.drawText(QPointF(x + base_width / 2 - 2, top + metrics.ascent() * 0.55 + 2), exponent);
      painter.setFont(font());
    }
  }
  // λ: the decades 0,01 and 0,1 and the labelled values.
  for (int decade = -3; decade <= -1; ++decade) {
    for (int m = 1; m <= 9; ++m) {
      const Real lambda = m * std::pow(10.0, decade);
      if (lambda < Chart_Lambda_Min * 0.999 || lambda > Chart_Lambda_Max * 1.001) continue;
      const qreal y = position(Chart_Reynolds_Min, lambda, plot).y();
      painter.setPen(m == 1 ? major : minor);
      painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
  }
  painter.setPen(Qt::black);
  for (const Lambda_Label& label : Lambda_Labels) {
    const qreal y = position(Chart_Reynolds_Min, label.value, plot).y();
    const QString text = number_text(label.value, label.decimals);
    painter.drawText(QRectF(plot.left() - 6 - metrics.horizontalAdvance(text), y - metrics.height() / 2,
                            metrics.horizontalAdvance(text), metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }
}

void Friction_Chart::draw_curves(QPainter& painter, const QRectF& plot) const {
  const QFontMetricsF metrics(font());
  painter.save();
  painter.setClipRect(plot);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.2, Qt::DashLine));
  painter.drawPath(sample_path(border_, plot));
  painter.setPen(QPen(curve_colour(), 1.6));
  painter.drawPath(sample_path(laminar_, plot));
  for (const Friction_Curve& curve : curves_) painter.drawPath(sample_path(curve.points, plot));
  // The border's name where it crosses 0,015, left of the rough curves.
  for (const Chart_Point& p : border_) {
    if (p.lambda > 0.015) continue;
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawText(position(p.reynolds, p.lambda, plot) + QPointF(4, -4), qtext(Border_Label));
    break;
  }
  painter.restore();

  // Each curve's name at its right end, in the margin.
  painter.setPen(curve_colour());
  qreal last_y = -1e9;
  for (auto it = curves_.rbegin(); it != curves_.rend(); ++it) {
    const std::optional<Chart_Point> end = last_visible(it->points);
    if (!end) continue;
    const QPointF at = position(end->reynolds, end->lambda, plot);
    const QString text = it->relative_roughness == 0 ? qtext(Smooth_Label)
                                                      : number_text(it->relative_roughness, decimals_of(it->relative_roughness));
    if (end->reynolds < Chart_Reynolds_Max) {
      // A curve that leaves through the bottom: its name above where it leaves.
      painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) - 2, at.y() - 4), text);
      continue;
    }
    const qreal y = std::max(at.y(), last_y + metrics.height() * 0.9);
    painter.drawText(QPointF(plot.right() + 4, y + metrics.ascent() / 2 - 1), text);
    last_y = y;
  }
  painter.setPen(Qt::black);
  painter.drawText(QPointF(plot.right() + 4, plot.top() - 4), qtext(Curve_Heading));
}

void Friction_Chart::draw_point(QPainter& painter, const QRectF& plot) const {
  if (!point_) return;
  const QFontMetricsF metrics(font());
  QStringList lines = {qtext(output_window_caption(point_->window)),
                       QStringLiteral("Re = ") + qtext(point_->reynolds_text),
                       QStringLiteral("λ = ") + qtext(point_->lambda_text)};
  if (!point_->roughness_text.empty()) lines << QStringLiteral("k = ") + qtext(point_->roughness_text) + QStringLiteral(" mm");
  const bool inside = point_->reynolds >= Chart_Reynolds_Min && point_->reynolds <= Chart_Reynolds_Max &&
                      point_->lambda >= Chart_Lambda_Min && point_->lambda <= Chart_Lambda_Max;
  QPointF at = inside ? position(point_->reynolds, point_->lambda, plot) : plot.topLeft() + QPointF(8, 8);
  if (inside) {
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(point_colour());
    painter.drawEllipse(at, 5, 5);
  } else {
    lines << QStringLiteral("(außerhalb des Diagramms)");
  }
  // The values beside the point, on a white ground, kept inside the plot.
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const qreal height = lines.size() * metrics.height();
  QRectF box(at.x() + 10, at.y() - height - 6, width + 8, height + 4);
  if (box.right() > plot.right()) box.moveRight(at.x() - 10);
  if (box.top() < plot.top()) box.moveTop(at.y() + 8);
  if (!inside) box.moveTopLeft(at);
  painter.setPen(QPen(point_colour(), 1));
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRect(box);
  painter.setPen(Qt::black);
  for (int i = 0; i < lines.size(); ++i)
    painter.drawText(QPointF(box.left() + 4, box.top() + 2 + metrics.ascent() + i * metrics.height()), lines[i]);
}

void Friction_Chart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  render(painter, rect());
}

QString Friction_Chart::save_image(const QString& path, QSize size) const {
  // The whole image first, so that saving it can tell a short write.
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(area);
    svg.setResolution(96);  // pixels of the screen
    svg.setTitle(QStringLiteral("Rohrreibungsdiagramm"));
    svg.setDescription(qtext(Lambda_Title) + QStringLiteral(" über ") + qtext(Reynolds_Title));
    QPainter painter;
    if (!painter.begin(&svg)) return qtext(Not_Drawn);
    render(painter, area);
    painter.end();
  } else {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter, area);
    painter.end();
    if (!image.save(&file, "PNG")) return qtext(Not_Drawn);
  }
  return save_file(path, bytes);
}

Friction_Chart_Window::Friction_Chart_Window(Frame_Commands& frame) : frame_(frame) {
  setWindowTitle(QStringLiteral("Rohrreibungsdiagramm"));
  setWindowIcon(program_icon(QStringLiteral("ausg_ico")));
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
      if (auto* output = qobject_cast<Output_Window*>(window)) follow(output);
    });
  refresh();
}

Output_Window* Friction_Chart_Window::shown_window() const {
  return followed_ ? followed_.data() : frame_.current_output_window();
}

void Friction_Chart_Window::follow(Output_Window* window) {
  followed_ = window;
  refresh();
}

void Friction_Chart_Window::refresh() {
  Output_Window* window = shown_window();
  if (window != connected_.data() || !connected_) {
    disconnect(report_connection_);
    connected_ = window;
    if (window) {
      report_connection_ = connect(window, &Output_Window::report_written, this, &Friction_Chart_Window::refresh);
      // Gone: the frame's current window next, once the frame has let it go.
      connect(window, &QObject::destroyed, this, &Friction_Chart_Window::refresh, Qt::QueuedConnection);
    }
  }
  chart_->set_operating_point(window && window->kept() ? operating_point(window->number(), *window->kept())
                                                       : std::nullopt);
}

void Friction_Chart_Window::save_as() {
  const QString proposal = QDir::current().filePath(qtext(Save_Name));
  const QString path = ask_save_path(this, qtext(Save_Caption), qtext(Save_Filters), proposal);
  if (path.isEmpty()) return;
  const QString failure = chart_->save_image(path, chart_->size());
  if (!failure.isEmpty())
    show_message_box(this, {Message_Kind::data_error, not_saved_text(path, failure).toStdString()});
}

void register_friction_chart_command(Frame_Commands& frame) {
  auto window = std::make_shared<QPointer<Friction_Chart_Window>>();
  frame.set_command(Command::friction_chart, [&frame, window] {
    QMdiArea* area = frame.mdi_area();
    if (!area) return;
    if (!*window) {
      *window = new Friction_Chart_Window(frame);
      area->addSubWindow(*window);
      (*window)->setGeometry(20, 10, 580, 380);
    }
    if ((*window)->isMinimized()) (*window)->showNormal();
    (*window)->show();
    area->setActiveSubWindow(*window);
  });
}
