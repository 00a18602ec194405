// SPDX-License-Identifier: MIT
// The element menu: the nine selection dialogs GERADE to DROSSEL, one per
// group, each showing a picture and a radio button for every kind, and the
// height difference chosen without a dialog.
#pragma once

#include <span>

#include "element/catalogue.h"
#include "widgets/dialog_3d.h"

struct Session;
class Frame_Commands;

// The dialog template of a group (1 to 9).
const Dialog_Template& selection_template(Element_Group group);
// Makes the nine templates known by name ("Gerade" finds GERADE).
void add_selection_templates();

// The radio button checked when the dialog of dialog_group opens: that of
// the current kind when its group is current, else that of kind 1.
int preselected_radio(Element_Group dialog_group, Element_Selection current);

// The kind that OK of the dialog of group chooses; checked[k - 1] tells
// whether the radio button of kind k is checked. The last checked kind wins;
// with none checked the current kind stays, as long as the group has it
// (else kind 1: a kind the group lacks would name no element).
Element_Kind chosen_kind(Element_Group group, std::span<const bool> checked, Element_Kind current_kind);

// The selection dialog of one group. OK makes the group and the checked
// kind current and sets selection_changed; Abbruch changes nothing.
class Selection_Dialog : public Dialog_3D {
  Q_OBJECT

 public:
  Selection_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session, Element_Group group);

  Element_Group group() const { return group_; }
  int radio_base() const { return radio_base_; }
  int kind_count() const { return kind_count_; }
  // Radio button of kind k and the picture control above or beside it.
  int radio_id(int kind) const { return radio_base_ + kind; }
  int picture_id(int kind) const { return radio_base_ - 20 + kind; }

  // Public so that the dialog can be driven without running it modally.
  void setup() override;
  void ok() override;

 private:
  Session& session_;
  Element_Group group_;
  int radio_base_;
  int kind_count_;
};

// Runs the dialog of group modally over parent (commands 201 to 209 without
// the rebuild that follows).
void run_selection_dialog(QWidget* parent, Session& session, Element_Group group);

// Binds commands 201 to 209 (the dialogs, then the rebuild of the element
// window after OK) and 210 (the height difference, rebuilt every time).
void register_selection_commands(Frame_Commands& frame);
