// SPDX-License-Identifier: MIT
// "Rohrreibungsdiagramm" (command 408): the friction factor λ over the
// Reynolds number on log-log axes, drawn by the law ticked in the menu (the
// program's own friction_factor, or Colebrook-White, named in the legend
// and the caption), with the operating point of the output window it follows.
// Drawn by the chart painter, for the screen, PNG and SVG alike.
#pragma once

#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "core/friction.h"
#include "core/numbers.h"
#include "model/kept_result.h"
#include "widgets/chart_painter.h"

class Frame_Commands;
class Output_Window;
class QPainter;

// A straight pipe's Re and λ, with the report's texts for them.
struct Friction_Point {
  int window = 0;  // the output window's number
  Real reynolds = 0;
  Real lambda = 0;
  std::string reynolds_text;
  std::string lambda_text;
  std::string roughness_text;  // mm; empty for laminar flow
};

// The point of a kept result; only a straight pipe has one.
std::optional<Friction_Point> operating_point(int window, const Kept_Result& kept);

class Friction_Chart : public QWidget {
  Q_OBJECT

 public:
  explicit Friction_Chart(QWidget* parent = nullptr);

  // Draws the curves of that law from now on.
  void set_law(Friction_Law law);
  Friction_Law law() const { return law_; }

  void set_operating_point(std::optional<Friction_Point> point);
  const std::optional<Friction_Point>& point() const { return point_; }

  // Draws the whole chart into area.
  void render(QPainter& painter, const QRectF& area) const;
  // The plot's rectangle within area, and where (Re, λ) lies in a plot.
  QRectF plot_rect(const QRectF& area) const;
  static QPointF position(Real reynolds, Real lambda, const QRectF& plot);

  // Writes the chart at size as PNG, or as SVG when the name ends in .svg;
  // the old file stays when writing fails. Empty when saved, else why not.
  QString save_image(const QString& path, QSize size) const;

  // Colours the tests look for.
  static QColor curve_colour();
  static QColor point_colour();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Friction_Law law_ = Friction_Law::program;
  Chart chart_;  // with the operating point as its mark
  std::optional<Friction_Point> point_;
};

class Friction_Chart_Window : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit Friction_Chart_Window(Frame_Commands& frame);

  Friction_Chart* chart() const { return chart_; }
  // The output window whose point is shown: the one last activated, else
  // the frame's current one.
  Output_Window* shown_window() const;
  // Follows an output window from now on.
  void follow(Output_Window* window);
  // "Als Bild &speichern...": the program's save dialog, then save_image at
  // the chart's size; a failure gives its message.
  void save_as();
  // The point of the shown window, and the curves of the session's law.
  void refresh();

 private:
  Frame_Commands& frame_;
  Friction_Chart* chart_;
  QPointer<Output_Window> followed_;
  QPointer<Output_Window> connected_;
  QMetaObject::Connection report_connection_;
};

// Binds command 408: opens the chart window, or brings it forward.
void register_friction_chart_command(Frame_Commands& frame);
