// SPDX-License-Identifier: MIT
// What an output window keeps of its one calculation: the element, the
// medium it ran with, the prompts' answers, the results and zeta values. The
// total of a pipe run reads these, never the report text a user may edit.
#pragma once

#include <string>

#include "model/calc_state.h"
#include "model/element_records.h"
#include "model/medium_data.h"

struct Session;

struct Kept_Result {
  Element_Selection selection;
  bool first_option = true;
  Medium_Data medium;
  Real branch_flow = 0;  // m^3/h; branch pieces only
  std::string branch_flow_text;
  Real pipe_roughness = 0;  // mm; turbulent straight pipes only
  std::string roughness_text;
  Loss_Result result;
  Zeta_Results zeta;  // groups 2 to 9 only
};

// The run just finished: the session's records as they belong to this run.
// The session keeps the last zeta values and prompt answers across runs, so
// what this run did not compute stays empty here.
Kept_Result keep_result(const Session& session, const Loss_Result& result);
