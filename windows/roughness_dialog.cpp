// SPDX-License-Identifier: MIT
#include "windows/roughness_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "prompts/prompt_rules.h"
#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"
#include "windows/prompt_dialog.h"

namespace {

// Asks for a pipe's wall roughness and can fill the entry from a table of materials.
// ask_roughness_on_screen owns the answer and lends it by reference to the prompt, which writes it
// only once judge_roughness has let the entry pass. The prompt's table button opens the second
// dialog, which writes into the prompt's edit field and not into the answer. A value taken from
// the table is therefore judged like a typed one when OK is pressed in the prompt.
constexpr Control_Template Prompt_Controls[] = {
    {-1, Control_Kind::label,
     "Es ist turbulente Strömung vorhanden, deshalb muß der Rauhigkeitswert des Rohres angegeben werden:", 6, 5, 130,
     25},
    {-2, Control_Kind::label, "&Rauhigkeitswert in mm:", 6, 36, 80, 8},
    {Roughness_Field, Control_Kind::edit, Roughness_Template_Text, 90, 34, 30, 12, Border | Tab_Stop},
    {Ok_Id, Control_Kind::push_button, "&OK", 15, 55, 35, 14, Tab_Stop},
    {Cancel_Id, Control_Kind::push_button, "&Abbruch", 80, 55, 35, 14, Tab_Stop},
    {Roughness_Table_Button, Control_Kind::push_button, "&Datenbank", 30, 75, 65, 14, Tab_Stop},
};

constexpr Control_Template Table_Controls[] = {
    {Roughness_List, Control_Kind::list_box, "", 5, 10, 280, 110, Notify | Tab_Stops | Border | Vscroll | Tab_Stop, 0,
     "Rauhigkeitswerte von Rohrleitungen"},
    {Ok_Id, Control_Kind::push_button, "&Daten übernehmen", 35, 130, 70, 14, Default_Button | Tab_Stop},
    {Cancel_Id, Control_Kind::push_button, "&Abbruch", 130, 130, 55, 14, Tab_Stop},
};

}  // namespace

const Dialog_Template Roughness_Prompt_Template{"RAUHIGKEIT_DIALOG1", "Rauhigkeitswerte", 18, 18, 142, 94,
                                                Prompt_Controls};
const Dialog_Template Roughness_Table_Template{
    "RAUHIGKEIT_DIALOG2", "Rauhigkeitswerte von Rohrleitungen", 5, 21, 292, 153, Table_Controls};

Roughness_Dialog::Roughness_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Real diameter,
                                   std::optional<std::string>& answer)
    : Dialog_3D(parent, dialog_template), diameter_(diameter), answer_(answer) {
  // Clears whatever the caller's variable held, so that only an accepted OK leaves a text in it.
  answer_.reset();
}

void Roughness_Dialog::setup() {
  apply_field_font({control(-1), control(-2), control(Ok_Id), control(Cancel_Id), control(Roughness_Table_Button),
                    control(Roughness_Field)});
}

void Roughness_Dialog::ok() {
  const std::string entry = text(Roughness_Field);
  // A rejected entry returns before answer_ is written and before end_dialog, so the prompt stays
  // open for another try.
  if (!take_judged_entry(*this, Roughness_Field, judge_roughness(entry, diameter_))) return;
  answer_ = entry;
  end_dialog(Ok_Id);
}

void Roughness_Dialog::cancel() {
  answer_.reset();
  end_dialog(Cancel_Id);
}

void Roughness_Dialog::command(int id) {
  if (id == Roughness_Table_Button)
    run_dialog<Roughness_Table_Dialog>(this, Roughness_Table_Template, *edit(Roughness_Field));
}

Roughness_Table_Dialog::Roughness_Table_Dialog(QWidget* parent, const Dialog_Template& dialog_template,
                                               QLineEdit& prompt_field)
    : Dialog_3D(parent, dialog_template), prompt_field_(prompt_field) {}

void Roughness_Table_Dialog::setup() {
  apply_field_font({control(Roughness_List), control(Ok_Id), control(Cancel_Id)});
  QListWidget* rows = list(Roughness_List);
  for (const Roughness_Row& row : Roughness_Table) {
    // Constructed with the list as parent, the item appends itself and belongs to the list. Rows
    // thus keep the order of Roughness_Table, which ok() relies on when it uses the row number as
    // index.
    auto* item = new QListWidgetItem(qtext(row.list_text), rows);
    // Read as its columns, not its tab runs.
    item->setData(Qt::AccessibleTextRole, item->text().split(QLatin1Char('\t'), Qt::SkipEmptyParts).join(u", "));
  }
  // With a row current from the start, OK without a choice takes over the first material.
  rows->setCurrentRow(0);
}

void Roughness_Table_Dialog::ok() {
  const int row = list(Roughness_List)->currentRow();
  // Qt gives -1 when no row is current; the dialog then closes and leaves the prompt's field as it
  // was.
  if (row >= 0 && row < static_cast<int>(Roughness_Table.size())) {
    const std::string_view value = Roughness_Table[static_cast<std::size_t>(row)].value_text;
    prompt_field_.setText(qtext(value));
  }
  end_dialog(Ok_Id);
}

std::optional<std::string> ask_roughness_on_screen(QWidget* parent, Real diameter) {
  std::optional<std::string> answer;
  run_dialog<Roughness_Dialog>(parent, Roughness_Prompt_Template, diameter, answer);
  return answer;
}
