// SPDX-License-Identifier: MIT
// Reading the element window's fields and the plausibility checks before a
// calculation; the two message routines are shared with the medium window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "model/input_field.h"

struct Session;
struct Calc_State;
class Run_Context;

// The label cut to 35 characters without its "&n. " prefix.
std::string strip_label_prefix(std::string_view label);

// Reads the fields of the current kind and takes its choice (radio button or
// the surface question; the run is waiting when its answer is missing).
void read_element_inputs(Session& session, Run_Context& run);
void read_element_field(Session& session, Run_Context& run, int n);

// "Falsche oder keine Eingabe ..." with the bad character selected.
void report_unreadable_field(Calc_State& state, Run_Context& run, std::string_view label, Input_Field field);

// Below zero, at or above the maximum, exactly zero: each failing test shows
// its message and clears checks_ok.
void check_field_value(Calc_State& state, Run_Context& run, Real value, std::string_view label, Input_Field field,
                       std::optional<Real> maximum);

// Every plausibility rule of the current selection, in order.
void check_element_inputs(Session& session, Run_Context& run);
