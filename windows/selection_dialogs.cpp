// SPDX-License-Identifier: MIT
#include "windows/selection_dialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <cassert>

#include "model/session.h"
#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"
#include "windows/frame_commands.h"

namespace {

// Lets the user choose an element kind by picture and radio button, and stores the choice in the
// session. The dialogs are constant tables, one per group, held in group order so that a group
// number finds its template. register_selection_commands binds a menu command to each group; the
// command runs the dialog, setup checks the radio button of the present kind, and ok writes the
// selection and raises selection_changed. Back in the command, that flag decides whether the
// element window is rebuilt, and is then lowered. Control ids tie it together: a kind's radio
// button is the group's base plus the kind, its picture 20 below that.
constexpr int Most_Kinds = 8;  // group 5

// ---- Template rows ----------------------------------------------------------

// A kind's picture: shows picture id + 1000 and does nothing when clicked.
constexpr Control_Template picture(int id, int x, int y, int width, int height, unsigned style = No_Style) {
  // The empty text leaves the picture without a name of its own; the dialog's constructor supplies
  // one for screen readers. In each table below only the first picture passes Tab_Stop.
  return {id, Control_Kind::bitmap_button, "", x, y, width, height, style};
}

// Automatic radio button without group or tab-stop mark: one group per dialog.
constexpr Control_Template radio(int id, std::string_view text, int x, int y, int width, int height) {
  return {id, Control_Kind::radio_button, text, x, y, width, height};
}

// Labels take negative ids, distinct within a dialog, so they never meet the positive ids of
// pictures and buttons, and setup can find each one to set its font.
constexpr Control_Template static_text(int id, std::string_view text, int x, int y, int width, int height,
                                       unsigned style = No_Style) {
  return {id, Control_Kind::label, text, x, y, width, height, style};
}

constexpr Control_Template ok_button(int x, int y) {
  return {Ok_Id, Control_Kind::push_button, "&OK", x, y, 40, 14, Tab_Stop};
}

constexpr Control_Template cancel_button(int x, int y) {
  return {Cancel_Id, Control_Kind::push_button, "&Abbruch", x, y, 40, 14, Tab_Stop};
}

// ---- The nine dialogs ---------------------------------------------------------
// Each kind's picture comes before its radio button; a static text whose
// mnemonic stands for a radio button comes right before that button.

// Each row a picture and its button, as the dialog shows them.
// clang-format off
constexpr Control_Template Gerade_Controls[] = {
    picture(601, 10, 10, 50, 50, Tab_Stop), radio(621, "&Kreisförmiges Rohr", 2, 60, 74, 10),
    picture(602, 90, 10, 51, 51),           radio(622, "&Rechteck. Rohr", 90, 60, 60, 10),
    picture(603, 170, 10, 50, 50),          radio(623, "Kreisr&ing", 175, 60, 40, 10),
    picture(604, 10, 80, 51, 50),           radio(624, "Ka&nal", 15, 130, 32, 10),
    picture(605, 90, 80, 56, 52),           radio(625, "&Sonstige Form", 85, 130, 60, 10),
    ok_button(68, 150),                     cancel_button(140, 150),
};

// 2.3 and 2.4 share the radio text "Kantiger Einlauf"; the second line below
// each tells them apart and carries the mnemonic.
constexpr Control_Template Einlauf_Controls[] = {
    picture(701, 15, 10, 50, 50, Tab_Stop), radio(721, "&Kantiger Einlauf", 7, 60, 74, 10),
    picture(702, 95, 10, 51, 51),           radio(722, "Abger&undeter Einlauf", 85, 60, 80, 10),
    picture(703, 15, 80, 51, 50),           static_text(-1, "unter &Winkel", 15, 140, 55, 8),
    radio(723, "Kantiger Einlauf", 7, 130, 70, 10),
    picture(704, 95, 80, 56, 52),           static_text(-2, "weit &vorstehend", 100, 140, 60, 8),
    radio(724, "Kantiger Einlauf", 90, 130, 65, 10),
    ok_button(20, 160),                     cancel_button(100, 160),
};

// Kinds 1 and 2 are the widenings, 3 and 4 the narrowings. Both pairs use the same two words, so
// the mnemonics differ: S and L above, P and M below.
constexpr Control_Template Querschnitt_Controls[] = {
    static_text(-1, "Rohrerweiterungen:", 5, 1, 150, 8),
    picture(801, 15, 10, 50, 50, Tab_Stop), radio(821, "&sprungartig", 15, 60, 50, 10),
    picture(802, 95, 10, 51, 51),           radio(822, "a&llmählich", 95, 60, 45, 10),
    static_text(-2, "Rohrverengungen:", 5, 80, 150, 8),
    picture(803, 15, 90, 51, 50),           radio(823, "s&prungartig", 15, 140, 50, 10),
    picture(804, 95, 90, 56, 52),           radio(824, "all&mählich", 95, 140, 50, 10),
    ok_button(20, 155),                     cancel_button(100, 155),
};

// "Graugruß" is how the dialog has always spelt it.
constexpr Control_Template Umlenkungen_Controls[] = {
    picture(1101, 10, 10, 50, 50, Tab_Stop), radio(1121, "&Kreiskrümmer", 5, 60, 60, 10),
    picture(1102, 90, 10, 51, 51),           radio(1122, "&Segmentkrümmer", 80, 60, 70, 10),
    picture(1103, 170, 10, 50, 50),          radio(1123, "&Graugrußkrümmer", 165, 60, 70, 10),
    picture(1104, 10, 80, 51, 50),           radio(1124, "&Rechteckkrümmer", 5, 130, 70, 10),
    picture(1105, 90, 80, 56, 52),           radio(1125, "K&niestück, kreisfö.", 80, 130, 70, 10),
    picture(1106, 170, 80, 50, 50),          radio(1126, "Kn&iestück, rechteck.", 160, 130, 75, 10),
    ok_button(68, 150),                      cancel_button(140, 150),
};

// The largest group, with eight kinds: 1 to 4 under "T-Stücke", 5 and 6 under "Abzweigstücke", 7
// and 8 under "Hosenrohre". Labels -2 and -3 are second lines for the radio buttons 1223 and 1224
// above them; the latter needs its line, as its text is the same as that of 1222.
constexpr Control_Template Verzweigung_Controls[] = {
    static_text(-1, "T-Stücke", 5, 0, 275, 8, Centred),
    picture(1201, 5, 13, 50, 50, Tab_Stop),  radio(1221, "&scharfkantig", 7, 63, 55, 10),
    picture(1202, 80, 13, 51, 51),           radio(1222, "&kugelförmig", 80, 63, 55, 10),
    picture(1203, 155, 13, 51, 51),          radio(1223, "a&bgerundet", 155, 63, 55, 10),
    static_text(-2, "Boden gerade", 155, 75, 55, 8),
    picture(1204, 230, 13, 51, 51),          radio(1224, "k&ugelförmig", 230, 63, 55, 10),
    static_text(-3, "Hals abgerundet", 230, 74, 55, 8),
    static_text(-4, "Abzweigstücke", 6, 90, 125, 8, Centred),
    static_text(-5, "Hosenrohre", 156, 90, 125, 8, Centred),
    picture(1205, 5, 100, 51, 50),           radio(1225, "Strom&trennung", 5, 150, 60, 10),
    picture(1206, 80, 100, 56, 52),          radio(1226, "Strom&vereinigung", 75, 150, 70, 10),
    picture(1207, 155, 100, 51, 51),         radio(1227, "&gerade", 160, 150, 40, 10),
    picture(1208, 230, 100, 51, 51),         radio(1228, "g&ekrümmt", 235, 150, 45, 10),
    ok_button(85, 165),                      cancel_button(160, 165),
};

constexpr Control_Template Dehnung_Controls[] = {
    picture(1301, 15, 10, 50, 50, Tab_Stop), radio(1321, "&Wellrohrkompensator", 5, 60, 85, 10),
    picture(1302, 95, 10, 51, 51),           radio(1322, "&Lyrabogen", 95, 60, 55, 10),
    picture(1303, 15, 80, 51, 50),           radio(1323, "&U-Bogen", 15, 130, 45, 10),
    ok_button(20, 150),                      cancel_button(100, 150),
};

// Mnemonics must stay distinct within a dialog, the two push buttons included: "Schieber" answers
// to C because S already belongs to "Schrägsitzventil", and O and A are taken by OK and Abbruch.
constexpr Control_Template Absperrungen_Controls[] = {
    picture(1401, 10, 10, 50, 50, Tab_Stop), radio(1421, "&Geradsitzventil", 5, 60, 60, 10),
    picture(1402, 90, 10, 51, 51),           radio(1422, "&Schrägsitzventil", 80, 60, 70, 10),
    picture(1403, 170, 10, 50, 50),          radio(1423, "&Eckventil", 170, 60, 50, 10),
    picture(1404, 10, 80, 51, 50),           radio(1424, "S&chieber", 10, 130, 50, 10),
    picture(1405, 90, 80, 56, 52),           radio(1425, "&Hahn", 95, 130, 35, 10),
    picture(1406, 170, 80, 50, 50),          radio(1426, "&Klappe", 175, 130, 45, 10),
    ok_button(68, 150),                      cancel_button(140, 150),
};

// Radio buttons 1521 and 1522 have the same word and are told apart by the label under each. Those
// labels carry no mnemonic, so here they can follow their button instead of coming before it.
constexpr Control_Template Rueckschlag_Controls[] = {
    picture(1501, 15, 10, 50, 50, Tab_Stop), radio(1521, "&Rückschlagventil", 5, 60, 85, 10),
    static_text(-1, "Geradsitz", 13, 70, 50, 8),
    picture(1502, 95, 10, 51, 51),           radio(1522, "R&ückschlagventil", 90, 60, 70, 10),
    static_text(-2, "Schrägsitz", 100, 70, 60, 8),
    picture(1503, 15, 85, 51, 50),           radio(1523, "Rückschlag&klappe", 5, 135, 75, 10),
    ok_button(20, 150),                      cancel_button(100, 150),
};

// All three texts begin with "Norm", so the mnemonics sit on the second part of the word: B, D and
// V.
constexpr Control_Template Drossel_Controls[] = {
    picture(1601, 15, 10, 50, 50, Tab_Stop), radio(1621, "Norm&blende", 15, 60, 55, 10),
    picture(1602, 95, 10, 51, 51),           radio(1622, "Norm&düse", 95, 60, 50, 10),
    picture(1603, 15, 75, 51, 50),           radio(1623, "Norm&venturidüse", 5, 125, 70, 10),
    ok_button(20, 140),                      cancel_button(100, 140),
};

//                                  name           caption                         x   y   width height
constexpr Dialog_Template Selection_Templates[] = {
    {"GERADE",       "Gerade Rohre",                29, 14, 237, 172, Gerade_Controls},
    {"EINLAUF",      "Rohreinläufe",                24, 14, 168, 182, Einlauf_Controls},
    {"QUERSCHNITT",  "Querschnittsveränderungen",   24, 16, 160, 171, Querschnitt_Controls},
    {"UMLENKUNGEN",  "Rohrumlenkungen",             29, 14, 237, 172, Umlenkungen_Controls},
    {"VERZWEIGUNG",  "Rohrverzweigungen",            7, 15, 285, 185, Verzweigung_Controls},
    {"DEHNUNG",      "Dehnungsausgleicher",         26, 18, 168, 167, Dehnung_Controls},
    {"ABSPERRUNGEN", "Absperr- und Regelarmaturen", 29, 14, 237, 172, Absperrungen_Controls},
    {"RUECKSCHLAG",  "Rückschlagarmaturen",         20, 15, 168, 172, Rueckschlag_Controls},
    {"DROSSEL",      "Drosselgeräte",               20, 15, 168, 155, Drossel_Controls},
};
// clang-format on
static_assert(std::size(Selection_Templates) == Height_Group - 1);

}  // namespace

