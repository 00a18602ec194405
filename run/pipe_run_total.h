// SPDX-License-Identifier: MIT
// The total pressure loss of a pipe run: the kept results of the output
// windows as rows, the sum of the ticked rows in bar and millibar, the
// delivery head a pump must supply for it, and the texts of the dialog, the
// clipboard and the report. Plain records in, so a saved case can be summed
// as well as the open windows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/kept_result.h"

// One output window: its number and what it keeps.
struct Numbered_Result {
  int number = 0;
  Kept_Result kept;
};

// A branch piece passes its flow on one way only; it gives a row for each.
enum class Branch_Way { none, through, branch };

struct Total_Row {
  int number = 0;  // of the output window
  Branch_Way way = Branch_Way::none;
  bool ticked = true;            // counted in the sum; the branch row starts unticked
  std::string element;           // the kind's title, for a branch piece with its way
  std::string medium;            // the medium's name
  bool carries_flow = true;      // a height difference has no flow of its own
  Real volume_flow = 0;          // m^3/h; the branch flow on the branch row
  std::string volume_flow_text;  // as typed; empty without a flow
  Real density = 0;              // kg/m^3
  Real viscosity = 0;            // 10^-6 kg/(m s)
  Real loss = 0;                 // bar, with its sign
  std::string loss_text;
};

// The table's column headings, left to right, tab-separated.
inline constexpr std::string_view Total_Headings = "Nr.\tElement\tMedium\tV in m^3/h\tDruckverlust in bar";
inline constexpr std::string_view Through_Text = "Durchgang";
inline constexpr std::string_view Branch_Text = "Abzweig";
inline constexpr std::string_view Total_Bar_Label = "Gesamtdruckverlust in bar:";
inline constexpr std::string_view Total_Millibar_Label = "Gesamtdruckverlust in Millibar:";
inline constexpr std::string_view Delivery_Head_Label = "Förderhöhe in Meter:";
inline constexpr std::string_view Mixed_Flows_Text =
    "Achtung: Die gewählten Elemente haben unterschiedliche Volumenströme.";
inline constexpr std::string_view Mixed_Media_Text =
    "Achtung: Die gewählten Elemente haben unterschiedliche Fördermedien.";

// A row's loss in bar with six decimals: the resolution of a report in millibar.
inline constexpr int Row_Loss_Decimals = 6;
// The delivery head in metres with two decimals.
inline constexpr int Delivery_Head_Decimals = 2;

// The element's title as a row names it: the kind's title; the height
// difference, which has no kind name, its group's.
std::string element_text(Element_Selection s);

// The rows of the windows in the order given (the caller gives number order):
// one per window, two for a branch piece (its through row ticked, its branch
// row not).
std::vector<Total_Row> pipe_run_rows(std::span<const Numbered_Result> windows);

struct Pipe_Run_Total {
  int ticked_rows = 0;
  Real loss = 0;  // bar: the ticked rows' losses summed without drift (Compensated_Sum)
  // Σ Δp / ρ / 9.81 · 100000 over the ticked rows, each with its own
  // density; none when a ticked row has no usable density.
  std::optional<Real> delivery_head;
  std::string loss_text;      // bar
  std::string millibar_text;  // the same in millibar
  std::string head_text;      // empty without a delivery head
  // Not_Computable_Text when the sum is not a finite number: the three
  // texts are then empty and no delivery head is given.
  std::string_view problem;
  // Mixed_Flows_Text and Mixed_Media_Text, when the ticked rows differ.
  std::vector<std::string_view> warnings;
};

// The sum of the ticked rows; nothing ticked gives 0.
Pipe_Run_Total pipe_run_total(std::span<const Total_Row> rows);

// The ticked rows under the column headings, then the sums (or the problem)
// and the warnings:
// tab-separated lines ending in '\n', as a spreadsheet pastes them into columns.
std::string total_table_text(std::span<const Total_Row> rows, const Pipe_Run_Total& total);

// The same as a report for an output window: CR LF line ends, a block per
// ticked row, the sums (or the problem), the warnings.
std::string total_report(std::span<const Total_Row> rows, const Pipe_Run_Total& total);
