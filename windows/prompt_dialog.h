// SPDX-License-Identifier: MIT
// What the two prompts do on OK with the verdict on their field's text.
#pragma once

#include "prompts/prompt_rules.h"

class Template_Dialog;

// Accepted: true. Refused: the objection is shown over the prompt, the
// focus returns to the field and the verdict's characters are selected;
// the prompt stays open.
bool take_judged_entry(Template_Dialog& prompt, int field, const Entry_Verdict& verdict);
