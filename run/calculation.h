// SPDX-License-Identifier: MIT
// The calculate command as a function of its inputs, and the calculation of
// one element.
#pragma once

#include <string_view>

#include "core/element_selection.h"
#include "model/calc_state.h"
#include "model/run_events.h"
#include "model/run_inputs.h"

// Shown instead of a result that would not be a number (overflow of extreme
// inputs) or that no table covers, and instead of a total that would not be
// one: no report or total shows nan or inf.
inline constexpr std::string_view Not_Computable_Text =
    "Mit den angegebenen Daten kann keine Berechnung durchgeführt werden!\rBitte überprüfen Sie "
    "die Eingabewerte!";

struct Session;
class Run_Context;

// Reads and checks the inputs, opens an output window, calculates: the
// run's events in order and how it ended. Keeps nothing between runs.
Run_Events run_calculation(const Run_Inputs& inputs);

// The windows' texts as they stand on a fresh selection: the kind's default
// texts, the first option, the medium window's starting texts; no answers.
Run_Inputs default_run_inputs(Element_Selection selection);

// The records a run starts from: the selection's labels and defaults.
void start_records(Session& records, const Run_Inputs& inputs);

// Groups 1 to 9: velocities, regime, friction factor or zeta, loss. May set
// run_aborted (laminar where only turbulent flow is computed, a cancelled
// prompt) or leave the run waiting for the roughness.
Loss_Result calculate_loss(Session& session, Run_Context& run);

// Group 10: the static pressure difference ρ · g · H.
Loss_Result calculate_height_loss(const Session& session);
