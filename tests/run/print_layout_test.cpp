// SPDX-License-Identifier: MIT
#include "run/print_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "element/catalogue.h"
#include "model/session.h"
#include "run/calculation.h"
#include "run/report.h"
#include "support/script_host.h"

namespace {

// Ten units a character (an umlaut is one character), tab stops every 80.
std::size_t characters(std::string_view text) {
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so counting the other bytes counts
  // characters. "ä" is C3 A4: the first byte counts, the second does not, and the width comes to
  // 10 rather than 20.
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Each call builds a fresh value, so a test may change its own copy freely. Only the page height
// varies from test to test, because it decides how many lines fit on a page.
Print_Metrics metrics(double page_height = 3508) {
  Print_Metrics m;
  m.line_height = 60;
  m.average_char_width = 10;
  m.page_height = page_height;
  m.text_width = [](std::string_view text) { return 10.0 * static_cast<double>(characters(text)); };
  return m;
}

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Print_Layout, LinesSplitAtEveryKindOfLineBreak) {
  struct Case {
    std::string report;
    std::vector<std::string> lines;
    const char* why;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}, "CR LF, as the report has it"},
      {"a\nb\rc", {"a", "b", "c"}, "LF and CR alone"},
      {"Titel\r\n\r\nWert", {"Titel", "", "Wert"}, "the empty line after the title"},
      {"a\r\n", {"a", ""}, "a final line break leaves an empty last line, as in the edit"},
      {"", {""}, "an empty report is one empty line"},
      {"\r\n\r\n", {"", "", ""}, "only line breaks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(report_lines(c.report), c.lines);
  }
}

TEST(Print_Layout, LinesAreCutAtTheLineBufferWithoutSplittingACharacter) {
  const std::string long_ascii = repeated("x", 250);
  // Only the first line is looked at: 202 of the 250 characters remain in it.
  EXPECT_EQ(report_lines(long_ascii).at(0), repeated("x", 202));
  EXPECT_EQ(report_lines(repeated("x", 202)).at(0), repeated("x", 202)) << "exactly full stays whole";

  // 'ä' is two bytes: 202 characters are 404 bytes, and the cut falls between characters.
  const std::vector<std::string> umlauts = report_lines(repeated("ä", 203) + "\r\nnext");
  // The size is asserted before the indexing below, since reading umlauts[1] from a shorter vector
  // would be undefined behaviour.
  ASSERT_EQ(umlauts.size(), 2u);
  EXPECT_EQ(umlauts[0], repeated("ä", 202));
  EXPECT_EQ(umlauts[1], "next") << "the cut keeps the following line";

  // 201 letters and the degree sign make 202 characters but 203 bytes. The sign is kept whole and
  // only the C is cut, so the limit counts characters even where one- and two-byte characters mix.
  const std::string mixed = repeated("a", 201) + "°C";
  EXPECT_EQ(report_lines(mixed).at(0), repeated("a", 201) + "°");
}

