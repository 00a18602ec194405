// SPDX-License-Identifier: MIT
#include "model/kept_result.h"

#include "model/session.h"

// Copies one finished run out of the shared session, taking prompt answers and zeta values only
// where the element uses them. Call it before another run changes the session.
Kept_Result keep_result(const Session& session, const Loss_Result& result) {
  const Element_Selection s = session.selection;
  Kept_Result kept;
  kept.selection = s;
  kept.first_option = session.inputs.choice.first_option;
  kept.medium = session.medium;
  kept.result = result;
  if (is_branch_piece(s)) {
    kept.branch_flow = session.branch_flow;
    kept.branch_flow_text = session.branch_flow_text;
  }
  // After a laminar run the roughness stays 0 with an empty text, even if the session still holds
  // one from an earlier pipe.
  if (s.group == 1 && !result.laminar) {
    kept.pipe_roughness = session.pipe_roughness;
    kept.roughness_text = session.roughness_text;
  }
  if (s.group >= 2 && s.group < Height_Group) {
    kept.zeta.zeta = session.zeta.zeta;
    kept.zeta.zeta_text = session.zeta.zeta_text;
    if (is_branch_piece(s)) {
      kept.zeta.zeta_branch = session.zeta.zeta_branch;
      kept.zeta.zeta_branch_text = session.zeta.zeta_branch_text;
    }
  }
  return kept;
}
