// SPDX-License-Identifier: MIT
// An output window: "Wertausgabe: " and its number, the report of its one
// calculation in an editable text, and that calculation's kept result.
#pragma once

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <functional>
#include <optional>
#include <string>

#include "model/kept_result.h"
#include "model/run_inputs.h"

// The report's tabs stand every 45.5 pixels. Its tab counts put every value
// of a report at the fourth stop for Title_Font's widths (any stop from 45
// to 46 does); the edit control's usual 8-character stops of the dialog font
// (56 pixels here) would split the values over two columns and push them out
// of a new window's sight.
inline constexpr qreal Report_Tab_Stop = 45.5;

// The report text. Enter inserts a line break (CR LF in report_text), Tab a
// tab character. It holds no other control character: whether typed,
// pasted, dropped or set, only the rest of the text is taken.
class Report_Edit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit Report_Edit(QWidget* parent = nullptr);

  // Shows a report whose line breaks are CR LF.
  void set_report(const std::string& report);
  // The text as UTF-8 with every line break CR LF.
  std::string report_text() const;
  // Scrolls back to the first line, the cursor unmoved.
  void scroll_to_top();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Pasting and dropping.
  void insertFromMimeData(const QMimeData* source) override;
};

class Output_Window : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit Output_Window(int number);

  int number() const { return number_; }
  Report_Edit* report_edit() const { return edit_; }
  // What its calculation left; none for a report of another kind (a pipe
  // run's total), which then counts in no total.
  const std::optional<Kept_Result>& kept() const { return kept_; }
  const Loss_Result& result() const;
  // What its run read, with every answer given, so that the system curve
  // can run it again; none for a report of another kind and for a window
  // of a case saved before windows kept them.
  const std::optional<Run_Inputs>& run_inputs() const { return inputs_; }
  void set_report(const std::string& report, const Kept_Result& kept, std::optional<Run_Inputs> inputs = std::nullopt);
  void set_report(const std::string& report);
  std::string report_text() const { return edit_->report_text(); }

  // The window's setup: Title_Font on the report.
  void set_up();
  // "Wertausgabe: " and the number in the caption; a new window has none
  // until then.
  void show_caption();
  // Called by the may-close operation, before the window goes.
  std::function<void(Output_Window&)> closing;

 signals:
  // set_report has given the window its report (and result).
  void report_written();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  int number_;
  QWidget* client_;
  Report_Edit* edit_;
  std::optional<Kept_Result> kept_;
  std::optional<Run_Inputs> inputs_;
};