TEST(Print_Layout, TabsGoToTheNextStopRightOfTheText) {
  struct Case {
    std::string line;
    std::vector<Print_Run> runs;
    const char* why;
  };
  // Stops are counted from the left edge at 300, so they lie at 380, 460, 540 and so on. "ab" ends
  // at 320 and its tab moves to 380. "abcdefgh" ends exactly on 380, and since a stop must lie
  // right of the text, its tab moves to 460.
  const Case cases[] = {
      {"Wert", {{300, "Wert"}}, "no tab: one piece at the left edge"},
      {"", {}, "an empty line has no pieces"},
      {"ab\tc", {{300, "ab"}, {380, "c"}}, "2 characters, then the first stop"},
      {"abcdefgh\tc", {{300, "abcdefgh"}, {460, "c"}}, "text ending on a stop goes on to the next one"},
      {"\tc", {{380, "c"}}, "a leading tab moves to the first stop"},
      {"a\t\tb", {{300, "a"}, {460, "b"}}, "two tabs, two stops"},
      {"Rohrrauhigkeit in mm:\t\t0,1",
       {{300, "Rohrrauhigkeit in mm:"}, {620, "0,1"}},
       "a report line: 210 → 540 → 620"},
      {"ä\tb", {{300, "ä"}, {380, "b"}}, "widths by the font, not by bytes"},
      {"a\t", {{300, "a"}}, "a trailing tab draws nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(expand_tabs(c.line, metrics()), c.runs);
  }
}

TEST(Print_Layout, TabStopsFollowTheFontsAverageWidth) {
  Print_Metrics wide = metrics();
  // Eight average characters of 12.5 make 100. The text itself still measures 10 a character, so
  // "a" ends at 310 and the tab moves on to 400.
  wide.average_char_width = 12.5;  // stops every 100
  EXPECT_EQ(expand_tabs("a\tb", wide), (std::vector<Print_Run>{{300, "a"}, {400, "b"}}));
  Print_Metrics none = metrics();
  none.average_char_width = 0;  // a broken font must not divide by zero
  // With no stop distance the tab adds nothing: "b" stands where "a" ends, at 300 + 10.
  EXPECT_EQ(expand_tabs("a\tb", none), (std::vector<Print_Run>{{300, "a"}, {310, "b"}}));
}

TEST(Print_Layout, LinesStandOneLineHeightApartFromTheFirstLine) {
  const std::vector<Print_Sheet> pages = lay_out_report("Titel\r\n\r\nWert\r\n", metrics());
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<Print_Line>& lines = pages[0].lines;
  // The final line break gives the fourth line, which is empty. It still counts here because the
  // page has room for it.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_DOUBLE_EQ(lines[0].y, 100);
  EXPECT_DOUBLE_EQ(lines[1].y, 160);
  EXPECT_TRUE(lines[1].runs.empty()) << "the empty line keeps its space";
  EXPECT_DOUBLE_EQ(lines[2].y, 220);
  EXPECT_EQ(lines[2].runs, (std::vector<Print_Run>{{300, "Wert"}}));
}

TEST(Print_Layout, ALongReportGoesOnTheNextPageWithNothingLost) {
  // Room for cells that end by 1000 - 100: tops 100 … 820, 13 lines.
  std::string report;
  // Thirty numbered lines and "Ende" make 31, which fill the pages as 13 + 13 + 5. The numbers
  // make each line distinct, so a lost, doubled or swapped line shows up in the comparison at the
  // end.
  for (int i = 1; i <= 30; ++i) report += "Zeile " + std::to_string(i) + "\r\n";
  report += "Ende";
  const std::vector<Print_Sheet> pages = lay_out_report(report, metrics(1000));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].lines.size(), 13u);
  EXPECT_EQ(pages[1].lines.size(), 13u);
  EXPECT_EQ(pages[2].lines.size(), 5u);
  EXPECT_DOUBLE_EQ(pages[0].lines.back().y, 820);
  EXPECT_DOUBLE_EQ(pages[1].lines.front().y, 100) << "every page starts at the first line's place";
  std::vector<std::string> printed;
  for (const Print_Sheet& page : pages)
    for (const Print_Line& line : page.lines) {
      EXPECT_LE(line.y + 60, 1000 - 100);
      // These lines hold no tab, so the first run is the whole line. An empty line has no runs and
      // must be read as an empty text.
      printed.push_back(line.runs.empty() ? "" : line.runs[0].text);
    }
  EXPECT_EQ(printed, report_lines(report));
}

TEST(Print_Layout, EmptyLinesAtTheEndStartNoPage) {
  // Thirteen lines of text fill the page exactly. The breaks after them leave 21 empty lines,
  // which would need two more pages if they were laid out.
  std::string report = repeated("x\r\n", 13) + repeated("\r\n", 20);
  EXPECT_EQ(lay_out_report(report, metrics(1000)).size(), 1u);
  report += "y";
  EXPECT_EQ(lay_out_report(report, metrics(1000)).size(), 3u) << "text after them brings them back";
}

TEST(Print_Layout, EveryPageHoldsALineEvenWhenNoneFits) {
  // Cells must end by 150 - 100 = 50, which is above even the first line's top at 100. Each page
  // still takes one line, as a layout that waited for room would never get on.
  const std::vector<Print_Sheet> pages = lay_out_report("a\r\nb", metrics(150));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].lines.size(), 1u);
  EXPECT_EQ(pages[1].lines.size(), 1u);
  EXPECT_EQ(lay_out_report("", metrics()).size(), 1u) << "an empty report still prints one page";
}

TEST(Print_Layout, TheStraightPipeReportFitsOnePageWithItsColumnsAligned) {
  Session session;
  Script_Host host{session};
  select_element(session, {1, 1});
  run_calculation(session, host);
  // A fatal check, because reports[0] is read below and does not exist if the run stopped early.
  ASSERT_EQ(host.reports.size(), 1u);
  // 12 pt sans serif: about 57 units a line, 24 average; an A4 page.
  Print_Metrics a4 = metrics(3508);
  a4.line_height = 57.5;
  a4.average_char_width = 24;
  // The width function has to be replaced along with the average width. Left at 10 a character,
  // the text would no longer match stops that are 8 · 24 = 192 apart.
  a4.text_width = [](std::string_view text) { return 24.0 * static_cast<double>(characters(text)); };
  const std::vector<Print_Sheet> pages = lay_out_report(host.reports[0], a4);
  ASSERT_EQ(pages.size(), 1u);
  // Keeps the loop below from passing on an almost empty page.
  EXPECT_GE(pages[0].lines.size(), 20u);
  for (const Print_Line& line : pages[0].lines)
    for (const Print_Run& run : line.runs) {
      // Every piece stands at the left edge or on a stop.
      const double column = (run.x - 300) / (8 * 24.0);
      EXPECT_DOUBLE_EQ(column, std::floor(column)) << run.text;
    }
}

}  // namespace