// Groups count from 1 and the array from 0: group 5 gives index 4, VERZWEIGUNG. The height
// difference has no template, so Height_Group itself is outside the accepted range. The reference
// stays valid for the whole run, as the array is static.
const Dialog_Template& selection_template(Element_Group group) {
  assert(group >= 1 && group < Height_Group);
  return Selection_Templates[group - 1];
}

void add_selection_templates() {
  for (const Dialog_Template& t : Selection_Templates) Dialog_Templates::add(t);
}

// With a base of 620, a current kind 3 of the same group gives 623, and a selection from another
// group gives 621. The kind is not checked against the group here; setup simply checks nothing if
// no button has the resulting id.
int preselected_radio(Element_Group dialog_group, Element_Selection current) {
  const int base = group_entry(dialog_group).radio_base;
  return current.group == dialog_group ? base + current.kind : base + 1;
}

Element_Kind chosen_kind(Element_Group group, std::span<const bool> checked, Element_Kind current_kind) {
  Element_Kind kind = current_kind;
  // The loop runs on after a hit, which is what makes the last one win: with entries 2 and 4 of
  // four set, kind ends as 4. k is the kind and starts at 1, hence the k - 1 for the index.
  for (std::size_t k = 1; k <= checked.size(); ++k)
    if (checked[k - 1]) kind = static_cast<Element_Kind>(k);
  // Needed because current_kind may come from another group: kind 6 carried over from the bends
  // into a group of three kinds, with nothing checked, becomes 1.
  return is_valid_selection(group, kind) ? kind : Element_Kind{1};
}

