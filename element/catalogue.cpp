#include "element/catalogue.h"
namespace {
constexpr Field_Definition f11[] = {{"&1. Rohrdurchmesser D in mm:", "100"}, {"&2. Rohrlänge L in Meter:", "1,0"}};
constexpr Kind_Entry k1[] = {{"kreisförmig", 621, "&Kreisförmiges Rohr", 601, 1601, f11, {}}};
constexpr Group_Entry groups[] = {{"Gerade Rohre", 201, "&Gerade Rohre...", "GERADE", "Gerade Rohre", 620, k1}};
}
const Group_Entry& group_entry(Element_Group) { return groups[0]; }
const Kind_Entry& kind_entry(Element_Group, Element_Kind) { return k1[0]; }
bool is_valid_selection(Element_Group g, Element_Kind k) { return g == 1 && k == 1; }
std::string_view group_name(Element_Group g) { return group_entry(g).name; }
std::string_view kind_name(Element_Group g, Element_Kind k) { return kind_entry(g, k).name; }
int kind_count(Element_Group) { return 1; }
std::string element_title(Element_Group g, Element_Kind k) { return std::string(group_name(g)) + " - " + std::string(kind_name(g, k)); }
int element_bitmap_id(Element_Group g, Element_Kind k) { return kind_entry(g, k).bitmap_id; }
std::span<const Field_Definition> field_definitions(Element_Group g, Element_Kind k) { return kind_entry(g, k).fields; }
const Choice_Definition& choice_definition(Element_Group g, Element_Kind k) { return kind_entry(g, k).choice; }
void load_element_defaults(Element_Inputs& in, Element_Selection s) { int n = 1; for (auto& f : field_definitions(s.group, s.kind)) { in.field(n).label = f.label; in.field(n).text = f.default_text; ++n; } }
