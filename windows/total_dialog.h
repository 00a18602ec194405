// SPDX-License-Identifier: MIT
// "Gesamtdruckverlust" (command 407): the open output windows as rows with a
// box each, the sum of the ticked rows in bar and millibar and the delivery
// head for it; copied as columns or written into a new output window.
#pragma once

#include <vector>

#include "run/pipe_run_total.h"
#include "run/system_curve.h"
#include "widgets/dialog_3d.h"

class Frame_Commands;

extern const Dialog_Template Total_Dialog_Template;

// Control numbers of the dialog.
namespace Total_Controls {
inline constexpr int table = 101;
inline constexpr int bar = 102;
inline constexpr int millibar = 103;
inline constexpr int head = 104;
inline constexpr int warnings = 105;
inline constexpr int copy = 110;
inline constexpr int report = 111;
inline constexpr int curve = 112;
}  // namespace Total_Controls

// The rows as the dialog last showed them, for as long as the frame lives
// (a child of its window).
class Total_Memory : public QObject {
 public:
  explicit Total_Memory(QObject* parent) : QObject(parent) {}
  void remember(const std::vector<Total_Row>& rows) {
    shown_ = rows;
    opened_ = true;
  }
  // Another case: its rows were never shown.
  void forget() {
    shown_.clear();
    opened_ = false;
  }
  // The rows of the windows open now, ticked as the dialog last showed them;
  // a row it did not show, and every row when it has not been opened, is
  // ticked as the dialog would tick it.
  std::vector<Total_Row> rows(const Frame_Commands& frame) const;

 private:
  std::vector<Total_Row> shown_;
  bool opened_ = false;
};

class Total_Dialog : public Dialog_3D {
  Q_OBJECT

 public:
  // With memory, what the dialog shows last is remembered there.
  Total_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Frame_Commands& frame,
               Total_Memory* memory = nullptr);

  const std::vector<Total_Row>& rows() const { return rows_; }
  const Pipe_Run_Total& total() const { return total_; }

  // Public so that the dialog can be driven without running it modally.
  void setup() override;
  void command(int id) override;

 protected:
  void item_changed(int id) override;

 private:
  void show_total();

  Frame_Commands& frame_;
  Total_Memory* memory_;
  std::vector<Total_Row> rows_;
  Pipe_Run_Total total_;
  bool filling_ = false;
};

// The kept results of the frame's open output windows, in number order.
std::vector<Numbered_Result> numbered_results(const Frame_Commands& frame);
// The same windows as the system curve takes them, with their run's inputs.
std::vector<Curve_Window> curve_windows(const Frame_Commands& frame);

// Binds command 407, enabled while an output window is open; the memory of
// its last rows.
Total_Memory& register_total_command(Frame_Commands& frame);