// The leading :: on kind_count picks the catalogue's function; without it the member function of
// the same name would be found.
Selection_Dialog::Selection_Dialog(QWidget* parent, const Dialog_Template& dialog_template, Session& session,
                                   Element_Group group)
    : Dialog_3D(parent, dialog_template),
      session_(session),
      group_(group),
      radio_base_(group_entry(group).radio_base),
      kind_count_(::kind_count(group)) {
  // ok() collects the buttons in an array of Most_Kinds entries, so a group with more kinds needs
  // that constant raised first.
  assert(kind_count_ <= Most_Kinds);
  // Only pictures with a tab stop are reached by Tab; the others take the
  // focus when clicked, as buttons do.
  for (const Control_Template& c : dialog_template.controls)
    if (c.kind == Control_Kind::bitmap_button && !(c.style & Tab_Stop))
      if (QWidget* w = control(c.id)) w->setFocusPolicy(Qt::ClickFocus);
  // A picture is read as the element it shows.
  for (Element_Kind k = 1; k <= kind_count_; ++k)
    if (const int id = kind_entry(group, k).picture_id; id != 0)
      if (QWidget* w = control(id)) w->setAccessibleName(qtext(element_title(group, k)));
}

// Fonts go to the controls that show text, which leaves out the pictures. The session is only read
// here; opening the dialog changes no selection.
void Selection_Dialog::setup() {
  Dialog_3D::setup();
  for (const Control_Template& c : dialog_template().controls)
    if (c.kind == Control_Kind::radio_button || c.kind == Control_Kind::label || c.kind == Control_Kind::push_button)
      apply_field_font({control(c.id)});
  // The button group keeps exactly one checked once one is.
  if (QRadioButton* preselected = radio(preselected_radio(group_, session_.selection))) preselected->setChecked(true);
}

