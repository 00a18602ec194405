// SPDX-License-Identifier: MIT
#include "element/catalogue.h"

#include <cassert>

#include "model/session.h"

namespace {

// ---- Fields, "label" = "default" in field order ----------------------------

constexpr Field_Definition Circular_Pipe[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Rohrlänge L in Meter:", "1,0"},
};
// Array order is field order: load_element_defaults copies entry 1 to field 1 and so on. Code that
// reads the fields by number depends on it, so do not reorder entries.
constexpr Field_Definition Rectangular_Pipe[] = {
    {"&1. Rohrbreite B in mm:", "100"},
    {"&2. Rohrhöhe H in mm:", "100"},
    {"&3. Rohrlänge L in Meter:", "1,0"},
};
constexpr Field_Definition Annulus[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Innendurchmesser Di in mm:", "50"},
    {"&3. Rohrlänge L in Meter:", "1,0"},
};
constexpr Field_Definition Channel[] = {
    {"&1. Kanalbreite B in mm:", "1000"},
    {"&2. Flüssigkeitshöhe H in mm:", "1000"},
    {"&3. Kanallänge L in Meter:", "1,0"},
};
// The defaults describe a square of 100 mm side: 0.1 m · 0.1 m is 0.01 m^2 and the perimeter is
// 0.4 m. Area and perimeter are in metres here, unlike the mm of the other cross-sections.
constexpr Field_Definition Other_Shape[] = {
    {"&1. Querschnitt A in m^2:", "0,01"},
    {"&2. Benetzter Umfang in Meter:", "0,4"},
    {"&3. Rohrlänge L in Meter:", "1,0"},
};

// The one field of most fittings.
constexpr Field_Definition Diameter_Only[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
};
constexpr Field_Definition Inlet_At_Angle[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Winkel w in Grad:", "45"},
};

constexpr Field_Definition Expansion_Sudden[] = {
    {"&1. Rohrdurchmesser D1 in mm:", "50"},
    {"&2. Rohrdurchmesser D2 in mm:", "100"},
};
// The angle is the half opening angle that zeta_gradual_expansion doubles. The defaults give 2·w =
// 20, so φ = 0.43 and ζ = 0.5625 · 0.43, about 0.242.
constexpr Field_Definition Expansion_Gradual[] = {
    {"&1. Rohrdurchmesser D1 in mm:", "50"},
    {"&2. Rohrdurchmesser D2 in mm:", "100"},
    {"&3. Winkel w in Grad:", "10"},
};
// Sudden and gradual contraction share these fields. D1 is the larger pipe, the reverse of the
// expansions, and the defaults give D1/D2 = 2.
constexpr Field_Definition Contraction[] = {
    {"&1. Rohrdurchmesser D1 in mm:", "100"},
    {"&2. Rohrdurchmesser D2 in mm:", "50"},
};

constexpr Field_Definition Circular_Bend[] = {
    {"&1. Rohrdurchmesser D in mm:", "50"},
    {"&2. Radius R in mm:", "100"},
    {"&3. Winkel w in Grad:", "90"},
};
constexpr Field_Definition Segment_Bend[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Winkel w in Grad:", "90"},
};
constexpr Field_Definition Cast_Iron_Bend[] = {
    {"&1. Nennweite DN in mm:", "100"},
};
// With these defaults the hydraulic diameter is 2·50·20 / 70 = 28.57 mm, so R/dh = 3.5 lies within
// the table's 1 to 10.
constexpr Field_Definition Rectangular_Bend[] = {
    {"&1. Rohrbreite B in mm:", "50"},
    {"&2. Rohrhöhe H in mm:", "20"},
    {"&3. Radius R in mm:", "100"},
    {"&4. Winkel w in Grad:", "90"},
};
constexpr Field_Definition Circular_Knee[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Abknickwinkel w in Grad:", "45"},
};
constexpr Field_Definition Rectangular_Knee[] = {
    {"&1. Rohrbreite B in mm:", "100"},
    {"&2. Rohrhöhe H in mm:", "100"},
    {"&3. Abknickwinkel w in Grad:", "45"},
};

constexpr Field_Definition Breeches_Straight[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Winkel w in Grad:", "45"},
};
constexpr Field_Definition Breeches_Curved[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Radius R in mm:", "100"},
};

// The second field is a plain count without a unit; the default 3 gives ζ = 0.6.
constexpr Field_Definition Bellows[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Anzahl der Wellen:", "3"},
};
// The length is in mm, not in metres as for the straight pipes, because ζ depends on L/D with both
// in one unit. The defaults give 2, hence 0.21.
constexpr Field_Definition U_Bend[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Rohrlänge L in mm:", "200"},
};

// H is the opening height, not the stroke closed: 50 of 100 mm is H/D = 0.5 and gives 2.06.
constexpr Field_Definition Gate_Valve[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Höhe H mm:", "50"},
};
// Plug cock and butterfly valve share the fields but not the range: angles end at 50 for the one
// and at 70 for the other. The default 30 gives 6.15 and 3.91.
constexpr Field_Definition Cock_Or_Butterfly[] = {
    {"&1. Rohrdurchmesser D in mm:", "100"},
    {"&2. Winkel w in Grad:", "30"},
};

// All three devices use the squared diameter ratio, here 0.25, which lies inside each of their
// tables.
constexpr Field_Definition Throttle[] = {
    {"&1. Rohrdurchmesser D1 in mm:", "100"},
    {"&2. Durchmesser D2 in mm:", "50"},
};

constexpr Field_Definition Height[] = {
    {"&1. Höhendifferenz H in Meter:", "10"},
};

// ---- Choices ----------------------------------------------------------------

constexpr Choice_Definition No_Choice{};
constexpr Choice_Definition Inlet_Edge{Choice_Mode::radio_upper, "Der Rohreinlauf ist: ", "scharfkantig", "gebrochen"};
// The order of the two texts carries meaning: 45 Grad must stay first, since the first option
// stands for Branch_Angle::degrees_45 in the ζ operations. The same holds for the venturi cone
// with 15 Grad.
constexpr Choice_Definition Branch_Angle{Choice_Mode::radio_upper, "Winkel w : ", "45 Grad", "90 Grad"};
constexpr Choice_Definition Lyra_Kind{Choice_Mode::radio_upper, "Art des Bogens:", "Glattrohr", "Faltrohr"};
constexpr Choice_Definition Valve_Making{Choice_Mode::radio_upper, "Das Ventil ist ", "geschmiedet", "gegossen"};
constexpr Choice_Definition Venturi_Angle{Choice_Mode::radio_lower, "Öffnungswinkel: ", "15 Grad", "30 Grad"};
// This mode is handled apart from the radio modes: load_element_defaults sets the texts but leaves
// first_option as it was.
constexpr Choice_Definition Surface{Choice_Mode::surface_question, "Die Rohroberfläche ist: ", "glatt", "rauh"};

// ---- Kinds: name, radio number and text, picture, bitmap, fields, choice ---

constexpr Kind_Entry Straight_Pipes[] = {
    {"kreisförmig", 621, "&Kreisförmiges Rohr", 601, 1601, Circular_Pipe, No_Choice},
    {"rechteckig", 622, "&Rechteck. Rohr", 602, 1602, Rectangular_Pipe, No_Choice},
    {"Kreisring", 623, "Kreisr&ing", 603, 1603, Annulus, No_Choice},
    {"Kanal", 624, "Ka&nal", 604, 1604, Channel, No_Choice},
    {"Sonstige Form", 625, "&Sonstige Form", 605, 1605, Other_Shape, No_Choice},
};

// 2.3 and 2.4 share their radio text; static texts in the dialog tell them apart.
constexpr Kind_Entry Inlets[] = {
    {"Kantiger Einlauf", 721, "&Kantiger Einlauf", 701, 1701, Diameter_Only, Inlet_Edge},
    {"Abgerundeter Einlauf", 722, "Abger&undeter Einlauf", 702, 1702, Diameter_Only, No_Choice},
    {"Kantig unter Winkel", 723, "Kantiger Einlauf", 703, 1703, Inlet_At_Angle, No_Choice},
    {"Weit vorstehend kantig", 724, "Kantiger Einlauf", 704, 1704, Diameter_Only, Inlet_Edge},
};

// A kind's number is its position in the row, counted from 1, so 3.2 is the second entry.
// Inserting or moving an entry renumbers the kinds after it.
constexpr Kind_Entry Cross_Sections[] = {
    {"Sprungartige Rohrerweiterung", 821, "&sprungartig", 801, 1801, Expansion_Sudden, No_Choice},
    {"Allmähliche Rohrerweiterung", 822, "a&llmählich", 802, 1802, Expansion_Gradual, No_Choice},
    {"Sprungartige Rohrverengung", 823, "s&prungartig", 803, 1803, Contraction, No_Choice},
    {"Allmähliche Rohrverengung", 824, "all&mählich", 804, 1804, Contraction, No_Choice},
};

// The dialog's radio text of 4.3 really reads "Graugruß".
constexpr Kind_Entry Bends[] = {
    {"Kreiskrümmer", 1121, "&Kreiskrümmer", 1101, 2101, Circular_Bend, Surface},
    {"Segmentkrümmer", 1122, "&Segmentkrümmer", 1102, 2102, Segment_Bend, No_Choice},
    {"Graugußkrümmer", 1123, "&Graugrußkrümmer", 1103, 2103, Cast_Iron_Bend, No_Choice},
    {"Rechteckkrümmer", 1124, "&Rechteckkrümmer", 1104, 2104, Rectangular_Bend, Surface},
    {"Kniestück, kreisförmig", 1125, "K&niestück, kreisfö.", 1105, 2105, Circular_Knee, Surface},
    {"Kniestück, rechteckig", 1126, "Kn&iestück, rechteck.", 1106, 2106, Rectangular_Knee, No_Choice},
};

// Only 5.5 and 5.6 carry the angle choice, and their diameter is the only field; the branch flow
// is not among the fields.
constexpr Kind_Entry Branches[] = {
    {"T-Stück scharfkantig", 1221, "&scharfkantig", 1201, 2201, Diameter_Only, No_Choice},
    {"T-Stück kugelförmig", 1222, "&kugelförmig", 1202, 2202, Diameter_Only, No_Choice},
    {"T-Stück abgerundet Boden gerade", 1223, "a&bgerundet", 1203, 2203, Diameter_Only, No_Choice},
    {"T-Stück kugelfö. Hals abgerundet", 1224, "k&ugelförmig", 1204, 2204, Diameter_Only, No_Choice},
    {"Abzweigstück Stromtrennung", 1225, "Strom&trennung", 1205, 2205, Diameter_Only, Branch_Angle},
    {"Abzweigstück Stromvereinigung", 1226, "Strom&vereinigung", 1206, 2206, Diameter_Only, Branch_Angle},
    {"Hosenrohr gerade", 1227, "&gerade", 1207, 2207, Breeches_Straight, No_Choice},
    {"Hosenrohr gekrümmt", 1228, "g&ekrümmt", 1208, 2208, Breeches_Curved, No_Choice},
};

constexpr Kind_Entry Expansion_Joints[] = {
    {"Wellrohrkompensator", 1321, "&Wellrohrkompensator", 1301, 2301, Bellows, No_Choice},
    {"Lyrabogen", 1322, "&Lyrabogen", 1302, 2302, Diameter_Only, Lyra_Kind},
    {"U-Bogen", 1323, "&U-Bogen", 1303, 2303, U_Bend, No_Choice},
};

// In these rows the radio number is the picture number plus 20 and the bitmap number the picture
// number plus 1000: 1404 goes with 1424 and 2404.
constexpr Kind_Entry Valves[] = {
    {"Geradsitzventil", 1421, "&Geradsitzventil", 1401, 2401, Diameter_Only, Valve_Making},
    {"Schrägsitzventil", 1422, "&Schrägsitzventil", 1402, 2402, Diameter_Only, No_Choice},
    {"Eckventil", 1423, "&Eckventil", 1403, 2403, Diameter_Only, No_Choice},
    {"Schieber", 1424, "S&chieber", 1404, 2404, Gate_Valve, No_Choice},
    {"Hahn", 1425, "&Hahn", 1405, 2405, Cock_Or_Butterfly, No_Choice},
    {"Klappe", 1426, "&Klappe", 1406, 2406, Cock_Or_Butterfly, No_Choice},
};

constexpr Kind_Entry Check_Valves[] = {
    {"Rückschlagventil, Geradsitz", 1521, "&Rückschlagventil", 1501, 2501, Diameter_Only, No_Choice},
    {"Rückschlagventil, Schrägsitz", 1522, "R&ückschlagventil", 1502, 2502, Diameter_Only, No_Choice},
    {"Rückschlagklappe", 1523, "Rückschlag&klappe", 1503, 2503, Diameter_Only, No_Choice},
};

// The picture numbers 1601 to 1603 equal bitmap numbers of the straight pipes. They stand in
// different columns, so a search for one of them finds both uses.
constexpr Kind_Entry Throttles[] = {
    {"Normblende", 1621, "Norm&blende", 1601, 2601, Throttle, No_Choice},
    {"Normdüse", 1622, "Norm&düse", 1602, 2602, Throttle, No_Choice},
    {"Normventuridüse", 1623, "Norm&venturidüse", 1603, 2603, Throttle, Venturi_Angle},
};

// Selected straight from the menu: no dialog, no radio button, no picture control.
constexpr Kind_Entry Heights[] = {
    {"", 0, "", 0, 2801, Height, No_Choice},
};

// ---- Groups -----------------------------------------------------------------

// Group 7's dialog caption says "Regelarmaturen" where its name says "Regelorgane".
constexpr Group_Entry Groups[] = {
    {"Gerade Rohre", 201, "&Gerade Rohre...", "GERADE", "Gerade Rohre", 620, Straight_Pipes},
    {"Rohreinläufe", 202, "Rohr&einläufe...", "EINLAUF", "Rohreinläufe", 720, Inlets},
    {"Querschnittsveränderungen", 203, "&Querschnittsänderungen...", "QUERSCHNITT", "Querschnittsveränderungen", 820,
     Cross_Sections},
    {"Rohrumlenkungen", 204, "Rohr&umlenkungen...", "UMLENKUNGEN", "Rohrumlenkungen", 1120, Bends},
    {"Rohrverzweigungen", 205, "Rohr&verzweigungen...", "VERZWEIGUNG", "Rohrverzweigungen", 1220, Branches},
    {"Dehnungsausgleicher", 206, "&Dehnungsausgleicher...", "DEHNUNG", "Dehnungsausgleicher", 1320, Expansion_Joints},
    {"Absperr- und Regelorgane", 207, "&Absperr- und Regelorgane...", "ABSPERRUNGEN", "Absperr- und Regelarmaturen",
     1420, Valves},
    {"Rückschlagarmaturen", 208, "&Rückschlagarmaturen...", "RUECKSCHLAG", "Rückschlagarmaturen", 1520, Check_Valves},
    {"Drosselgeräte", 209, "Dr&osselgeräte...", "DROSSEL", "Drosselgeräte", 1620, Throttles},
    {"Höhenunterschied", 210, "&Höhenunterschiede", "", "", 0, Heights},
};
// Guards the indexing in group_entry against a missing or extra row. It checks the count only, so
// the order of the groups must be kept by hand.
static_assert(std::size(Groups) == Group_Count);

}  // namespace

