// SPDX-License-Identifier: MIT
#include "run/json_output.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>

#include "run/result_schema.h"

namespace {

using Json = nlohmann::ordered_json;

// Fills the result with known values, writes it and parses the text back. Parsing into
// ordered_json matters: it keeps the members in the order of the text, where the plain json type
// would sort them by name and hide a wrong order.
TEST(Result_Json, HoldsEveryMemberOfTheSchemaInItsOrderThenTheReport) {
  Loss_Result result;
  Zeta_Results zeta;
  // Every member its own value, numbers that need all their digits.
  Real number = 0.1;
  for (const Result_Member& m : Result_Members) {
    switch (member_kind(m)) {
      case Member_Kind::number: set_member_value(m, result, zeta, number += 1.0 / 3); break;
      case Member_Kind::flag: set_member_value(m, result, zeta, m.name == "laminar"); break;
      case Member_Kind::text: set_member_value(m, result, zeta, std::string(m.name) + " Ä"); break;
    }
  }
  const std::string text = result_json(result, zeta, "Bericht");
  const Json j = Json::parse(text);
  // One more than the schema, for the report, which has no entry in Result_Members.
  ASSERT_EQ(j.size(), Result_Members.size() + 1);
  auto it = j.begin();
  for (const Result_Member& m : Result_Members) {
    SCOPED_TRACE(std::string(m.name));
    EXPECT_EQ(it.key(), m.name);
    const Member_Value value = member_value(m, result, zeta);
    switch (member_kind(m)) {
      case Member_Kind::number: {
        const Real read = it->get<Real>();
        // Compared as bytes, not with a tolerance, so a number written with too few digits fails
        // here, as would a lost sign of zero.
        EXPECT_EQ(std::memcmp(&read, &std::get<Real>(value), sizeof read), 0) << "every bit kept";
        break;
      }
      case Member_Kind::flag: EXPECT_EQ(it->get<bool>(), std::get<bool>(value)); break;
      case Member_Kind::text: EXPECT_EQ(it->get<std::string>(), std::get<std::string>(value)); break;
    }
    ++it;
  }
  EXPECT_EQ(it.key(), "report");
  EXPECT_TRUE(text.starts_with("{\n  \"velocity_1\": ")) << text;
  EXPECT_TRUE(text.ends_with(",\n  \"report\": \"Bericht\"\n}\n")) << text;
}

TEST(Result_Json, WritesTheReportAsAJsonString) {
  struct Case {
    std::string report;
    std::string written;
    const char* why;
  };
  // The report is the last member, so its text is searched together with the closing brace. The
  // literals are split before "b" because b is a hex digit and would be read as part of the
  // escape. The null character is added as a char, since a C string would end at it.
  const Case cases[] = {
      {"a\r\nb\tc", R"("a\r\nb\tc")", "line ends and tabs escaped"},
      {"\"DN 100\" \\ /", R"("\"DN 100\" \\ /")", "quotes and backslashes escaped, the slash not"},
      {"Fördermedium € 😀", "\"Fördermedium € 😀\"", "UTF-8 as it is"},
      {std::string("\x01") + '\0', R"("\u0001\u0000")", "other control characters as \\u"},
      {"a\xff"
       "b",
       "\"a\xef\xbf\xbd"
       "b\"",
       "a byte that is no UTF-8 becomes U+FFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string text = result_json({}, {}, c.report);
    EXPECT_NE(text.find("\n  \"report\": " + c.written + "\n}\n"), std::string::npos) << text;
  }
}

}  // namespace
