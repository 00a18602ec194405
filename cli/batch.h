// SPDX-License-Identifier: MIT
// zavrolin-calc --batch FILE: one calculation per row of a CSV file as
// German spreadsheets write it (semicolons, decimal commas, UTF-8), each row
// run exactly as the single command line runs those options, the results
// written row by row in the same dialect while the file is read. Rows are
// computed in chunks on several threads and written in input order, so the
// output is the same for any number of threads.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/numbers.h"

// The input's columns, named in its header row in any order; a column left
// out or a cell left empty keeps the option's default.
// field1 to field4: one for each of an element's fields at most.
inline constexpr std::array<std::string_view, 13> Batch_Input_Columns = {"element",   "field1",    "field2",
                                                                         "field3",    "field4",    "choice",
                                                                         "medium",    "flow",      "density",
                                                                         "viscosity", "roughness", "branch_flow",
                                                                         "friction"};

// The output's columns: the report's texts, the run's messages, the losses
// in bar at full precision. A last row "Summe" totals loss_1_bar.
inline constexpr std::array<std::string_view, 13> Batch_Output_Columns = {"row",         "element", "velocity_1",
                                                                          "reynolds_1",  "lambda",  "zeta",
                                                                          "zeta_branch", "loss_1",  "loss_2",
                                                                          "unit",        "message", "loss_1_bar",
                                                                          "loss_2_bar"};

// FILE "-" is standard input. Exit status 0 when every row gave a result,
// 1 when some did not, 2 when the file cannot be read or its header row is
// missing, malformed or names an unknown column (then nothing is written).
// jobs: the threads that compute rows (at least 1).
int run_batch(const std::string& file, std::ostream& out, std::ostream& err, int jobs = 1);
int run_batch(std::istream& in, std::ostream& out, std::ostream& err, int jobs = 1);

// The machine's hardware threads, at least 1: --jobs when not given.
int default_batch_jobs();

// The shortest text that reads back as the same double, in fixed notation
// with a decimal comma ("0,0001577", "-12,5", "0").
std::string full_precision_text(Real value);
