// SPDX-License-Identifier: MIT
#include "run/result_schema.h"

#include <type_traits>
#include <utility>

namespace {

// The record a member's place lies in.
template <class T, class Result, class Zeta>
Result& owner(T Loss_Result::*, Result& result, Zeta&) {
  // The class in the member pointer's type selects the overload at compile time, so callers can
  // pass both records and need no branch of their own.
  return result;
}
template <class T, class Result, class Zeta>
Zeta& owner(T Zeta_Results::*, Result&, Zeta& zeta) {
  return zeta;
}

// Only the pointer's type counts, not its value. A type other than Real and bool is taken as text.
template <class T, class Record>
constexpr Member_Kind kind_of(T Record::*) {
  if constexpr (std::is_same_v<T, Real>) return Member_Kind::number;
  else if constexpr (std::is_same_v<T, bool>) return Member_Kind::flag;
  else return Member_Kind::text;
}

Member_Value value_at(const Result_Member_Place& place, const Loss_Result& result, const Zeta_Results& zeta) {
  // The lambda names its return type because std::visit needs the same type from every
  // alternative, while the members are Real, bool or string.
  return std::visit([&](auto p) -> Member_Value { return owner(p, result, zeta).*p; }, place);
}

bool shown(Shown_For shown_for, Element_Selection s) {
  switch (shown_for) {
    case Shown_For::every_element: return true;
    case Shown_For::flowing_elements: return s.group != Height_Group;
    case Shown_For::group_1: return s.group == 1;
    case Shown_For::group_3: return s.group == 3;
    case Shown_For::zeta_groups: return s.group >= 2 && s.group < Height_Group;
    case Shown_For::branch_pieces: return is_branch_piece(s);
  }
  return false;
}

}  // namespace

Member_Kind member_kind(const Result_Member& m) {
  return std::visit([](auto place) { return kind_of(place); }, m.place);
}

Result_Part result_part(const Result_Member& m) {
  // Zeta_Results has only numbers and texts in the place variant, so these two tests cover it.
  const bool zeta = std::holds_alternative<Real Zeta_Results::*>(m.place) ||
                    std::holds_alternative<std::string Zeta_Results::*>(m.place);
  return zeta ? Result_Part::zeta : Result_Part::result;
}

const Result_Member& shown_number(const Result_Member& text) {
  // Places are equal only if both the alternative and the pointer match: loss_1_text shows
  // &Loss_Result::loss_1 and so finds the row "loss_1".
  for (const Result_Member& m : Result_Members)
    if (m.place == text.shows) return m;
  // Here the result refers to the caller's argument, which must outlive its use.
  return text;  // the table names no other number
}

Member_Value member_value(const Result_Member& m, const Loss_Result& result, const Zeta_Results& zeta) {
  return value_at(m.place, result, zeta);
}

void set_member_value(const Result_Member& m, Loss_Result& result, Zeta_Results& zeta, Member_Value value) {
  std::visit(
      [&](auto place) {
        auto& member = owner(place, result, zeta).*place;
        // std::get throws std::bad_variant_access if value is of another kind, before the member
        // is changed.
        member = std::get<std::remove_reference_t<decltype(member)>>(std::move(value));
      },
      m.place);
}

std::string derived_text(const Result_Member& m, const Kept_Result& k) {
  // This test must come before the read below: a member without a rule has a null pointer in
  // shows, which must not be followed.
  if (m.rule == Text_Rule::none || !shown(m.shown_for, k.selection)) return "";
  const Real number = std::get<Real>(value_at(m.shows, k.result, k.zeta));
  switch (m.rule) {
    case Text_Rule::velocity: return velocity_display_text(number);
    case Text_Rule::reynolds: return reynolds_text(number);
    case Text_Rule::lambda: return lambda_display_text(number);
    case Text_Rule::loss: return loss_display_text(number);
    // The zeta format depends on the element and its choice as well as on the number.
    case Text_Rule::zeta: return zeta_display_text(k.selection, k.first_option, number);
    case Text_Rule::none: break;
  }
  return "";
}

// Texts are compared exactly, and one the element does not show must be empty: a filled zeta_text
// in group 1 is reported. The pointer leads into the constant table, so it stays valid after k is
// gone.
const Result_Member* disagreeing_text(const Kept_Result& k) {
  for (const Result_Member& m : Result_Members)
    if (member_kind(m) == Member_Kind::text &&
        std::get<std::string>(member_value(m, k.result, k.zeta)) != derived_text(m, k))
      return &m;
  return nullptr;
}
