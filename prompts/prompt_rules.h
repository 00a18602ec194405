// SPDX-License-Identifier: MIT
// What the roughness and branch-flow prompts accept, and the roughness table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "model/message.h"

class Run_Context;

inline constexpr std::string_view Roughness_Template_Text = "0,1";
inline constexpr std::string_view Branch_Flow_Template_Text = "0,5";
inline constexpr int Roughness_Text_Capacity = 6;
inline constexpr int Branch_Flow_Text_Capacity = 5;

struct Roughness_Row {
  std::string_view list_text;   // columns separated by tabs
  std::string_view value_text;  // taken over into the prompt's field
};

extern const std::array<Roughness_Row, 42> Roughness_Table;

// The verdict on the text of a prompt's field when OK is pressed.
struct Entry_Verdict {
  bool accepted = false;
  Real value = 0;
  std::optional<Message> objection;  // shown when not accepted
  Text_Selection selection;          // selected in the field after the objection
};

// Roughness in mm for a pipe of the given (hydraulic) diameter in mm.
Entry_Verdict judge_roughness(std::string_view text, Real diameter);

// Branch volume flow in m^3/h against the total volume flow.
Entry_Verdict judge_branch_flow(std::string_view text, Real volume_flow);
// The same for a number read: what the prompt refuses of its value.
Entry_Verdict judge_branch_flow_value(Real value, Real volume_flow);

// A prompt of a run, its answer judged as the dialog's OK judges it: the
// accepted text; nothing when cancelled, when refused (its objection is
// shown) or when not answered yet (the run is then waiting).
std::optional<std::string> ask_roughness(Run_Context& run, Real diameter);
std::optional<std::string> ask_branch_flow(Run_Context& run, Real volume_flow);
