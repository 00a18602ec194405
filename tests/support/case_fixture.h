// SPDX-License-Identifier: MIT
// Cases as calculations leave them, for the tests of the case file and of
// zavrolin-calc --case.
#pragma once

#include <map>
#include <string>

#include "run/case_file.h"

// A window as a calculation of s leaves it, with the element texts typed
// and the volume flow; prompts take their starting texts, a branch flow 4.
Case_Window calculated_window(int number, Element_Selection s, std::map<int, std::string> fields = {},
                              std::string flow = "10");

// Five windows: 1 a pipe, 2 a dividing branch piece, 3 a height difference
// downwards, 5 a bend whose report the user typed into, 7 the total of the
// four; the element window on 5.5 at 90 Grad.
Calculation_Case five_window_case();
