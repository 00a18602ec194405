// SPDX-License-Identifier: MIT
#include "windows/total_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/output_window.h"
#include "windows/system_curve_window.h"

namespace {

using namespace Total_Controls;

// Lists the results kept by the output windows as rows with a box each, sums the ticked ones and
// passes them on as clipboard text, report or system curve. setup fills rows_ and the table in the
// same order, and item_changed relies on that order to copy the boxes back by index. Both end in
// show_total, which remembers the rows, computes total_ and writes the fields, so command finds
// rows_ and total_ in step. Total_Memory outlives the dialog and puts its last ticks on freshly
// built rows.
constexpr Control_Template Total_Controls_Table[] = {
    {table, Control_Kind::table, Total_Headings, 6, 6, 418, 110, Border | Vscroll | Tab_Stop, 0, "Wertausgaben"},
    {-1, Control_Kind::label, Total_Bar_Label, 6, 124, 120, 8},
    {bar, Control_Kind::label, "", 130, 124, 70, 8, Right_Aligned},
    {-2, Control_Kind::label, Total_Millibar_Label, 6, 135, 120, 8},
    {millibar, Control_Kind::label, "", 130, 135, 70, 8, Right_Aligned},
    {-3, Control_Kind::label, Delivery_Head_Label, 6, 146, 120, 8},
    {head, Control_Kind::label, "", 130, 146, 70, 8, Right_Aligned},
    {warnings, Control_Kind::label, "", 6, 159, 418, 18},
    {copy, Control_Kind::push_button, "&Kopieren", 6, 182, 60, 14, Tab_Stop},
    {report, Control_Kind::push_button, "&Ausgabefenster", 74, 182, 70, 14, Tab_Stop},
    // Not "&Kennlinie...": Alt+K is Kopieren's.
    {curve, Control_Kind::push_button, "Kenn&linie...", 152, 182, 60, 14, Tab_Stop},
    {Cancel_Id, Control_Kind::push_button, "&Schließen", 364, 182, 60, 14, Tab_Stop | Default_Button},
};

}  // namespace

const Dialog_Template Total_Dialog_Template{"GESAMTDRUCKVERLUST", "Gesamtdruckverlust", 10, 10, 430, 202,
                                            Total_Controls_Table};

// A window without a kept result is passed over, so the list can be empty although output windows
// are open.
std::vector<Numbered_Result> numbered_results(const Frame_Commands& frame) {
  std::vector<Numbered_Result> results;
  for (const Output_Window* window : frame.output_windows())
    if (window->kept()) results.push_back({window->number(), *window->kept()});
  return results;
}

// Leaves out the same windows as numbered_results, so the number of a row in the total is found
// here too.
std::vector<Curve_Window> curve_windows(const Frame_Commands& frame) {
  std::vector<Curve_Window> windows;
  for (const Output_Window* window : frame.output_windows())
    if (window->kept()) windows.push_back({window->number(), window->run_inputs(), window->kept()});
  return windows;
}

std::vector<Total_Row> Total_Memory::rows(const Frame_Commands& frame) const {
  std::vector<Total_Row> rows = pipe_run_rows(numbered_results(frame));
  // Not opened: as the dialog ticks them first, a branch piece's through way
  // and not its branch as well, so the sum is the dialog's and --total's.
  if (!opened_) return rows;
  // Number and way are compared together, because a branch piece can have two rows under one
  // window number. A row with no match in shown_ keeps its first tick, and a remembered row whose
  // window has closed matches nothing.
  for (Total_Row& row : rows) {
    for (const Total_Row& shown : shown_)
      if (shown.number == row.number && shown.way == row.way) row.ticked = shown.ticked;
  }
  return rows;
}

Total_Dialog::Total_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Frame_Commands& frame,
                           Total_Memory* memory)
    : Dialog_3D(parent, dialog_template), frame_(frame), memory_(memory) {}

void Total_Dialog::setup() {
  // With Large_Fonts every control takes Field_Font, as in the calculators.
  for (const Control_Template& c : dialog_template().controls) apply_field_font({control(c.id)});
  const std::vector<Numbered_Result> windows = numbered_results(frame_);
  rows_ = pipe_run_rows(windows);
  QTreeWidget* list = table(Total_Controls::table);
  // Changing an item's flags reports a change before its box is set. Without this guard
  // item_changed would read that box as unticked and write it into rows_, and the row's own tick
  // would be lost.
  filling_ = true;
  list->clear();
  for (const Total_Row& row : rows_) {
    auto* item =
        new QTreeWidgetItem(list, QStringList{QString::number(row.number), qtext(row.element), qtext(row.medium),
                                              qtext(row.volume_flow_text), qtext(row.loss_text)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.ticked ? Qt::Checked : Qt::Unchecked);
    for (int column : {3, 4}) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  for (int column = 0; column < list->columnCount(); ++column) list->resizeColumnToContents(column);
  // The element's title takes what the numbers leave.
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  filling_ = false;
  show_total();
}

// The argument does not tell which row changed, so all boxes are read again; item i belongs to
// rows_[i].
void Total_Dialog::item_changed(int) {
  if (filling_) return;
  QTreeWidget* list = table(Total_Controls::table);
  for (int i = 0; i < list->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i)
    rows_[static_cast<std::size_t>(i)].ticked = list->topLevelItem(i)->checkState(0) == Qt::Checked;
  show_total();
}

void Total_Dialog::show_total() {
  // setup comes through here too, so the memory counts as opened once the dialog has been filled,
  // even if no box is ever changed.
  if (memory_) memory_->remember(rows_);
  total_ = pipe_run_total(rows_);
  set_text(bar, total_.loss_text);
  set_text(millibar, total_.millibar_text);
  set_text(head, total_.head_text);
  // A sum that is no number: the run's message where the warnings stand.
  std::string lines(total_.problem);
  // The break goes only between lines: a problem "A" and a warning "B" give "A\rB", a warning
  // alone has none in front.
  for (std::string_view warning : total_.warnings) {
    if (!lines.empty()) lines += '\r';
    lines += warning;
  }
  set_text(warnings, lines);
}

void Total_Dialog::command(int id) {
  if (id == copy) {
    QGuiApplication::clipboard()->setText(qtext(total_table_text(rows_, total_)));
  } else if (id == report) {
    // The text is made while the dialog is still open; the output window is opened only after its
    // end.
    const std::string text = total_report(rows_, total_);
    end_dialog(report);
    if (Output_Window* window = frame_.open_output_window()) window->set_report(text);
  } else if (id == curve) {
    // A copy, since open_system_curve_window takes a span: the rows it points to are then this
    // function's own and not the dialog's.
    const std::vector<Total_Row> rows = rows_;
    end_dialog(curve);
    open_system_curve_window(frame_, rows);
  }
}

Total_Memory& register_total_command(Frame_Commands& frame) {
  Dialog_Templates::add(Total_Dialog_Template);
  // The command's lambda and the returned reference share this one object, so what the dialog
  // remembers is what the caller reads through rows().
  auto* memory = new Total_Memory(frame.owner());
  frame.set_command(Command::total, [&frame, memory] {
    run_dialog<Total_Dialog>(frame.owner(), Total_Dialog_Template, frame, memory);
  });
  // Counts all output windows, also those without a kept result, so the dialog can open with an
  // empty table.
  frame.set_enabled_test(Command::total, [&frame] { return !frame.output_windows().empty(); });
  return *memory;
}
