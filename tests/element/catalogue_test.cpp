// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "element/catalogue.h"

namespace {

// The loops take their bounds from the catalogue itself, so a kind missing there would silently
// drop out of each test that walks this list. The fixed size of 43 checked in
// KindCountsOfEveryGroup guards against that.
std::vector<Element_Selection> all_selections() {
  std::vector<Element_Selection> all;
  for (Element_Group g = 1; g <= Group_Count; ++g)
    for (Element_Kind k = 1; k <= kind_count(g); ++k) all.push_back({g, k});
  return all;
}

}  // namespace

TEST(Catalogue, KindCountsOfEveryGroup) {
  // One entry per group, indexed by g - 1 because groups count from 1. A new group needs a new
  // entry here, or the loop reads past the array.
  const int expected[] = {5, 4, 4, 6, 8, 3, 6, 3, 3, 1};
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    EXPECT_EQ(kind_count(g), expected[g - 1]);
  }
  // The ten counts above add up to 43: 5 + 4 + 4 + 6 + 8 + 3 + 6 + 3 + 3 + 1.
  EXPECT_EQ(all_selections().size(), 43u);
}

TEST(Catalogue, ValidSelectionsAreExactlyTheListedKinds) {
  EXPECT_TRUE(is_valid_selection(1, 1));
  EXPECT_TRUE(is_valid_selection(5, 8));
  EXPECT_TRUE(is_valid_selection(10, 1));
  // Each refused pair lies one step outside a limit. Kind 6 exists in groups 4, 5 and 7 but not in
  // group 1, so the upper limit for a kind has to depend on its group.
  EXPECT_FALSE(is_valid_selection(0, 1));
  EXPECT_FALSE(is_valid_selection(11, 1));
  EXPECT_FALSE(is_valid_selection(1, 0));
  EXPECT_FALSE(is_valid_selection(1, 6));
  EXPECT_FALSE(is_valid_selection(10, 2));
}

TEST(Catalogue, TitlesOfGroupThreeAndTheHeightDifference) {
  struct Case {
    Element_Selection s;
    const char* title;
    const char* why;
  };
  // The usual heading is the group name, " - " and the kind name. Group 3 drops the first two
  // parts, and 10.1 keeps them although its kind name is empty, which leaves the trailing blank.
  const Case cases[] = {
      {{1, 1}, "Gerade Rohre - kreisförmig", "group name, dash, kind name"},
      {{3, 1}, "Sprungartige Rohrerweiterung", "group 3 shows the kind name alone"},
      {{3, 3}, "Sprungartige Rohrverengung", "group 3 shows the kind name alone"},
      {{4, 3}, "Rohrumlenkungen - Graugußkrümmer", "the kind name, not the dialog's radio text"},
      {{7, 4}, "Absperr- und Regelorgane - Schieber", "group 7's name, not its dialog caption"},
      {{10, 1}, "Höhenunterschied - ", "10.1 has no kind name, so the heading ends in a blank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(element_title(c.s.group, c.s.kind), c.title);
  }
}

TEST(Catalogue, GroupSevenCaptionDiffersFromItsName) {
  EXPECT_EQ(group_name(7), "Absperr- und Regelorgane");
  EXPECT_EQ(group_entry(7).dialog_caption, "Absperr- und Regelarmaturen");
  EXPECT_EQ(group_entry(7).menu_text, "&Absperr- und Regelorgane...");
  // Group 10 is left out because it is selected without a dialog, and group 7 is the one exception
  // among the others, with its two differing texts pinned above.
  for (Element_Group g = 1; g <= 9; ++g) {
    if (g == 7) continue;
    SCOPED_TRACE("group " + std::to_string(g) + ": caption is the group name");
    EXPECT_EQ(group_entry(g).dialog_caption, group_name(g));
  }
}

TEST(Catalogue, MenuCommandsFollowTheGroupNumber) {
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    EXPECT_EQ(group_entry(g).menu_command, 200 + g);
  }
  EXPECT_EQ(group_entry(3).menu_text, "&Querschnittsänderungen...");
  // This text has no trailing dots, unlike the entries of groups 3 and 7: the usual menu
  // convention keeps them for commands that open a dialog, and group 10 has none.
  EXPECT_EQ(group_entry(10).menu_text, "&Höhenunterschiede");
  EXPECT_TRUE(group_entry(10).dialog_resource.empty()) << "10.1 is selected without a dialog";
}

