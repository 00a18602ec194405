// SPDX-License-Identifier: MIT
// The calculate command and the calculation of one element.
#pragma once

#include "model/calc_state.h"

struct Session;
class Run_Host;

// Reads, checks, opens an output window, calculates and writes the report.
void run_calculation(Session& session, Run_Host& host);

// Groups 1 to 9: velocities, regime, friction factor or zeta, loss. May set
// run_aborted (laminar where only turbulent flow is computed, a cancelled prompt).
Loss_Result calculate_loss(Session& session, Run_Host& host);

// Group 10: the static pressure difference ρ · g · H.
Loss_Result calculate_height_loss(const Session& session);
