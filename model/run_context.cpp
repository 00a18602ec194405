// SPDX-License-Identifier: MIT
#include "model/run_context.h"

std::optional<bool> Run_Context::ask_surface(std::string_view question) {
  // The question is recorded even when its answer is already there, so a run taken up again gives
  // the same events in the same order, which drive_run needs to skip them by count.
  events_.emplace_back(Question_Event{Question_Kind::surface, std::string(question), 0});
  if (!inputs_.surface) waiting_ = true;
  return inputs_.surface;
}

std::optional<Prompt_Answer> Run_Context::ask_prompt(Question_Kind kind, std::string_view starting_text,
                                                     Real reference) {
  events_.emplace_back(Question_Event{kind, std::string(starting_text), reference});
  // Every kind but roughness reads the branch flow's answer, so the surface question has to go
  // through ask_surface.
  const std::optional<Prompt_Answer>& answer = kind == Question_Kind::roughness ? inputs_.roughness
                                                                                : inputs_.branch_flow;
  if (!answer) waiting_ = true;
  return answer;
}
