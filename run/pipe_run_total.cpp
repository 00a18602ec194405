// SPDX-License-Identifier: MIT
#include "run/pipe_run_total.h"

#include <cmath>
#include <initializer_list>

#include "core/compensated_sum.h"
#include "core/numbers.h"
#include "core/text.h"
#include "element/catalogue.h"
#include "run/calculation.h"

namespace {

constexpr int Row_Loss_Capacity = 14;
constexpr int Head_Capacity = 14;

// Builds one row from a kept result; way decides which of the result's two losses and which flow
// it shows. The branch row starts unticked, so a branch piece enters the sum once unless the user
// ticks both.
Total_Row make_row(const Numbered_Result& window, Branch_Way way) {
  const Kept_Result& k = window.kept;
  Total_Row row;
  row.number = window.number;
  row.way = way;
  row.ticked = way != Branch_Way::branch;
  row.element = element_text(k.selection);
  if (way == Branch_Way::through) row.element += ", " + std::string(Through_Text);
  if (way == Branch_Way::branch) row.element += ", " + std::string(Branch_Text);
  row.medium = k.medium.medium_name;
  // For a height difference the flow stays 0 and its text empty; readers must test carries_flow
  // before they use either.
  row.carries_flow = k.selection.group != Height_Group;
  if (row.carries_flow) {
    row.volume_flow = way == Branch_Way::branch ? k.branch_flow : k.medium.volume_flow;
    row.volume_flow_text = way == Branch_Way::branch ? k.branch_flow_text : k.medium.volume_flow_text;
  }
  row.density = k.medium.density;
  row.viscosity = k.medium.viscosity;
  // loss_1 serves both the through row and an element without ways; loss_2 is read only for the
  // branch row.
  row.loss = loss_in_bar(k.result, way == Branch_Way::branch ? k.result.loss_2 : k.result.loss_1);
  // A loss that is not finite loses its text but stays in row.loss, so a ticked row still carries
  // it into the sum.
  row.loss_text = std::isfinite(row.loss) ? display_text(row.loss, Row_Loss_Decimals, Row_Loss_Capacity) : "";
  return row;
}

}  // namespace

std::string element_text(Element_Selection s) {
  if (kind_name(s.group, s.kind).empty()) return std::string(group_name(s.group));
  return element_title(s.group, s.kind);
}

std::vector<Total_Row> pipe_run_rows(std::span<const Numbered_Result> windows) {
  std::vector<Total_Row> rows;
  // Room for two branch pieces beyond one row a window; with more of them the vector simply grows.
  rows.reserve(windows.size() + 2);
  for (const Numbered_Result& window : windows) {
    if (is_branch_piece(window.kept.selection)) {
      rows.push_back(make_row(window, Branch_Way::through));
      rows.push_back(make_row(window, Branch_Way::branch));
    } else {
      rows.push_back(make_row(window, Branch_Way::none));
    }
  }
  return rows;
}

Pipe_Run_Total pipe_run_total(std::span<const Total_Row> rows) {
  Pipe_Run_Total total;
  Compensated_Sum loss, head;
  bool head_usable = true;
  const Total_Row* first = nullptr;
  const Total_Row* first_flow = nullptr;
  bool mixed_flows = false, mixed_media = false;
  for (const Total_Row& row : rows) {
    if (!row.ticked) continue;
    ++total.ticked_rows;
    loss.add(row.loss);
    // Each row is converted with its own density, as one head cannot be had from the summed loss
    // when media differ: 0.981 bar at 1000 kg/m^3 adds 10 m. The test also turns away NaN, and one
    // refused row drops the whole head, since a partial sum would be too small.
    if (row.density > 0 && std::isfinite(row.density)) head.add(delivery_head_metres(row.loss, row.density));
    else head_usable = false;
    if (!first) first = &row;
    // Comparing with the first ticked row is enough: if any two rows differ, at least one of them
    // differs from the first.
    if (row.medium != first->medium || row.density != first->density || row.viscosity != first->viscosity)
      mixed_media = true;
    // Comes after the medium check, so a height difference can raise the medium warning but never
    // the flow warning.
    if (!row.carries_flow) continue;
    if (!first_flow) first_flow = &row;
    if (row.volume_flow != first_flow->volume_flow) mixed_flows = true;
  }
  total.loss = loss.value();
  // In millibar too, so that neither text can overflow.
  if (std::isfinite(total.loss * 1000)) {
    total.loss_text = display_text(total.loss, 3, Loss_Text_Capacity);
    total.millibar_text = display_text(total.loss * 1000, 3, Loss_Text_Capacity);
  } else {
    total.problem = Not_Computable_Text;
  }
  // The head can be missing while the loss is still shown; then head_text stays empty and no
  // problem is set.
  if (total.problem.empty() && head_usable && std::isfinite(head.value())) {
    total.delivery_head = head.value();
    total.head_text = display_text(*total.delivery_head, Delivery_Head_Decimals, Head_Capacity);
  }
  if (mixed_flows) total.warnings.push_back(Mixed_Flows_Text);
  if (mixed_media) total.warnings.push_back(Mixed_Media_Text);
  return total;
}

