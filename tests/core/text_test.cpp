// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Length is in code points, not bytes: "Öl" takes 3 bytes and counts 2, "€" takes 3 and counts 1.
// The literals hold this only if the source is compiled as UTF-8.
TEST(Text_Utf8, CountsCodePoints) {
  EXPECT_EQ(text_length(""), 0u);
  EXPECT_EQ(text_length("Wasser"), 6u);
  EXPECT_EQ(text_length("Öl"), 2u);
  EXPECT_EQ(text_length("Kühlsole äöüß"), 13u);
  EXPECT_EQ(text_length("€"), 1u);
}

// The limit counts characters, so the cut falls behind a whole one: 4 from "Öl über" ends after
// the two bytes of ü. A limit beyond the end returns the whole text.
TEST(Text_Utf8, LeftPrefixNeverSplitsACharacter) {
  EXPECT_EQ(text_left("Öl über", 2), "Öl");
  EXPECT_EQ(text_left("Öl über", 4), "Öl ü");
  EXPECT_EQ(text_left("Öl", 5), "Öl");
  EXPECT_EQ(text_left("Öl", 0), "");
  EXPECT_EQ(text_left("", 3), "");
  // A medium name is kept to 21 characters, umlauts counting as one.
  const std::string name = "Überhitzter Wasserdampf äöü";
  const std::string kept = text_left(name, 21);
  EXPECT_EQ(kept, "Überhitzter Wasserdam");
  EXPECT_EQ(text_length(kept), 21u);
}