TEST(Catalogue, RadioPictureAndBitmapNumbersHangTogether) {
  // The bases do not rise in even steps (820 is followed by 1120), so they are listed rather than
  // computed. There are nine, indexed by group - 1.
  const int bases[] = {620, 720, 820, 1120, 1220, 1320, 1420, 1520, 1620};
  for (Element_Selection s : all_selections()) {
    // The height group has no radio base in the table and its control numbers are 0, so it must be
    // skipped before the lookup and before the arithmetic below.
    if (s.group == Height_Group) continue;
    SCOPED_TRACE(element_code_text(s));
    const Kind_Entry& k = kind_entry(s.group, s.kind);
    EXPECT_EQ(group_entry(s.group).radio_base, bases[s.group - 1]);
    // For 4.1 the chain runs 1120 + 1 = 1121 for the radio button, 1121 - 20 = 1101 for the
    // picture control and 1101 + 1000 = 2101 for the bitmap. Changing one number means moving the
    // others with it.
    EXPECT_EQ(k.radio_id, bases[s.group - 1] + s.kind) << "radio = base + kind";
    EXPECT_EQ(k.picture_id, k.radio_id - 20) << "picture = radio - 20";
    EXPECT_EQ(element_bitmap_id(s.group, s.kind), k.picture_id + 1000) << "bitmap = picture + 1000";
  }
}

TEST(Catalogue, BitmapsAreDistinctAndTheHeightHasNoDialogControls) {
  // Group 9's picture controls reuse group 1's numbers, but the bitmaps never collide.
  std::set<int> bitmaps;
  for (Element_Selection s : all_selections()) bitmaps.insert(element_bitmap_id(s.group, s.kind));
  // A set drops duplicates, so 43 entries for 43 selections means that no two kinds share a
  // bitmap. The picture controls of group 9 start at 1601, which is also the bitmap number of 1.1,
  // so the two kinds of number must not be mixed.
  EXPECT_EQ(bitmaps.size(), 43u);

  EXPECT_EQ(element_bitmap_id(1, 1), 1601);
  EXPECT_EQ(element_bitmap_id(4, 1), 2101);
  EXPECT_EQ(element_bitmap_id(9, 3), 2603);
  // 10.1 has a bitmap of its own although its picture control is 0, so this number does not follow
  // from the picture + 1000 rule.
  EXPECT_EQ(element_bitmap_id(10, 1), 2801);
  EXPECT_EQ(kind_entry(10, 1).radio_id, 0);
  EXPECT_EQ(kind_entry(10, 1).picture_id, 0);
  EXPECT_EQ(kind_name(10, 1), "");
}

TEST(Catalogue, RadioTextsAreTheDialogsOwnWording) {
  // The radio text and the kind name are separate strings, each compared letter by letter. Neither
  // can be derived from the other by removing the ampersand.
  EXPECT_EQ(kind_entry(4, 3).radio_text, "&Graugrußkrümmer");
  EXPECT_EQ(kind_name(4, 3), "Graugußkrümmer");
  // 2.3 and 2.4 carry the same radio text, so a kind can't be looked up by its wording, only by
  // its number.
  EXPECT_EQ(kind_entry(2, 3).radio_text, "Kantiger Einlauf");
  EXPECT_EQ(kind_entry(2, 4).radio_text, "Kantiger Einlauf");
  EXPECT_EQ(kind_entry(4, 5).radio_text, "K&niestück, kreisfö.");
}