// The total must be the one made from these same rows with the same ticks; nothing here checks
// that.
std::string total_table_text(std::span<const Total_Row> rows, const Pipe_Run_Total& total) {
  std::string text(Total_Headings);
  text += '\n';
  // A medium typed with quotes is quoted, so a spreadsheet keeps its columns.
  auto cells = [&text](std::initializer_list<std::string_view> values) {
    bool first = true;
    for (std::string_view value : values) {
      if (!first) text += '\t';
      append_table_cell(text, value, '\t');
      first = false;
    }
    text += '\n';
  };
  for (const Total_Row& row : rows) {
    if (!row.ticked) continue;
    // A height difference passes an empty flow text, which still takes its cell, so the loss stays
    // in the fifth column.
    cells({std::to_string(row.number), row.element, row.medium, row.volume_flow_text, row.loss_text});
  }
  text += '\n';
  if (!total.problem.empty()) {
    text += replace_char(total.problem, '\r', '\n') + '\n';
  } else {
    text += std::string(Total_Bar_Label) + '\t' + total.loss_text + '\n';
    text += std::string(Total_Millibar_Label) + '\t' + total.millibar_text + '\n';
    text += std::string(Delivery_Head_Label) + '\t' + total.head_text + '\n';
  }
  for (std::string_view warning : total.warnings) text += std::string(warning) + '\n';
  return text;
}

std::string total_report(std::span<const Total_Row> rows, const Pipe_Run_Total& total) {
  std::string text;
  // Label, tabs, value: the labels and tab counts of the element report
  // where they are the same, so the values stand in its column.
  auto line = [&](std::string_view label, int tabs, std::string_view value) {
    text += label;
    text.append(static_cast<std::size_t>(tabs), '\t');
    text += value;
    text += "\r\n";
  };
  text += "G E S A M T D R U C K V E R L U S T\r\n\r\n";
  for (const Total_Row& row : rows) {
    if (!row.ticked) continue;
    line("Nr. " + std::to_string(row.number) + ":", 4, row.element);
    line("Fördermedium:  ", 3, row.medium);
    // Here the line is left out for a height difference, where the table keeps an empty cell.
    if (row.carries_flow) line("Volumenstrom in m^3/h:  ", 2, row.volume_flow_text);
    line("Druckverlust in bar:", 3, row.loss_text);
    text += "\r\n";
  }
  if (!total.problem.empty()) {
    // Splits the problem text at each CR and ends every part with CR LF: "a\rb" becomes
    // "a\r\nb\r\n". After the last part end is npos, which stops the loop before the wrapped start
    // is used.
    for (std::size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
      end = total.problem.find('\r', start);
      text += total.problem.substr(start, end - start);
      text += "\r\n";
    }
  } else {
    line(Total_Bar_Label, 2, total.loss_text);
    // Two blanks carry the label past the third stop on paper too, as on the
    // screen, so its one tab reaches the column there as well.
    line(std::string(Total_Millibar_Label) + "  ", 1, total.millibar_text);
    line(std::string(Delivery_Head_Label) + "  ", 2, total.head_text);
  }
  // The line break goes before the warning. As the text above already ends in CR LF, the first
  // warning is set off by an empty line and a second follows directly below it.
  for (std::string_view warning : total.warnings) {
    text += "\r\n";
    text += warning;
  }
  return text;
}