// Groups count from 1, the array from 0. The range is a precondition: the assert is gone when
// NDEBUG is defined, so test a doubtful number with is_valid_selection first.
const Group_Entry& group_entry(Element_Group group) {
  assert(group >= 1 && group <= Group_Count);
  return Groups[group - 1];
}

// The reference points into static tables and stays valid for the whole run. Most accessors below
// go through here and inherit its precondition.
const Kind_Entry& kind_entry(Element_Group group, Element_Kind kind) {
  assert(is_valid_selection(group, kind));
  return group_entry(group).kinds[static_cast<std::size_t>(kind - 1)];
}

// The group test must come first: && stops there on a bad group, before kind_count would index the
// table with it. Group 2 has four kinds, so 2.4 is valid and 2.5 is not.
bool is_valid_selection(Element_Group group, Element_Kind kind) {
  return group >= 1 && group <= Group_Count && kind >= 1 && kind <= kind_count(group);
}

std::string_view group_name(Element_Group group) { return group_entry(group).name; }

std::string_view kind_name(Element_Group group, Element_Kind kind) { return kind_entry(group, kind).name; }

// Takes any valid group. The cast gives a signed count that compares with kind numbers without
// mixing signedness.
int kind_count(Element_Group group) { return static_cast<int>(group_entry(group).kinds.size()); }