void Selection_Dialog::ok() {
  // Starts all false, and only the first kind_count_ entries are passed on, so that a group of
  // three kinds never offers chosen_kind the five spare ones.
  std::array<bool, Most_Kinds> checked{};
  for (int k = 1; k <= kind_count_; ++k) {
    // Inside this class radio means the dialog's lookup by id, not the template helper above. A
    // button that is not found counts as unchecked.
    const QRadioButton* button = radio(radio_id(k));
    checked[static_cast<std::size_t>(k - 1)] = button && button->isChecked();
  }
  // Set on every OK, even when the same kind is chosen again.
  session_.selection_changed = true;
  const auto kinds = std::span<const bool>(checked).first(static_cast<std::size_t>(kind_count_));
  // The right side is worked out before the assignment, so chosen_kind still sees the kind that
  // was current when OK was pressed, possibly one of another group.
  session_.selection = {group_, chosen_kind(group_, kinds, session_.selection.kind)};
  end_dialog(Ok_Id);
}

// After OK selection_changed is still set on return; whoever calls this directly has to act on the
// flag and lower it.
void run_selection_dialog(QWidget* parent, Session& session, Element_Group group) {
  run_dialog<Selection_Dialog>(parent, selection_template(group), session, group);
}

void register_selection_commands(Frame_Commands& frame) {
  add_selection_templates();
  // group is captured by value because the command runs long after the loop has moved on; a
  // reference would dangle. The frame is captured by reference and must outlive its commands.
  for (Element_Group group = 1; group < Height_Group; ++group)
    frame.set_command(group_entry(group).menu_command, [&frame, group] {
      Session& session = frame.session();
      run_selection_dialog(frame.owner(), session, group);
      // Abbruch leaves the flag down, so the element window and the values typed there stay
      // untouched.
      if (session.selection_changed) {
        frame.rebuild_element_window();
        // Lowered only after the rebuild; left up, it would make the next Abbruch rebuild the
        // window as well.
        session.selection_changed = false;
      }
    });
  // Rebuilt also when the height difference is current already: typed
  // values go back to their defaults, as after OK in a dialog.
  frame.set_command(group_entry(Height_Group).menu_command, [&frame] {
    // No dialog runs here, so the command itself sets what ok() would have set: the flag and a
    // selection, with kind 1 fixed. The rebuild then starts from the same session state as after
    // an OK.
    Session& session = frame.session();
    session.selection_changed = true;
    session.selection = {Height_Group, 1};
    frame.rebuild_element_window();
    session.selection_changed = false;
  });
}