TEST(Catalogue, FieldsAreNumberedAndFitTheirLimits) {
  for (Element_Selection s : all_selections()) {
    SCOPED_TRACE(element_code_text(s));
    auto fields = field_definitions(s.group, s.kind);
    // These are assertions rather than expectations because the loop below would otherwise run
    // over a list of the wrong size.
    ASSERT_GE(fields.size(), 1u);
    ASSERT_LE(fields.size(), std::size_t{Max_Fields});
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // The prefix is four characters long only while the field number has a single digit, as in
      // "&1. ". The comparison above the length limits relies on that.
      const std::string prefix = "&" + std::to_string(i + 1) + ". ";
      EXPECT_EQ(fields[i].label.substr(0, 4), prefix) << "the label's mnemonic is its field digit";
      EXPECT_LE(text_length(fields[i].label), 35u);
      EXPECT_LE(text_length(fields[i].default_text), std::size_t{Field_Text_Capacity});
      // An empty entry counts as unreadable when the window is read, so a kind with an empty
      // default would fail before the user had typed anything.
      EXPECT_FALSE(fields[i].default_text.empty());
    }
    EXPECT_LE(text_length(kind_name(s.group, s.kind)), 40u);
    EXPECT_LE(text_length(group_name(s.group)), 30u);
    // The lookup is made for kinds without a choice too, so the catalogue must return a definition
    // for each valid selection, with its mode set to none where there is nothing to choose.
    const Choice_Definition& c = choice_definition(s.group, s.kind);
    EXPECT_LE(text_length(c.title), 25u);
    EXPECT_LE(text_length(c.first_option), 21u);
    EXPECT_LE(text_length(c.second_option), 21u);
  }
}

TEST(Catalogue, HowEachKindTakesItsChoice) {
  struct Case {
    Element_Selection s;
    Choice_Mode mode;
    const char* title;
    const char* first;
    const char* second;
  };
  const Case with_choice[] = {
      {{2, 1}, Choice_Mode::radio_upper, "Der Rohreinlauf ist: ", "scharfkantig", "gebrochen"},
      {{2, 4}, Choice_Mode::radio_upper, "Der Rohreinlauf ist: ", "scharfkantig", "gebrochen"},
      {{4, 1}, Choice_Mode::surface_question, "Die Rohroberfläche ist: ", "glatt", "rauh"},
      {{4, 4}, Choice_Mode::surface_question, "Die Rohroberfläche ist: ", "glatt", "rauh"},
      {{4, 5}, Choice_Mode::surface_question, "Die Rohroberfläche ist: ", "glatt", "rauh"},
      {{5, 5}, Choice_Mode::radio_upper, "Winkel w : ", "45 Grad", "90 Grad"},
      {{5, 6}, Choice_Mode::radio_upper, "Winkel w : ", "45 Grad", "90 Grad"},
      {{6, 2}, Choice_Mode::radio_upper, "Art des Bogens:", "Glattrohr", "Faltrohr"},
      {{7, 1}, Choice_Mode::radio_upper, "Das Ventil ist ", "geschmiedet", "gegossen"},
      {{9, 3}, Choice_Mode::radio_lower, "Öffnungswinkel: ", "15 Grad", "30 Grad"},
  };
  // Remembers the kinds covered by the table so that the second loop can demand Choice_Mode::none
  // from the rest. A choice added to the catalogue but not to the table fails there.
  std::set<std::string> listed;
  for (const Case& c : with_choice) {
    SCOPED_TRACE(element_code_text(c.s));
    listed.insert(element_code_text(c.s));
    const Choice_Definition& d = choice_definition(c.s.group, c.s.kind);
    EXPECT_EQ(d.mode, c.mode);
    // Titles are compared with their trailing blanks, which differ from kind to kind: "Winkel w :
    // " ends in one, "Art des Bogens:" does not.
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.first_option, c.first);
    EXPECT_EQ(d.second_option, c.second);
  }
  for (Element_Selection s : all_selections()) {
    if (listed.count(element_code_text(s))) continue;
    SCOPED_TRACE(element_code_text(s) + " has no choice");
    EXPECT_EQ(choice_definition(s.group, s.kind).mode, Choice_Mode::none);
  }
}

