// SPDX-License-Identifier: MIT
// The fixed table of element groups and kinds: names, pictures, fields,
// default texts and the two-option choice.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "model/element_records.h"

// How a kind takes its choice.
enum class Choice_Mode {
  none,              // no choice; the choice texts keep what they held
  radio_upper,       // two radio buttons, frame at the upper place
  radio_lower,       // two radio buttons, frame below field 2 (9.3)
  surface_question,  // asked on every read: "Ist die Oberfläche ... glatt?"
};

// Asked on every read of a surface_question kind; Yes means the first option.
inline constexpr std::string_view Surface_Question_Text = "Ist die Oberfläche der Rohrleitung glatt?";

struct Field_Definition {
  std::string_view label;         // begins with "&n. "
  std::string_view default_text;  // at most 5 characters
};

struct Choice_Definition {
  Choice_Mode mode = Choice_Mode::none;
  std::string_view title;  // trailing blanks and colons belong to it
  std::string_view first_option;
  std::string_view second_option;
};

struct Kind_Entry {
  std::string_view name;
  int radio_id = 0;  // control number in the selection dialog (0: none)
  std::string_view radio_text;
  int picture_id = 0;  // picture control number (0: none)
  int bitmap_id = 0;   // picture resource number
  std::span<const Field_Definition> fields;
  Choice_Definition choice;
};

struct Group_Entry {
  std::string_view name;
  int menu_command = 0;
  std::string_view menu_text;
  std::string_view dialog_resource;  // empty for group 10
  std::string_view dialog_caption;
  int radio_base = 0;
  std::span<const Kind_Entry> kinds;
};

// Callers pass only valid selections (group 1..10, kind 1..count).
const Group_Entry& group_entry(Element_Group group);
const Kind_Entry& kind_entry(Element_Group group, Element_Kind kind);
bool is_valid_selection(Element_Group group, Element_Kind kind);

std::string_view group_name(Element_Group group);
std::string_view kind_name(Element_Group group, Element_Kind kind);
int kind_count(Element_Group group);
// Group 3: the kind name alone; otherwise group name, " - ", kind name.
std::string element_title(Element_Group group, Element_Kind kind);
int element_bitmap_id(Element_Group group, Element_Kind kind);
std::span<const Field_Definition> field_definitions(Element_Group group, Element_Kind kind);
const Choice_Definition& choice_definition(Element_Group group, Element_Kind kind);

// What building the element window writes: labels and default texts of the
// kind's fields, and its choice texts (other kinds leave the choice alone).
void load_element_defaults(Element_Inputs& inputs, Element_Selection selection);

struct Session;
// Makes a selection current, as building its element window does.
void select_element(Session& session, Element_Selection selection);
