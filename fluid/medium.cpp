// SPDX-License-Identifier: MIT
#include "fluid/medium.h"

#include <optional>
#include <utility>

#include "core/text.h"
#include "element/input_checks.h"
#include "model/calc_state.h"
#include "model/run_context.h"
#include "model/session.h"
#include "prompts/prompt_rules.h"

namespace {

// Fills the session's medium record from the run and judges the numbers in it. A flow or branch
// flow given as a number in the run's inputs takes the place of its field or prompt, and its text
// is then made from the number. read_medium goes on to the branch flow only for a branch piece
// with usable values. check_medium looks at the stored numbers, so it has to run after
// read_medium. Failures travel as flags in session.state, not as return values.
constexpr int Given_Flow_Capacity = 16;

// One numeric field: its text cut to what the field holds, its value, and the
// unreadable-field message unless the read is quiet.
Real read_numeric_field(Session& session, Run_Context& run, Medium_Field field, std::string& text) {
  const Medium_Field_Definition& definition = medium_field(field);
  // The cut text goes back to the caller and is also what gets parsed, so text and number agree: a
  // volume flow typed as 123,456 is kept and read as 123,4.
  text = text_left(run.medium_text(field), static_cast<std::size_t>(definition.capacity));
  const Real value = parse_real(text, session.state);
  if (!session.state.parse_ok && !session.state.quiet_read)
    report_unreadable_field(session.state, run, definition.label, field);
  return value;
}

// A flow given as a number, for the report: three decimals, as a loss.
std::string given_flow_text(Real flow) { return display_text(flow, 3, Given_Flow_Capacity); }

}  // namespace

void read_medium(Session& session, Run_Context& run) {
  Medium_Data& medium = session.medium;
  medium.medium_name = text_left(run.medium_text(Medium_Field::name),
                                 static_cast<std::size_t>(medium_field(Medium_Field::name).capacity));
  // A given number bypasses the field's five-character limit and the parser. The value stays
  // exact, only its text is held to three decimals.
  if (const std::optional<Real>& flow = run.inputs().volume_flow_value) {
    medium.volume_flow = *flow;
    medium.volume_flow_text = given_flow_text(*flow);
  } else {
    medium.volume_flow = read_numeric_field(session, run, Medium_Field::volume_flow, medium.volume_flow_text);
  }
  medium.density = read_numeric_field(session, run, Medium_Field::density, medium.density_text);
  medium.viscosity = read_numeric_field(session, run, Medium_Field::viscosity, medium.viscosity_text);

  const Calc_State& state = session.state;
  // The element's first field counts too, so session.inputs must be filled before this. Unusable
  // values end the function without aborting the run or touching the stored branch flow.
  const bool usable = state.inputs_ok && session.inputs.field(1).value > 0 && state.parse_ok &&
                      medium.volume_flow > 0 && medium.density > 0 && medium.viscosity > 0;
  if (!usable || !is_branch_piece(session.selection)) return;

  if (const std::optional<Real>& branch = run.inputs().branch_flow_value) {
    const Entry_Verdict verdict = judge_branch_flow_value(*branch, medium.volume_flow);
    if (!verdict.accepted) {
      // The verdict may carry no message; the run is aborted either way, and the session keeps its
      // former branch flow.
      if (verdict.objection) run.show(*verdict.objection);
      session.state.run_aborted = true;
      return;
    }
    session.branch_flow = *branch;
    session.branch_flow_text = given_flow_text(*branch);
    return;
  }
  const std::optional<std::string> answer = ask_branch_flow(run, medium.volume_flow);
  if (!answer) {
    // No answer has two meanings: a waiting run may still get one and must not be marked as
    // aborted, a cancelled prompt ends the run.
    if (!run.waiting()) session.state.run_aborted = true;
    return;
  }
  session.branch_flow_text = text_left(*answer, Branch_Flow_Text_Capacity);
  // This overload takes no state, so the prompt's text cannot change parse_ok or the stored error
  // position.
  session.branch_flow = parse_real(session.branch_flow_text).value;
}

void check_medium(Session& session, Run_Context& run) {
  // All three are tested, also after a failure.
  const Medium_Data& medium = session.medium;
  for (const auto& [field, value] :
       {std::pair{Medium_Field::volume_flow, medium.volume_flow}, std::pair{Medium_Field::density, medium.density},
        std::pair{Medium_Field::viscosity, medium.viscosity}})
    check_field_value(session.state, run, value, medium_field(field).label, field, std::nullopt);
}
