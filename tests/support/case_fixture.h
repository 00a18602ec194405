// SPDX-License-Identifier: MIT
// Cases as calculations leave them, for the tests of the case file and of
// zavrolin-calc --case.
#pragma once

#include <map>
#include <string>

#include "model/run_inputs.h"
#include "run/case_file.h"

// A window as a calculation of s leaves it, with the element texts typed
// and the volume flow; prompts take their starting texts, a branch flow 4.
Case_Window calculated_window(int number, Element_Selection s, std::map<int, std::string> fields = {},
                              std::string flow = "10");

// Five windows: 1 a pipe, 2 a dividing branch piece, 3 a height difference
// downwards, 5 a bend whose report the user typed into, 7 the total of the
// four; the element window on 5.5 at 90 Grad.
Calculation_Case five_window_case();

// The windows' texts on a fresh selection of s, with the element texts and
// the volume flow typed.
Run_Inputs typed_inputs(Element_Selection s, std::map<int, std::string> fields = {}, std::string flow = "10");

// A window as the screen leaves it after the run of inputs: its report, its
// kept result and the inputs with every answer given (Ja to the surface
// question, the roughness prompt's starting text, the branch flow given).
Case_Window run_window(int number, Run_Inputs inputs, std::string branch_flow = "4");

// A pipe run of five kinds, each window with its inputs, all at 10 m^3/h:
// 1 a pipe DN 100 of 50 m, 2 a dividing branch piece (4 m^3/h branching
// off), 3 a height difference of 5 m upwards, 4 a bend, 6 a valve.
Calculation_Case five_kinds_case();
