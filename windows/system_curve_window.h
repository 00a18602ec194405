// SPDX-License-Identifier: MIT
// "Anlagenkennlinie": the system curve of the rows ticked in the total, the
// range it is drawn over, the pump's points and curve, and the operating
// points; copied as a table or saved as an image. The range and the pump's
// points are kept in the case.
#pragma once

#include <QMdiSubWindow>
#include <QMetaObject>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "run/pipe_run_total.h"
#include "run/system_curve.h"
#include "windows/curve_entries.h"

class Frame_Commands;
class QLabel;
class QLineEdit;
class QPushButton;
class System_Curve_Chart;

// The help page of the window.
inline constexpr std::string_view Curve_Help_Page = "kennlinie.html";

class System_Curve_Window : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit System_Curve_Window(Frame_Commands& frame);

  // The rows to draw and the settings to start from; draws at once.
  void set_plan(Curve_Plan plan, const Curve_Settings& settings);
  const Curve_Plan& plan() const { return plan_; }
  // What was drawn last.
  const System_Curve& curve() const { return curve_; }
  const std::optional<Pump_Fit>& pump() const { return pump_; }
  const std::vector<Operating_Point>& operating() const { return operating_; }
  const Curve_Settings& settings() const { return settings_; }

  // Told the settings each time the user draws (the case keeps them).
  void set_settings_keeper(std::function<void(const Curve_Settings&)> keeper) { keeper_ = std::move(keeper); }

  System_Curve_Chart* chart() const { return chart_; }
  QLineEdit* field(Curve_Field field) const;
  // The line under the chart naming each break, the rows left out, the
  // fit's deviation and the operating points.
  QLabel* breaks_line() const { return breaks_; }
  QLabel* unusable_line() const { return unusable_; }
  QLabel* pump_line() const { return pump_line_; }
  QLabel* operating_line() const { return operating_line_; }

  // "&Zeichnen" (and Enter in a field): the fields read and checked, the
  // first faulty one refused with its message; else the curves computed
  // and drawn. False when refused.
  bool draw();
  // "&Kopieren": the table of the curve and the operating points.
  void copy() const;
  // "Als Bild spe&ichern...": the program's save dialog, then the image at
  // the chart's size; a failure gives its message.
  void save_as();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Closes when an output window of its rows goes: the curve would no
  // longer be that of the windows on the screen (another case opened).
  void follow_windows();
  // The fields read, checked and drawn; false when refused.
  bool read_and_draw();
  void show_curves();
  void refuse(const Curve_Refusal& refusal);

  Frame_Commands& frame_;
  Curve_Plan plan_;
  Curve_Settings settings_;
  System_Curve curve_;
  std::optional<Pump_Fit> pump_;
  std::vector<Operating_Point> operating_;
  std::function<void(const Curve_Settings&)> keeper_;
  std::vector<QMetaObject::Connection> followed_;

  System_Curve_Chart* chart_;
  QLabel* breaks_;
  QLabel* unusable_;
  QLineEdit* q_max_;
  QLineEdit* points_;
  std::array<QLineEdit*, Max_Pump_Points> pump_flow_{};
  std::array<QLineEdit*, Max_Pump_Points> pump_head_{};
  QLabel* pump_line_;
  QLabel* operating_line_;
};

// Opens the window for the ticked rows of a total (or gives the open one
// those rows), with the case's settings, and brings it forward.
System_Curve_Window* open_system_curve_window(Frame_Commands& frame, std::span<const Total_Row> rows);
