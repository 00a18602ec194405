// SPDX-License-Identifier: MIT
#include "run/calculation.h"

#include <cmath>
#include <optional>

#include "core/friction.h"
#include "core/text.h"
#include "core/zeta.h"
#include "element/catalogue.h"
#include "element/input_checks.h"
#include "fluid/medium.h"
#include "model/run_context.h"
#include "model/session.h"
#include "prompts/prompt_rules.h"

namespace {

constexpr std::string_view Laminar_Text =
    "Mit den angegebenen Daten ergibt sich eine laminare Strömungsform. Eine Berechnung ist bei "
    "diesem Element nur für den turbulenten Bereich möglich!\rBitte vergrößern Sie den "
    "Volumenstrom oder verkleinern Sie den Rohrdurchmesser!";

// 36 · π, the divisor for the ring-shaped section in cross_sections.
constexpr Real Thirty_Six_Pi = 113.09733553;

// V / 3600 through a circle of diameter d in mm, in m/s.
Real circular_velocity(Real volume_flow, Real diameter) {
  // The 10^6 from mm^2 to m^2 over the 3600 s of an hour shortens to 10000 / 36. Example: 36 m^3/h
  // through 100 mm gives 4 / π, about 1.27 m/s.
  return volume_flow * 4 * 10000 / (Pi * diameter * diameter * 36);
}

// V / 3600 through a B × H rectangle in mm, in m/s.
Real rectangular_velocity(Real volume_flow, Real width, Real height) {
  // The same shortening: 36 m^3/h through 100 × 100 mm gives 1 m/s.
  return volume_flow * 10000 / (36 * width * height);
}

// Four times the area over the perimeter, with the factor 2 cancelled: 100 × 300 mm gives 60000 /
// 400 = 150 mm.
Real hydraulic_diameter(Real width, Real height) { return 2 * width * height / (width + height); }

// With the diameter in mm and the density in kg/m^3, the factor 1000 fits a viscosity in 10^-6
// Pa·s: 1 m/s, 1000 kg/m^3, 100 mm and 1000 give 100000.
Real reynolds_number(Real velocity, Real density, Real diameter, Real viscosity) {
  return velocity * density * diameter * 1000 / viscosity;
}

// Catches what a division by zero or an overflow leaves behind, infinity or NaN, before it reaches
// a display text.
bool all_finite(std::initializer_list<Real> values) {
  for (Real v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Shows the reason and sets the flag, but does not end anything: the caller must return by itself,
// and run_steps then turns the flag into Run_End::stopped.
void abort_run(Session& session, Run_Context& run, Message_Kind kind, std::string_view text) {
  run.show({kind, std::string(text)});
  session.state.run_aborted = true;
}

// Velocities in m/s, diameters in mm. Outside group 3 the second pair stays 0, which passes the
// finiteness check.
struct Cross_Sections {
  Real velocity_1 = 0;
  Real diameter_1 = 0;  // for reynolds_1; hydraulic for non-circular sections
  Real velocity_2 = 0;  // group 3
  Real diameter_2 = 0;
};

Cross_Sections cross_sections(const Session& session) {
  const Element_Selection s = session.selection;
  const Real V = session.medium.volume_flow;
  auto F = [&](int n) { return session.inputs.field(n).value; };
  Cross_Sections c;
  if (s.group == 1) {
    switch (s.kind) {
      case 1:
        c.velocity_1 = circular_velocity(V, F(1));
        c.diameter_1 = F(1);
        break;
      case 2:
      case 4:
        c.velocity_1 = rectangular_velocity(V, F(1), F(2));
        c.diameter_1 = hydraulic_diameter(F(1), F(2));
        break;
      case 3:
        // The ring between diameters F(1) and F(2); its hydraulic diameter is their difference.
        // Equal diameters divide by zero here, which calculate_loss catches as not computable.
        c.velocity_1 = V * 4 * 10000 / ((F(1) * F(1) - F(2) * F(2)) * Thirty_Six_Pi);
        c.diameter_1 = F(1) - F(2);
        break;
      default:  // other shape: area A in m^2, wetted perimeter U in m
        c.velocity_1 = V / (3600 * F(1));
        // 4 · A / U is in m, the other diameters in mm, hence the 1000: 0.01 m^2 and 0.4 m give
        // 100 mm.
        c.diameter_1 = 4 * F(1) / F(2) * 1000;
        break;
    }
  } else if (s.group == 4 && (s.kind == 4 || s.kind == 6)) {
    c.velocity_1 = rectangular_velocity(V, F(1), F(2));
    c.diameter_1 = hydraulic_diameter(F(1), F(2));
  } else {
    c.velocity_1 = circular_velocity(V, F(1));
    c.diameter_1 = F(1);
    if (s.group == 3) {
      c.velocity_2 = circular_velocity(V, F(2));
      c.diameter_2 = F(2);
    }
  }
  return c;
}

// Pipe length of a straight pipe: field 2 for the circular pipe, else field 3.
Real pipe_length(const Session& session) { return session.inputs.field(session.selection.kind == 1 ? 2 : 3).value; }

// Laminar friction factor of a straight pipe; nothing for the other shape.
std::optional<Real> laminar_lambda(const Session& session, Real reynolds) {
  auto F = [&](int n) { return session.inputs.field(n).value; };
  switch (session.selection.kind) {
    case 1: return 64 / reynolds;
    case 2:
    case 4: return laminar_factor_rectangular(reynolds, F(1), F(2));
    case 3: return laminar_factor_annulus(reynolds, F(1), F(2));
    // The empty result makes calculate_loss abort with the laminar message.
    default: return std::nullopt;
  }
}

}  // namespace

Loss_Result calculate_height_loss(const Session& session) {
  Loss_Result r;
  // Pa over 100000 is bar: 1000 kg/m^3 over 10 m gives about 0.98 bar, which the next step turns
  // into about 981 mbar. Finiteness is checked by run_steps.
  r.loss_1 = session.medium.density * Gravity * session.inputs.field(1).value / 100000;
  switch_to_millibar(r, false);
  r.loss_1_text = loss_display_text(r.loss_1);
  return r;
}

// An early return hands back a partly filled result, so the caller must look at run.waiting() and
// state.run_aborted before using it.
Loss_Result calculate_loss(Session& session, Run_Context& run) {
  const Element_Selection s = session.selection;
  const Medium_Data& m = session.medium;
  Loss_Result r;

  const Cross_Sections c = cross_sections(session);
  r.velocity_1 = c.velocity_1;
  r.reynolds_1 = reynolds_number(c.velocity_1, m.density, c.diameter_1, m.viscosity);
  if (s.group == 3) {
    r.velocity_2 = c.velocity_2;
    r.reynolds_2 = reynolds_number(c.velocity_2, m.density, c.diameter_2, m.viscosity);
  }
  if (!all_finite({r.velocity_1, r.reynolds_1, r.velocity_2, r.reynolds_2})) {
    abort_run(session, run, Message_Kind::input_problem, Not_Computable_Text);
    return r;
  }
  if (s.group == 3) {
    r.velocity_2_text = velocity_display_text(r.velocity_2);
    r.reynolds_2_text = reynolds_text(r.reynolds_2);
  }
  r.velocity_1_text = velocity_display_text(r.velocity_1);
  r.reynolds_1_text = reynolds_text(r.reynolds_1);

  r.laminar = r.reynolds_1 < Reynolds_Limit;  // 2320 itself is turbulent
  if (r.laminar) {
    // Laminar laws exist for straight pipes alone; an element of another group gets the empty
    // value and aborts.
    std::optional<Real> lambda = s.group == 1 ? laminar_lambda(session, r.reynolds_1) : std::nullopt;
    if (!lambda) {
      abort_run(session, run, Message_Kind::laminar_flow, Laminar_Text);
      return r;
    }
    r.lambda = *lambda;
    r.loss_1 = pipe_friction_loss(r.lambda, pipe_length(session), m.density, r.velocity_1, c.diameter_1);
  } else if (s.group == 1) {
    const std::optional<std::string> answer = ask_roughness(run, c.diameter_1);
    if (!answer) {
      // While the run waits it is not aborted: it will be run again with the answer added.
      if (!run.waiting()) session.state.run_aborted = true;
      return r;
    }
    session.roughness_text = text_left(*answer, Roughness_Text_Capacity);
    // The parse needs no check, since judge_roughness has accepted the same text cut to the same
    // length.
    session.pipe_roughness = parse_real(session.roughness_text).value;
    r.lambda = turbulent_friction_factor(session.friction, session.pipe_roughness, r.reynolds_1, c.diameter_1);
    r.loss_1 = pipe_friction_loss(r.lambda, pipe_length(session), m.density, r.velocity_1, c.diameter_1);
  } else {
    // An expansion into a much larger pipe can slow the flow to laminar.
    if (s.group == 3 && r.reynolds_2 < Reynolds_Limit) {
      r.laminar = true;
      abort_run(session, run, Message_Kind::laminar_flow, Laminar_Text);
      return r;
    }
    Zeta_Inputs zi;
    zi.selection = s;
    for (int n = 1; n <= Max_Fields; ++n) zi.field[static_cast<std::size_t>(n - 1)] = session.inputs.field(n).value;
    zi.first_option = session.inputs.choice.first_option;
    zi.volume_flow = m.volume_flow;
    zi.branch_flow = session.branch_flow;
    zi.hydraulic_diameter = c.diameter_1;
    std::optional<Element_Zeta> z = element_zeta(zi);
    // A branch piece needs a second finite zeta value; this test is what allows zeta_branch to be
    // dereferenced further down.
    if (!z || !std::isfinite(z->zeta) || (is_branch_piece(s) && !(z->zeta_branch && std::isfinite(*z->zeta_branch)))) {
      abort_run(session, run, Message_Kind::input_problem, Not_Computable_Text);
      return r;
    }
    // Written after the check, so an element that cannot be computed leaves the records' zeta
    // values untouched.
    Zeta_Results& zr = session.zeta;
    zr.zeta = z->zeta;
    zr.zeta_text = zeta_display_text(s, zi.first_option, zr.zeta);
    const Real v = z->reference == Reference_Velocity::velocity_2 ? r.velocity_2 : r.velocity_1;
    // Zeta · density / 2 · v^2, in bar: zeta 1, 1000 kg/m^3 and 2 m/s give 0.02 bar. The velocity
    // must be the one zeta refers to.
    r.loss_1 = zr.zeta / 2 / 100000 * m.density * v * v;
    if (is_branch_piece(s)) {
      zr.zeta_branch = *z->zeta_branch;
      zr.zeta_branch_text = zeta_display_text(s, zi.first_option, zr.zeta_branch);
      r.loss_2 = zr.zeta_branch / 2 / 100000 * m.density * r.velocity_1 * r.velocity_1;
    }
  }

  if (!all_finite({r.lambda, r.loss_1, r.loss_2})) {
    abort_run(session, run, Message_Kind::input_problem, Not_Computable_Text);
    return r;
  }
  // The unit is settled before the texts are made, because the switch changes the numbers they
  // show.
  switch_to_millibar(r, is_branch_piece(s));
  if (s.group == 1) r.lambda_text = lambda_display_text(r.lambda);
  r.loss_1_text = loss_display_text(r.loss_1);
  if (is_branch_piece(s)) r.loss_2_text = loss_display_text(r.loss_2);
  return r;
}

Run_Inputs default_run_inputs(Element_Selection selection) {
  Run_Inputs in;
  in.selection = selection;
  int n = 1;
  for (const Field_Definition& definition : field_definitions(selection.group, selection.kind))
    in.field_text(n++) = std::string(definition.default_text);
  for (const Medium_Field_Definition& definition : Medium_Fields)
    in.medium_text(definition.field) = std::string(definition.initial_text);
  return in;
}

void start_records(Session& records, const Run_Inputs& inputs) {
  select_element(records, inputs.selection);
  // Set after select_element, which fills the inputs and would otherwise have the last word on
  // this value.
  records.inputs.field(1).value = inputs.last_field_1_value;
  records.friction = inputs.friction;
}

namespace {

// The steps of one run, in order, on the run's own records.
Run_End run_steps(Session& session, Run_Context& run, Loss_Result& r) {
  Calc_State& state = session.state;
  state.quiet_read = false;
  state.parse_ok = true;
  state.inputs_ok = true;
  state.checks_ok = true;
  state.run_aborted = false;

  read_element_inputs(session, run);
  // Waiting is tested after each reading step, because the open question has to remain the last
  // event: Run_Events::question() takes it from the back.
  if (run.waiting()) return Run_End::waiting;
  read_medium(session, run);
  if (run.waiting()) return Run_End::waiting;
  // Tested after both reads, so the medium is read even when the element's texts were unusable.
  if (!state.inputs_ok) return Run_End::stopped;

  check_element_inputs(session, run);
  check_medium(session, run);
  if (!state.checks_ok) return Run_End::stopped;

  // Opened before the calculation, since the roughness prompt stands over this window. A run
  // stopped from here on leaves a window that has to be closed again.
  run.open_output_window();
  if (session.selection.group == Height_Group) {
    r = calculate_height_loss(session);
    if (!std::isfinite(r.loss_1)) {
      abort_run(session, run, Message_Kind::input_problem, Not_Computable_Text);
      return Run_End::stopped;
    }
    return Run_End::finished;
  }

  // A branch-flow prompt cancelled during reading has already aborted the
  // run: nothing is calculated, the window closes again.
  if (state.run_aborted) return Run_End::stopped;
  r = calculate_loss(session, run);
  // Waiting comes first: an unanswered roughness leaves run_aborted false and would otherwise pass
  // for a finished run.
  if (run.waiting()) return Run_End::waiting;
  return state.run_aborted ? Run_End::stopped : Run_End::finished;
}

}  // namespace

// Each call starts from fresh records and depends on its inputs alone for what it carries over, so
// it can be repeated with one more answer.
Run_Events run_calculation(const Run_Inputs& inputs) {
  Run_Context run(inputs);
  Run_Events out;
  start_records(out.records, inputs);
  Loss_Result r;
  out.end = run_steps(out.records, run, r);
  out.events = run.take_events();
  // The result is set for a finished run only; Run_Events::kept() dereferences it without a check.
  if (out.end == Run_End::finished) out.result = std::move(r);
  return out;
}
