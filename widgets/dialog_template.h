// SPDX-License-Identifier: MIT
// Dialog templates as data: a table of controls in dialog units, plus the
// dialog's caption, place, size and look. One builder (dialog_builder.h)
// turns a template into widgets; run_dialog (dialog_3d.h) runs it.
//
// Usage, for a new dialog:
//
//   constexpr Control_Template Gerade_Controls[] = {
//       {621, Control_Kind::radio_button, "&Kreisförmiges Rohr", 2, 60, 74, 10, Tab_Stop},
//       {601, Control_Kind::bitmap_button, "", 10, 10, 50, 50},  // shows :/pictures/1601.svg
//       {1, Control_Kind::push_button, "&OK", 68, 150, 40, 14, Tab_Stop | Default_Button},
//       {2, Control_Kind::push_button, "&Abbruch", 140, 150, 40, 14, Tab_Stop},
//   };
//   constexpr Dialog_Template Gerade_Template{"GERADE", "Gerade Rohre", 29, 14, 237, 172,
//                                             Gerade_Controls};
//   Dialog_Templates::add(Gerade_Template);   // once, before the first lookup by name
//
//   class Gerade_Dialog : public Dialog_3D {
//     using Dialog_3D::Dialog_3D;
//     void setup() override { radio(621)->setChecked(true); }
//     void ok() override { ...; end_dialog(1); }
//   };
//   run_dialog<Gerade_Dialog>(frame, "Gerade");            // by name, case ignored
//   run_dialog<Gerade_Dialog>(frame, Gerade_Template);     // or by the template itself
//
// Buttons 1 and 2 call ok() and cancel() (Escape and the close box call
// cancel() too); every other button calls command(id); a notifying list box
// calls selection_changed(id); a table calls item_changed(id) when a box
// in it is ticked. Texts are UTF-8; '\r' in a label is a line break.
#pragma once

#include <span>
#include <string_view>

enum class Control_Kind {
  label,         // static text; Centred or Right_Aligned for other alignments
  edit,          // edit field, single-line unless Multi_Line
  push_button,   // Default_Button makes it the default; No_Auto_Default keeps Enter off it
  radio_button,  // a group starts at a control with Group (or the first radio)
  check_box,
  group_box,      // frame with a title
  list_box,       // Notify, Tab_Stops (columns at 8-character stops), Right_Aligned (numbers), Vscroll
  bitmap_button,  // picture button: shows ":/pictures/<id + 1000>.svg"
  icon,           // text names the icon: ":/icons/<text>.svg", lower case
  table,          // rows of columns; text holds the column headings, separated by '\t'
};

// Style flags of a control; combine with |.
enum Control_Style : unsigned {
  No_Style = 0,
  Notify = 1u << 0,
  Tab_Stop = 1u << 1,
  Centred = 1u << 2,
  Default_Button = 1u << 3,
  Border = 1u << 4,
  Vscroll = 1u << 5,
  Right_Aligned = 1u << 6,
  Disabled = 1u << 7,
  Tab_Stops = 1u << 8,
  Group = 1u << 9,
  Read_Only = 1u << 10,        // edits: a display field, its text selectable and copyable
  Multi_Line = 1u << 11,       // edits: several lines, words wrapped
  No_Auto_Default = 1u << 12,  // push buttons: Enter does not press it, even with the focus
};

struct Control_Template {
  int id = 0;  // negative ids are labels nobody asks for by number
  Control_Kind kind = Control_Kind::label;
  std::string_view text{};
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  unsigned style = No_Style;
  int max_length = 0;  // edit fields: characters accepted, 0 for no limit
  // What a screen reader calls a control that no label before it names (a
  // display field, a result, a table); else a label's buddy is named by it.
  std::string_view name{};
};

enum class Dialog_Look {
  three_d,  // the program's raised grey look (Dialog_3D)
  plain,    // the desktop's own look (start dialog, about box)
};

struct Dialog_Template {
  std::string_view name;  // resource name, upper case; lookup ignores case
  std::string_view caption{};
  int x = 0, y = 0, width = 0, height = 0;  // dialog units, relative to the parent
  std::span<const Control_Template> controls{};
  Dialog_Look look = Dialog_Look::three_d;
  bool title_bar = true;           // false: modal frame without caption
  std::string_view font_family{};  // empty: the application's face at 8 points
  int font_points = 0;
};

// The table of known templates. The templates of the shell and the prompts
// are built in; other dialogs add theirs before their first lookup by name.
namespace Dialog_Templates {
// Adds a template (kept by address: pass static storage). A name already
// known is replaced.
void add(const Dialog_Template& dialog);
// The template of that name, case ignored, or nullptr.
const Dialog_Template* find(std::string_view name);
}  // namespace Dialog_Templates
