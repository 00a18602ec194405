// SPDX-License-Identifier: MIT
#include "windows/prompt_dialog.h"

#include "widgets/dialog_3d.h"

// Passes an accepted verdict through; a refused one goes to the prompt with its selection.
bool take_judged_entry(Template_Dialog& prompt, int field, const Entry_Verdict& verdict) {
  if (verdict.accepted) return true;
  prompt.refuse_entry(verdict.objection, field, verdict.selection);
  return false;
}
