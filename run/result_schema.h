// SPDX-License-Identifier: MIT
// The members of a result (Loss_Result) and of its zeta values
// (Zeta_Results), listed once: the case file writes and reads them by this
// table and the command line's JSON writes them. Each display text names the
// number it shows, the rule of the run that formats it and the elements whose
// run shows it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "model/calc_state.h"
#include "model/kept_result.h"

// A member's place in its record.
using Result_Member_Place = std::variant<Real Loss_Result::*, bool Loss_Result::*, std::string Loss_Result::*,
                                         Real Zeta_Results::*, std::string Zeta_Results::*>;

enum class Member_Kind { number, flag, text };

// How the run formats a display text from its number.
enum class Text_Rule { none, velocity, reynolds, lambda, loss, zeta };

// The elements whose run shows a text; for the others it stays empty.
enum class Shown_For {
  every_element,
  flowing_elements,  // all but the height difference
  group_1,
  group_3,
  zeta_groups,  // 2 to 9
  branch_pieces,
};

struct Result_Member {
  std::string_view name;
  Result_Member_Place place;
  // A display text only: the number it shows, how, and for which elements.
  Result_Member_Place shows{};
  Text_Rule rule = Text_Rule::none;
  Shown_For shown_for = Shown_For::every_element;
};

// In the order the files and the JSON list them: the result's numbers, flags
// and texts, then the zeta values.
inline constexpr std::array<Result_Member, 20> Result_Members = {{
    {"velocity_1", &Loss_Result::velocity_1},
    {"velocity_2", &Loss_Result::velocity_2},
    {"reynolds_1", &Loss_Result::reynolds_1},
    {"reynolds_2", &Loss_Result::reynolds_2},
    {"lambda", &Loss_Result::lambda},
    {"loss_1", &Loss_Result::loss_1},
    {"loss_2", &Loss_Result::loss_2},
    {"in_millibar", &Loss_Result::in_millibar},
    {"laminar", &Loss_Result::laminar},
    {"velocity_1_text", &Loss_Result::velocity_1_text, &Loss_Result::velocity_1, Text_Rule::velocity,
     Shown_For::flowing_elements},
    {"velocity_2_text", &Loss_Result::velocity_2_text, &Loss_Result::velocity_2, Text_Rule::velocity,
     Shown_For::group_3},
    {"reynolds_1_text", &Loss_Result::reynolds_1_text, &Loss_Result::reynolds_1, Text_Rule::reynolds,
     Shown_For::flowing_elements},
    {"reynolds_2_text", &Loss_Result::reynolds_2_text, &Loss_Result::reynolds_2, Text_Rule::reynolds,
     Shown_For::group_3},
    {"lambda_text", &Loss_Result::lambda_text, &Loss_Result::lambda, Text_Rule::lambda, Shown_For::group_1},
    {"loss_1_text", &Loss_Result::loss_1_text, &Loss_Result::loss_1, Text_Rule::loss, Shown_For::every_element},
    {"loss_2_text", &Loss_Result::loss_2_text, &Loss_Result::loss_2, Text_Rule::loss, Shown_For::branch_pieces},
    {"zeta", &Zeta_Results::zeta},
    {"zeta_text", &Zeta_Results::zeta_text, &Zeta_Results::zeta, Text_Rule::zeta, Shown_For::zeta_groups},
    {"zeta_branch", &Zeta_Results::zeta_branch},
    {"zeta_branch_text", &Zeta_Results::zeta_branch_text, &Zeta_Results::zeta_branch, Text_Rule::zeta,
     Shown_For::branch_pieces},
}};

// The record a member lies in: Loss_Result or Zeta_Results.
enum class Result_Part { result, zeta };

Member_Kind member_kind(const Result_Member& m);
Result_Part result_part(const Result_Member& m);

// The number a text member shows.
const Result_Member& shown_number(const Result_Member& text);

// What a member holds, by its kind.
using Member_Value = std::variant<Real, bool, std::string>;
Member_Value member_value(const Result_Member& m, const Loss_Result& result, const Zeta_Results& zeta);
// value must be of the member's kind.
void set_member_value(const Result_Member& m, Loss_Result& result, Zeta_Results& zeta, Member_Value value);

// The text a run of k's element shows for a text member, from its number;
// empty where that run leaves it empty.
std::string derived_text(const Result_Member& m, const Kept_Result& k);

// The first text member of k that is not the text its number gives, or null.
const Result_Member* disagreeing_text(const Kept_Result& k);
