// SPDX-License-Identifier: MIT
// Everything one calculation run reads: the element and medium windows'
// texts as they stand, and the answers to the questions the run may ask.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "core/element_selection.h"
#include "core/friction.h"
#include "model/element_records.h"
#include "model/input_field.h"

// The answer to a prompt: the text confirmed with OK, or Cancel.
struct Prompt_Answer {
  bool cancelled = false;
  std::string text;
};

struct Run_Inputs {
  Element_Selection selection;
  // As typed; fields beyond the kind's own are not read.
  std::array<std::string, Max_Fields> field_texts;
  bool first_option = true;  // the first radio button is checked
  // In the order of Medium_Field.
  std::array<std::string, Medium_Field_Count> medium_texts;
  // The element's first field as the caller's last read left it: reading
  // the medium alone asks for the branch flow only after a usable element.
  Real last_field_1_value = 0;
  // The law of a turbulent straight pipe's friction factor.
  Friction_Law friction = Friction_Law::program;
  // Numbers read in place of the volume flow's text and of the branch
  // flow's answer: a flow the system curve scaled, exact and not cut to a
  // field's few characters. A branch flow given so is not asked for.
  std::optional<Real> volume_flow_value;  // m^3/h
  std::optional<Real> branch_flow_value;  // m^3/h

  // Missing until the run has asked; a run that needs a missing answer
  // ends with its question.
  std::optional<bool> surface;  // Ja: the surface is smooth
  std::optional<Prompt_Answer> branch_flow;
  std::optional<Prompt_Answer> roughness;

  std::string& field_text(int n) { return field_texts[static_cast<std::size_t>(n - 1)]; }
  const std::string& field_text(int n) const { return field_texts[static_cast<std::size_t>(n - 1)]; }
  std::string& medium_text(Medium_Field field) { return medium_texts[static_cast<std::size_t>(field)]; }
  const std::string& medium_text(Medium_Field field) const { return medium_texts[static_cast<std::size_t>(field)]; }
};
