// SPDX-License-Identifier: MIT
// A calculation case: the piece of work the screen holds (the current
// element with its field texts, the medium window's texts, every output
// window with its report as it stands and its kept result), and its file.
// The file is JSON in UTF-8 with "format": "zavrolin-case" and "version": 1;
// numbers are JSON numbers at full precision, texts as the program holds
// them (CR LF and tabs kept). Writing what was read gives the same bytes.
// A result's numbers are its truth: each of its display texts must be the
// text the run makes of its number (run/result_schema), or the file is
// damaged. The report, which the user may edit, is not checked.
// "friction_law": "colebrook_white" stands only in a case that chose it, so
// a case with the program's own law is what files before it were.
// Version 2 adds to a window with a calculation its "inputs" (the element,
// field and medium texts, the friction law and the answers its run was
// given, each of which must agree with the calculation) and to the case its
// "curve" (the system curve's range and pump points). A case without either
// is written as version 1; a file of version 1 reads as windows without
// inputs.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/friction.h"
#include "model/input_field.h"
#include "model/kept_result.h"
#include "model/message.h"
#include "model/run_inputs.h"
#include "run/curve_settings.h"

inline constexpr std::string_view Case_Format = "zavrolin-case";
inline constexpr int Case_Version = 2;
inline constexpr std::string_view Case_Suffix = ".zavrolin";

// Output window numbers of a case lie from 1 to this: far beyond any day's
// work, and far enough from the end of int for numbering to go on.
inline constexpr int Max_Case_Window_Number = 1'000'000;
// A larger file is no case; it is refused before it is read.
inline constexpr std::size_t Max_Case_File_Size = 64u << 20;

struct Case_Window {
  int number = 0;
  std::string report;  // as the window shows it, the user's edits kept
  // What its calculation left; none for a report of another kind (a pipe
  // run's total).
  std::optional<Kept_Result> kept;
  // What its run read, with every answer it was given, so that it can be
  // run again; none in a file of version 1 and for a report of another kind.
  std::optional<Run_Inputs> inputs;
};

struct Calculation_Case {
  Element_Selection selection;
  // The radio choice of the element window; true for a kind without one.
  bool first_option = true;
  // One text per field of the kind.
  std::vector<std::string> field_texts;
  // By Medium_Field.
  std::array<std::string, Medium_Field_Count> medium_texts;
  // Ascending numbers.
  std::vector<Case_Window> windows;
  // The law the screen's next runs take for turbulent straight pipes.
  Friction_Law friction = Friction_Law::program;
  // The system curve's range and pump points, once the case has a curve.
  std::optional<Curve_Settings> curve;
};

// The file's text. Total for every case the screen can hold.
std::string case_text(const Calculation_Case& c);

// A case read and checked whole, or what is wrong with it: one German
// sentence or two, without the file's name.
struct Case_Reading {
  std::optional<Calculation_Case> value;
  std::string problem;
};

Case_Reading read_case_text(std::string_view text);
// Reads at most Max_Case_File_Size bytes from the file at path (in the
// file system's own encoding).
Case_Reading read_case_file(const std::string& path);

// The message for a case that cannot be opened, naming the file as shown_name.
Message case_problem_message(std::string_view shown_name, std::string_view problem);