// Bytes that are not valid UTF-8: each is refused, and each counts as one
// character, so a run of them can never pass a length limit as nothing.
TEST(Text_Utf8, InvalidBytesAreRefusedAndCountOneEach) {
  struct Case {
    std::string text;
    std::size_t length;
    const char* why;
  };
  // Some literals are split in two because a hex escape takes in every hex digit that follows, so
  // "\x28abc" would be read as one escape. In the last row two stray bytes and one whole ä make 3.
  const Case cases[] = {
      {"\xc3\x28"
       "abc",
       5, "a lead byte followed by no continuation"},
      {"\x80\x80", 2, "stray continuation bytes"},
      {std::string(100000, '\xbf'), 100000, "a long run of continuation bytes"},
      {"\xc0\xaf", 2, "an overlong '/'"},
      {"\xe0\x80\xaf", 3, "an overlong '/' in three bytes"},
      {"\xed\xa0\x80", 3, "a surrogate"},
      {"\xf4\x90\x80\x80", 4, "past U+10FFFF"},
      {"\xf8\x88\x80\x80\x80", 5, "a five-byte form"},
      {"\xff", 1, "no lead byte at all"},
      {"ab\xe2\x82", 4, "a sequence cut at the end"},
      {"\xe2\x82"
       "\xc3\xa4",
       3, "a cut sequence before a valid 'ä'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(is_valid_utf8(c.text));
    EXPECT_EQ(text_length(c.text), c.length);
    // text_left has to count bad bytes just as text_length does, or a text cut to a limit could
    // still be longer than the limit.
    EXPECT_EQ(text_length(text_left(c.text, 2)), std::min<std::size_t>(2, c.length));
  }
  // The last two texts are the neighbours of refused ones: U+10FFFF, the highest code point, and
  // U+D7FF, just below the surrogates.
  for (const char* valid : {"", "Wasser", "Kühlsole äöüß", "€", "\xf0\x9f\x92\xa7", "\xf4\x8f\xbf\xbf", "\xed\x9f\xbf"})
    EXPECT_TRUE(is_valid_utf8(valid)) << valid;
}

TEST(Text_Utf8, DecodesCodePointsAndStepsOverOneBadByte) {
  // The index moves 0, 1, 3, 4, 7, 11: a whole character advances it by its bytes, a bad byte by
  // one. It has to move on every call, or loops like the one below would not end.
  const std::string text = "a\xc3\xa4\x80\xe2\x82\xac\xf0\x9f\x92\xa7";
  std::size_t i = 0;
  std::vector<std::optional<char32_t>> decoded;
  while (i < text.size()) decoded.push_back(next_code_point(text, i));
  EXPECT_EQ(decoded, (std::vector<std::optional<char32_t>>{U'a', U'ä', std::nullopt, U'€', U'\U0001F4A7'}));
  EXPECT_EQ(i, text.size());
}

TEST(Text_Utf8, ControlCharactersAreC0DelAndC1) {
  for (const char* text : {"a\rb", "\n", "\t", "\x1b[31m", "\x7f", "\xc2\x80",
                           "\xc2\x9b"
                           "31m",
                           "x\xc2\x9f"})
    EXPECT_TRUE(has_control_character(text)) << text;
  // U+00A0 is the first code point after C1. A lone \x80 is no code point and so no control
  // character; is_valid_utf8 is the check that refuses it.
  for (const char* text : {"", "Wasser 20 °C", "\xc2\xa0", "ÄÖÜß€", "\x80", "\xc3"})
    EXPECT_FALSE(has_control_character(text)) << text;
}

// Each escaped byte becomes four visible characters, so a tab turns into \x09 and a C1 character
// of two bytes into two escapes. shown_lines leaves tab, CR and LF alone and keeps the full
// length, while shown_text escapes them and cuts after 40 characters.
TEST(Text_Shown, ControlCharactersAndBadBytesAreEscapedAndOnlyLinesKeepTheirLayout) {
  struct Case {
    std::string text;
    std::string in_a_message;  // shown_text
    std::string in_lines;      // shown_lines
    const char* why;
  };
  const Case cases[] = {
      {"Kühlsole 20 € ÄÖÜß", "Kühlsole 20 € ÄÖÜß", "Kühlsole 20 € ÄÖÜß", "printable text as it stands"},
      {"a\tb\r\nc\n", "a\\x09b\\x0d\\x0ac\\x0a", "a\tb\r\nc\n", "tabs and line breaks"},
      {"\x1b]0;Titel\x07", "\\x1b]0;Titel\\x07", "\\x1b]0;Titel\\x07", "a window title escape"},
      {"\x1b[2J\x1b[31m", "\\x1b[2J\\x1b[31m", "\\x1b[2J\\x1b[31m", "clear screen, a colour"},
      {std::string("a\0b", 3), "a\\x00b", "a\\x00b", "NUL"},
      {"\f\v\b\x7f", "\\x0c\\x0b\\x08\\x7f", "\\x0c\\x0b\\x08\\x7f", "other C0 and DEL"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m", "\\xc2\\x9b31m", "the C1 CSI, all its bytes"},
      {"\xff\xc3(\xed\xa0\x80", "\\xff\\xc3(\\xed\\xa0\\x80", "\\xff\\xc3(\\xed\\xa0\\x80", "bytes that are not UTF-8"},
      {std::string(41, 'a'), std::string(40, 'a') + "...", std::string(41, 'a'), "a message cuts, lines never"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(shown_text(c.text), c.in_a_message);
    EXPECT_EQ(shown_lines(c.text), c.in_lines);
  }
}

TEST(Text_Shown, LinesOfAnyBytesAreValidUtf8WithoutControlCharactersButTheLayout) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated. Unsigned overflow
  // wraps by definition, and the byte is taken from bit 16 up because the lowest bits of such a
  // generator repeat quickly.
  unsigned seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string bytes(64, '\0');
    for (char& b : bytes) {
      seed = seed * 1103515245 + 12345;
      b = static_cast<char>(seed >> 16);
    }
    const std::string shown = shown_lines(bytes);
    ASSERT_TRUE(is_valid_utf8(shown));
    for (std::size_t i = 0; i < shown.size();) {
      // Dereferenced without a check: the assertion on valid UTF-8 above has already ended the
      // test if a bad byte could give an empty optional.
      const char32_t c = *next_code_point(shown, i);
      ASSERT_TRUE(!is_control_character(c) || c == '\t' || c == '\r' || c == '\n') << static_cast<int>(c);
    }
  }
}

// Quoting depends on the separator in use, so a semicolon matters in one table and not in another.
// A quoted cell doubles its inner quotes, so a leading quote ends up as three: one that opens the
// cell and two for the character.
TEST(Text_Table_Cell, QuotedOnlyWhenTheCellWouldSplitOrOpenAQuote) {
  struct Case {
    const char* cell;
    char separator;
    const char* written;
    const char* why;
  } cases[] = {
      {"0,0042", ';', "0,0042", "a number as it stands"},
      {"Öl; heiß", ';', "\"Öl; heiß\"", "the separator inside"},
      {"Öl; heiß", '\t', "Öl; heiß", "a semicolon is no tab"},
      {"a\tb", '\t', "\"a\tb\"", "a tab between tabs"},
      {"\"Sole\" 20 %", '\t', "\"\"\"Sole\"\" 20 %\"", "a leading quote would open a quoted cell"},
      {"Sole \"20\"", ';', "\"Sole \"\"20\"\"\"", "each quote doubled"},
      {"zwei\r\nZeilen", '\t', "\"zwei\r\nZeilen\"", "a line break"},
      {"", '\t', "", "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Starting from "x" shows that the cell is appended to what the line already holds, and that
    // no separator is written; placing it is left to the caller.
    std::string line = "x";
    append_table_cell(line, c.cell, c.separator);
    EXPECT_EQ(line, std::string("x") + c.written);
  }
}

}  // namespace
