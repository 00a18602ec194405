// SPDX-License-Identifier: MIT
// Every kind fed with random field texts through the whole run: it must never
// crash, and a report must never show a value that is not a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

#include "element/catalogue.h"
#include "model/session.h"
#include "run/calculation.h"
#include "support/script_host.h"

namespace {

// Texts that reach the limits of the conversion and of the tables.
const char* const Field_Texts[] = {
    "",      "abc", "1e309", "1e-99", "1E99", "-1",   "-0,5",  "0",     "0,0", "1",    "5",  "10",   "45", "90",
    "100",   "180", "1000",  "99999", "1e-5", "3e38", "-1e99", "1,5,2", "12a", "+7",   ".5", "5.",   "1E", "-",
    "0,125", "1,0", "9e307", "2e-38", "200",  "50",   "25",    "0,001", "70",  "10,0", "7",  "1e10",
};

const char* const Medium_Texts[] = {
    "1,0", "0", "-1", "1e-99", "1e99", "999,8", "1000", "abc", "1e-300", "1e300", "0,001", "50",
};

// Takes its own copy of the text because it lowers the case in place. The search is for bare
// letter groups, so it also matches inside a longer word: it works only while no report wording
// contains "nan" or "inf".
bool shows_non_number(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // the bytes of an umlaut can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

}  // namespace

TEST(Random_Inputs, NoKindShowsAValueThatIsNotANumber) {
  // The fixed seed repeats the same draws on every run with the same standard library. All rounds
  // share this one generator, so adding or removing a draw changes the inputs of everything after
  // it.
  std::mt19937 random(20261222);
  auto pick = [&](const auto& list) {
    // Both bounds of the distribution are inclusive, hence the - 1.
    return std::string(list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)]);
  };
  int reports = 0;
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      for (int round = 0; round < 150; ++round) {
        Session session;
        select_element(session, {g, k});
        Script_Host host{session};
        const int fields = static_cast<int>(field_definitions(g, k).size());
        // Fields count from 1. Every fourth round changes just one of them: with 3 fields, round 8
        // changes field 1 + 8 % 3 = 3. The other rounds change all of them. A kind without fields
        // never enters the loop, so the remainder is never taken by zero.
        for (int n = 1; n <= fields; ++n)
          if (round % 4 != 0 || n == 1 + round % fields) host.element_texts[n] = pick(Field_Texts);
        if (round % 3 == 0) host.medium_texts[Medium_Field::volume_flow] = pick(Medium_Texts);
        if (round % 5 == 0) host.medium_texts[Medium_Field::density] = pick(Medium_Texts);
        if (round % 7 == 0) host.medium_texts[Medium_Field::viscosity] = pick(Medium_Texts);
        host.first_option = round % 2 == 0;
        host.yes_no_answers = {round % 3 != 0};
        host.roughness_answers = {pick(Field_Texts), std::string("0")};
        host.branch_flow_answers = {pick(Field_Texts), std::string("0")};
        run_calculation(session, host);

        SCOPED_TRACE(testing::Message() << "kind " << g << "." << k << " round " << round);
        ASSERT_LE(host.reports.size(), 1u);
        // A run that gives a report leaves its window open, and a run that gives none must close
        // whatever it opened.
        EXPECT_EQ(host.windows_opened - host.windows_closed, static_cast<int>(host.reports.size()));
        if (!host.reports.empty()) {
          ++reports;
          EXPECT_FALSE(shows_non_number(host.reports[0])) << host.reports[0];
        }
      }
    }
  }
  // Without this the test would pass even if every input were refused and no report were ever
  // looked at.
  EXPECT_GT(reports, 500);  // the random texts reach the calculation often enough
}
