// SPDX-License-Identifier: MIT
#include "windows/prompt_dialog.h"

#include <QLineEdit>

#include "widgets/dialog_3d.h"
#include "widgets/message_box.h"

bool take_judged_entry(Template_Dialog& prompt, int field, const Entry_Verdict& verdict) {
  if (verdict.accepted) return true;
  if (verdict.objection) show_message_box(&prompt, *verdict.objection);
  QLineEdit* edit = prompt.edit(field);
  prompt.activateWindow();
  edit->setFocus();
  edit->setSelection(verdict.selection.start, verdict.selection.end - verdict.selection.start);
  return false;
}
