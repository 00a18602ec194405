// SPDX-License-Identifier: MIT
#include "run/result_schema.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "element/catalogue.h"
#include "model/session.h"
#include "run/calculation.h"
#include "support/script_host.h"

namespace {

// A value of the member's kind that no fresh record holds.
Member_Value changed_value(const Result_Member& m) {
  switch (member_kind(m)) {
    case Member_Kind::number: return Real{7.5};
    case Member_Kind::flag: return true;
    case Member_Kind::text: break;
  }
  return std::string("7,5");
}

TEST(Result_Schema, EachMemberHasANameAndAPlaceOfItsOwn) {
  std::set<std::string_view> names;
  for (const Result_Member& m : Result_Members) {
    SCOPED_TRACE(std::string(m.name));
    // insert reports false in its second part when the name is already in the set.
    EXPECT_TRUE(names.insert(m.name).second) << "named twice";
    // Both records start fresh for each member, so exactly one value differs from the fresh pair
    // when the inner loop compares them.
    Loss_Result result;
    Zeta_Results zeta;
    set_member_value(m, result, zeta, changed_value(m));
    // Only the member set reads as changed: no two members share a place.
    const Loss_Result fresh_result;
    const Zeta_Results fresh_zeta;
    // "Itself" is decided by address, so both loops must go by reference over the same array; a
    // copy of a member would never equal &m. The comparison has to be true for m and false for
    // every other member.
    for (const Result_Member& other : Result_Members)
      EXPECT_EQ(member_value(other, result, zeta) != member_value(other, fresh_result, fresh_zeta), &other == &m)
          << other.name;
  }
}

TEST(Result_Schema, EveryTextNamesANumberOfItsOwnRecord) {
  for (const Result_Member& m : Result_Members) {
    SCOPED_TRACE(std::string(m.name));
    // Numbers and flags are not derived from anything, so they carry no rule. They leave the loop
    // here, before shown_number is asked for the number behind a text.
    if (member_kind(m) != Member_Kind::text) {
      EXPECT_EQ(m.rule, Text_Rule::none);
      continue;
    }
    EXPECT_NE(m.rule, Text_Rule::none);
    const Result_Member& number = shown_number(m);
    EXPECT_EQ(member_kind(number), Member_Kind::number);
    EXPECT_EQ(result_part(number), result_part(m));
    EXPECT_EQ(std::string(number.name) + "_text", m.name);
  }
}

// Runs of every kind, one session after another as on the screen (the
// session keeps zeta values across runs): each kept result holds the texts
// the schema derives from its numbers.
TEST(Result_Schema, EveryRunKeepsTheTextsItsNumbersGive) {
  struct Variant {
    std::string flow;
    std::map<int, std::string> fields;
    bool first_option;
  };
  const Variant variants[] = {
      {"1", {}, true}, {"10", {}, false}, {"0,1", {}, true}, {"500", {}, true}, {"10", {{1, "-3"}}, true},
  };
  Session session;
  std::map<std::string_view, int> shown;  // runs that showed each text
  int runs = 0;
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    for (Element_Kind kind = 1; kind <= kind_count(g); ++kind) {
      for (const Variant& v : variants) {
        select_element(session, {g, kind});
        Script_Host host(session);
        host.medium_texts[Medium_Field::volume_flow] = v.flow;
        host.element_texts = v.fields;
        host.first_option = v.first_option;
        host.yes_no_answers = {v.first_option};
        host.branch_flow_answers = {"0,1"};
        run_calculation(session, host);
        // An input that is refused, such as one with -3 in field 1, can end without a result, and
        // then there is nothing to keep.
        if (host.results.empty()) continue;
        ++runs;
        const Kept_Result k = keep_result(session, host.results.back());
        SCOPED_TRACE(element_code_text(k.selection) + " at " + v.flow);
        for (const Result_Member& m : Result_Members) {
          if (member_kind(m) != Member_Kind::text) continue;
          // std::get throws if the member does not hold a string, so the kind check above must
          // come first.
          const std::string kept = std::get<std::string>(member_value(m, k.result, k.zeta));
          EXPECT_EQ(kept, derived_text(m, k)) << m.name;
          // Only texts that are not empty count: two empty texts agree as well, but prove nothing
          // about the rule.
          if (!kept.empty()) ++shown[m.name];
        }
        // The schema's own check must reach the same verdict as the loop above; null means that no
        // text disagrees.
        EXPECT_EQ(disagreeing_text(k), nullptr);
      }
    }
  }
  EXPECT_GT(runs, 100);
  for (const Result_Member& m : Result_Members) {
    if (member_kind(m) != Member_Kind::text) continue;
    // The subscript adds a zero for a text that was never counted, so it fails here by name. A
    // rule that no run exercises therefore cannot go unnoticed.
    EXPECT_GT(shown[m.name], 0) << m.name << " was never shown";
  }
}

}  // namespace