std::string element_title(Element_Group group, Element_Kind kind) {
  // Group 3's kind names say it all; 10.1 has no kind name, so its title ends in " - ".
  if (group == 3) return std::string(kind_name(group, kind));
  // 4.1 gives "Rohrumlenkungen - Kreiskrümmer", while 3.1 has already returned "Sprungartige
  // Rohrerweiterung" alone.
  return std::string(group_name(group)) + " - " + std::string(kind_name(group, kind));
}

int element_bitmap_id(Element_Group group, Element_Kind kind) { return kind_entry(group, kind).bitmap_id; }

std::span<const Field_Definition> field_definitions(Element_Group group, Element_Kind kind) {
  return kind_entry(group, kind).fields;
}

const Choice_Definition& choice_definition(Element_Group group, Element_Kind kind) {
  return kind_entry(group, kind).choice;
}

// Overwrites whatever was entered before, so call it when an element is chosen, not when its
// dialog is merely shown again. The selection must be valid.
void load_element_defaults(Element_Inputs& inputs, Element_Selection selection) {
  int n = 1;
  for (const Field_Definition& definition : field_definitions(selection.group, selection.kind)) {
    // Field numbers start at 1, like the numbers in the labels, hence n = 1 above.
    Element_Field& field = inputs.field(n++);
    field.label = definition.label;
    field.text = definition.default_text;
    // The default text is not parsed here. Zero keeps the previous element's number from standing
    // beside the new text until the text is read.
    field.value = 0;
  }
  // Fields the kind lacks keep their stale content; nobody reads them.

  const Choice_Definition& choice = choice_definition(selection.group, selection.kind);
  if (choice.mode == Choice_Mode::none) return;  // the old choice texts stay, unused
  inputs.choice.title = choice.title;
  inputs.choice.first_text = choice.first_option;
  inputs.choice.second_text = choice.second_option;
  // Radio buttons start with the first option checked; the question answers on every read.
  if (choice.mode != Choice_Mode::surface_question) inputs.choice.first_option = true;
}

void select_element(Session& session, Element_Selection selection) {
  // Selection and inputs have to change together, or the fields would be read as those of another
  // kind. Setting session.selection alone leaves the old labels and texts in place. Choosing the
  // same element again also resets its inputs.
  session.selection = selection;
  load_element_defaults(session.inputs, selection);
}