TEST(Catalogue, DefaultsOfExpansionsContractionsAndTheCircularBend) {
  struct Case {
    Element_Selection s;
    std::vector<std::pair<std::string, std::string>> fields;
    const char* why;
  };
  const Case cases[] = {
      {{3, 1},
       {{"&1. Rohrdurchmesser D1 in mm:", "50"}, {"&2. Rohrdurchmesser D2 in mm:", "100"}},
       "an expansion starts with the smaller D1"},
      {{3, 3},
       {{"&1. Rohrdurchmesser D1 in mm:", "100"}, {"&2. Rohrdurchmesser D2 in mm:", "50"}},
       "a contraction starts with the larger D1"},
      {{4, 1},
       {{"&1. Rohrdurchmesser D in mm:", "50"}, {"&2. Radius R in mm:", "100"}, {"&3. Winkel w in Grad:", "90"}},
       "the circular bend alone starts with D 50"},
      {{4, 4},
       {{"&1. Rohrbreite B in mm:", "50"},
        {"&2. Rohrhöhe H in mm:", "20"},
        {"&3. Radius R in mm:", "100"},
        {"&4. Winkel w in Grad:", "90"}},
       "the only kind with four fields"},
      {{10, 1}, {{"&1. Höhendifferenz H in Meter:", "10"}}, "the height difference has one field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh object for each case keeps texts of the previous kind out of the comparison, since
    // loading leaves fields the new kind lacks untouched.
    Element_Inputs inputs;
    load_element_defaults(inputs, c.s);
    ASSERT_EQ(field_definitions(c.s.group, c.s.kind).size(), c.fields.size());
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      const Element_Field& f = inputs.field(static_cast<int>(i + 1));
      EXPECT_EQ(f.label, c.fields[i].first);
      EXPECT_EQ(f.text, c.fields[i].second);
    }
  }
}

TEST(Catalogue, EveryOtherDiameterFieldStartsAtOneHundred) {
  for (Element_Selection s : all_selections()) {
    auto fields = field_definitions(s.group, s.kind);
    // Only kinds whose first field has exactly this label are compared. Labels with D1 or
    // "Rohrbreite B" differ and are passed over.
    if (fields[0].label != "&1. Rohrdurchmesser D in mm:") continue;
    SCOPED_TRACE(element_code_text(s));
    EXPECT_EQ(fields[0].default_text, (s == Element_Selection{4, 1}) ? "50" : "100");
  }
}

TEST(Catalogue, LoadingDefaultsResetsValuesAndLeavesMissingFieldsStale) {
  Element_Inputs inputs;
  // 1.2 comes first because it has three fields and 1.1 only two. Field 3 is thus filled once and
  // then left out of the second load.
  load_element_defaults(inputs, {1, 2});
  inputs.field(1).value = 123;
  inputs.field(1).text = "123";
  inputs.field(3).text = "7,5";
  load_element_defaults(inputs, {1, 1});
  EXPECT_EQ(inputs.field(1).text, "100");
  // Loading writes the text "100" but sets the number to 0. The value only follows from the text
  // once the window has been read, so nothing should calculate with it before that.
  EXPECT_EQ(inputs.field(1).value, 0.0);
  EXPECT_EQ(inputs.field(3).text, "7,5") << "1.1 has no field 3; it keeps what it held";
  EXPECT_EQ(inputs.field(3).label, "&3. Rohrlänge L in Meter:");
}

TEST(Catalogue, SwitchingToAKindWithoutChoiceKeepsTheOldChoiceTexts) {
  Element_Inputs inputs;
  load_element_defaults(inputs, {2, 1});
  // Set to false, the opposite of the preselection, so that a reset by the second load would show
  // up below.
  inputs.choice.first_option = false;
  load_element_defaults(inputs, {1, 1});
  EXPECT_EQ(inputs.choice.title, "Der Rohreinlauf ist: ");
  EXPECT_EQ(inputs.choice.first_text, "scharfkantig");
  EXPECT_EQ(inputs.choice.second_text, "gebrochen");
  EXPECT_FALSE(inputs.choice.first_option) << "nothing reads the choice of 1.1, so nothing resets it";
}

TEST(Catalogue, RadioKindsPreselectTheFirstOption) {
  Element_Inputs inputs;
  // Starting from false proves that the true below comes from loading 9.3 and not from the initial
  // state.
  inputs.choice.first_option = false;
  load_element_defaults(inputs, {9, 3});
  EXPECT_TRUE(inputs.choice.first_option);
  EXPECT_EQ(inputs.choice.title, "Öffnungswinkel: ");
  EXPECT_EQ(choice_definition(9, 3).mode, Choice_Mode::radio_lower) << "9.3's buttons sit below field 2";

  // The surface question answers on every read; building the window writes only its texts.
  inputs.choice.first_option = false;
  load_element_defaults(inputs, {4, 1});
  EXPECT_EQ(inputs.choice.title, "Die Rohroberfläche ist: ");
  EXPECT_EQ(inputs.choice.first_text, "glatt");
  EXPECT_EQ(inputs.choice.second_text, "rauh");
}
