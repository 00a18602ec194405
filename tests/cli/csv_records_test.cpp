// SPDX-License-Identifier: MIT
#include "cli/csv_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <streambuf>

namespace {

// Checks how semicolon-separated text is read and written. Csv_Record_Reader cuts a stream into
// records, each with the number of its first line; split_csv_record cuts a record into cells, and
// append_csv_cell writes a cell so that it reads back the same. The reader is compared with a
// plain byte-by-byte version of the same rules and fed with streams that put line ends at the
// edges of its blocks. A record past Max_Record_Bytes comes back empty and marked as too long, and
// reading goes on after a line end.
TEST(Csv_Records, SplitsCellsAtSemicolonsWithQuotedCells) {
  struct Case {
    const char* record;
    std::vector<std::string> cells;
    const char* why;
  };
  // A record has one cell more than it has separating semicolons, so even an empty record has one
  // cell. A quote has a meaning only as the first character of a cell; within a quoted cell two
  // quotes stand for one, so "sagt ""ja""" gives sagt "ja".
  const Case cases[] = {
      {"1.1;100;10", {"1.1", "100", "10"}, "plain cells"},
      {"", {""}, "an empty record is one empty cell"},
      {";;", {"", "", ""}, "empty cells keep their places"},
      {"\"Öl; heiß\";1,5", {"Öl; heiß", "1,5"}, "a quoted cell holds a semicolon"},
      {"\"sagt \"\"ja\"\"\";2", {"sagt \"ja\"", "2"}, "a doubled quote is one quote"},
      {"\"\";x", {"", "x"}, "an empty quoted cell"},
      {"ab\"c;d", {"ab\"c", "d"}, "a quote inside an unquoted cell stays"},
      {"1,5;", {"1,5", ""}, "a trailing semicolon ends with an empty cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> cells;
    std::string fault;
    ASSERT_TRUE(split_csv_record(c.record, cells, fault)) << fault;
    EXPECT_EQ(cells, c.cells);
  }
  const std::pair<const char*, const char*> faults[] = {
      {"\"offen;1", "Anführungszeichen ohne Ende"},
      {"\"zu\"x;1", "Text nach dem schließenden Anführungszeichen"},
  };
  // On a fault the function returns false and gives the reason as text. The unclosed quote is a
  // fault only here: the reader passes such a record on as it is.
  for (const auto& [line, fault] : faults) {
    SCOPED_TRACE(line);
    std::vector<std::string> cells;
    std::string found;
    EXPECT_FALSE(split_csv_record(line, cells, found));
    EXPECT_EQ(found, fault);
  }
}

TEST(Csv_Records, WrittenCellsReadBackAsTheyWere) {
  for (const std::string cell : {"", "0,5", "Öl; heiß", "\"", "a\"b;c", "Achtung!: x | y"}) {
    SCOPED_TRACE(cell);
    // The cell stands between two others, so a missing or a surplus quote would also show as a
    // wrong neighbour or a wrong number of cells.
    std::string line = "x;";
    append_csv_cell(line, cell);
    line += ";y";
    std::vector<std::string> cells;
    std::string fault;
    ASSERT_TRUE(split_csv_record(line, cells, fault)) << fault;
    EXPECT_EQ(cells, (std::vector<std::string>{"x", cell, "y"}));
  }
  std::string plain;
  append_csv_cell(plain, "0,0042");
  EXPECT_EQ(plain, "0,0042") << "no quotes where none are needed";
}

// Copies each text into a string of its own before the next call, so the list does not depend on
// what the reader does with its buffer afterwards.
std::vector<std::pair<std::string, long long>> records_of(const std::string& text) {
  std::istringstream in(text);
  Csv_Record_Reader reader(in);
  std::vector<std::pair<std::string, long long>> records;
  for (Csv_Record r; reader.next(r);) records.emplace_back(std::string(r.text), r.line_number);
  return records;
}

using Records = std::vector<std::pair<std::string, long long>>;

TEST(Csv_Records, ARecordGoesOnAcrossLineEndsWhileAQuoteIsOpen) {
  struct Case {
    const char* why;
    std::string text;
    Records records;
  };
  const Case cases[] = {
      {"lines", "a;b\nc;d\n", {{"a;b", 1}, {"c;d", 2}}},
      {"CR LF", "a\r\nb\r\n", {{"a", 1}, {"b", 2}}},
      {"CR alone, as old spreadsheets end lines", "a;1\rb;2\r", {{"a;1", 1}, {"b;2", 2}}},
      {"every kind mixed", "a\rb\nc\r\nd", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}},
      {"CR then CR LF: an empty line between", "a\r\r\nb", {{"a", 1}, {"", 2}, {"b", 3}}},
      {"LF then CR: two line ends", "a\n\rb", {{"a", 1}, {"", 2}, {"b", 3}}},
      {"CR alone in a quoted cell counts a line", "\"a\rb\";1\rc", {{"\"a\rb\";1", 1}, {"c", 3}}},
      {"CR LF and CR in a quoted cell", "\"a\r\n\rb\"\nc", {{"\"a\r\n\rb\"", 1}, {"c", 4}}},
      {"no line end at the end", "a\n\nb", {{"a", 1}, {"", 2}, {"b", 3}}},
      {"nothing", "", {}},
      {"a line break in a quoted cell", "\"zwei\nZeilen\";x\nweiter\n", {{"\"zwei\nZeilen\";x", 1}, {"weiter", 3}}},
      {"CR LF in a quoted cell counts one line", "\"a\r\nb\";1\r\nc\r\n", {{"\"a\r\nb\";1", 1}, {"c", 3}}},
      {"a quoted cell after others", "1;\"a\nb\"\n2\n", {{"1;\"a\nb\"", 1}, {"2", 3}}},
      {"a doubled quote does not close", "\"sagt \"\"ja\n\"\"\";2\nz\n", {{"\"sagt \"\"ja\n\"\"\";2", 1}, {"z", 3}}},
      {"a quote inside an unquoted cell opens nothing", "ab\"c;d\ne\n", {{"ab\"c;d", 1}, {"e", 2}}},
      {"nor one after a closing quote", "\"zu\"x\"y;1\nz\n", {{"\"zu\"x\"y;1", 1}, {"z", 2}}},
      {"a quote that never closes takes the rest", "\"offen\na\nb", {{"\"offen\na\nb", 1}}},
      {"a closing quote as the last byte", "x;\"a\"", {{"x;\"a\"", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(records_of(c.text), c.records);
  }
}

// The records of a text read byte by byte, as the rules say: the reader's
// blocks must not change them wherever a record or a quote falls.
Records reference_records(const std::string& text) {
  Records records;
  std::string record;
  // line is the line being read and start the line on which the current record began; they differ
  // once a quoted cell has held a line end.
  long long line = 1, start = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Both quotes are kept, since a record is raw text that is split into cells later. Skipping
      // the second one keeps it from being taken for the closing quote.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        record += "\"\"";
        ++i;
        continue;
      }
      if (c == '"') quoted = false;
      // A CR counts at once and an LF only when no CR stands before it, so CR LF counts one line.
      // Reading text[i - 1] is in range because an opening quote has come before.
      if (c == '\r' || (c == '\n' && text[i - 1] != '\r')) ++line;
      record += c;
      continue;
    }
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      records.emplace_back(record, start);
      record.clear();
      start = ++line;
      continue;
    }
    // A quote opens a cell only at the start of a record or right after a semicolon, so the one in
    // ab"c stays an ordinary character.
    if (c == '"' && (record.empty() || record.back() == ';')) quoted = true;
    record += c;
  }
  // A text that ends without a line end still gives its last record, but a line end as the last
  // byte does not add an empty one.
  if (!record.empty()) records.emplace_back(record, start);
  return records;
}

TEST(Csv_Records, RecordsAreTheSameWhereverTheBlocksOfTheStreamEnd) {
  // The fixed seed makes the engine give the same numbers in every run, so a failure can be
  // repeated.
  std::mt19937 random(5);
  // The semicolon is listed twice to come up more often. A single quote can open a cell that
  // swallows the following lines until another quote closes it.
  const char* pieces[] = {"1.1", ";", ";", "100", "\"", "\"\"", "\n", "\r\n", "\r", "x\"y", "\"a;b\"", "Öl", ""};
  std::string text;
  // Three million bytes span more than eleven blocks of 262,144 bytes, so block ends fall at many
  // different places in the records. The reference has no length bound, so the generated records
  // must stay below Max_Record_Bytes.
  while (text.size() < 3'000'000) {
    // Mostly plain records, now and then one with quotes and line breaks.
    for (int i = std::uniform_int_distribution<int>(0, 12)(random); i > 0; --i)
      text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    text += "\n";
    for (int i = std::uniform_int_distribution<int>(0, 50)(random); i > 0; --i) text += "2.3;50;;10\n";
  }
  const Records expected = reference_records(text);
  // Guards the random text itself: a quote left open over most of it would leave few records, and
  // the comparison would show little.
  ASSERT_GT(expected.size(), 100'000u);
  // Compared as a plain truth value, so that a failure does not print more than 100,000 records.
  EXPECT_TRUE(records_of(text) == expected);
}

// A CR LF split by the end of a block is still one line end, wherever the
// block ends near it.
TEST(Csv_Records, CrLfAcrossTheEndOfABlockIsOneLineEnd) {
  constexpr std::size_t Block = 1 << 18;  // the reader's block
  // Moves the CR over five positions around the block end. At Block - 1 it is the last byte of the
  // first block and its LF the first byte of the second.
  for (std::size_t cr_at = Block - 3; cr_at <= Block + 1; ++cr_at) {
    SCOPED_TRACE(cr_at);
    std::string text;
    while (text.size() + 5 < cr_at) text += "x;1\r\n";
    // Fills up with one to five bytes, so that the next CR lands exactly at cr_at. For 262,143 the
    // five-byte lines reach 262,140 and three more bytes follow.
    text += std::string(cr_at - text.size(), 'y');
    text += "\r\nz\r\n";
    const Records records = records_of(text);
    ASSERT_GE(records.size(), 2u);
    // Without quoted cells every line is one record, so the last line number equals the number of
    // records.
    EXPECT_EQ(records.back(), (std::pair<std::string, long long>("z", static_cast<long long>(records.size()))));
    // This check finds the error the one above cannot: a split CR LF counted twice would add an
    // empty record and raise the last line number by one as well, so those two would still agree.
    EXPECT_NE(records[records.size() - 2].first, "") << "no empty line from the split CR LF";
  }
}

// A header, `count` copies of one byte, then a tail: a stream of any length
// made as it is read.
class Repeated_Source : public std::streambuf {
 public:
  Repeated_Source(std::string head, char byte, std::size_t count, std::string tail)
      : head_(std::move(head)), tail_(std::move(tail)), block_(4096, byte), left_(count) {
    setg(head_.data(), head_.data(), head_.data() + head_.size());
  }

 protected:
  // Called when the current area is used up. It hands out the same block again until the count is
  // spent, then the tail once, then eof. 5,000,000 bytes are 1,220 full blocks and one of 2,880
  // bytes, so the whole stream is never held in memory.
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t n = std::min(left_, block_.size());
      left_ -= n;
      setg(block_.data(), block_.data(), block_.data() + n);
    } else if (!tail_done_) {
      tail_done_ = true;
      setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
    }
    // Covers the end of the stream and an empty tail alike: in both, the area has nothing left to
    // read.
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  std::string head_, tail_, block_;
  std::size_t left_;
  bool tail_done_ = false;
};

struct Read {
  std::string text;
  long long line_number;
  bool too_long;
  // The comparison covers all three members, so a refused record must also have an empty text and
  // the right line number.
  bool operator==(const Read&) const = default;
};

std::vector<Read> reads_of(std::istream& in) {
  Csv_Record_Reader reader(in);
  std::vector<Read> reads;
  for (Csv_Record r; reader.next(r);) reads.push_back({std::string(r.text), r.line_number, r.too_long});
  return reads;
}

std::vector<Read> reads_of(const std::string& text) {
  std::istringstream in(text);
  return reads_of(in);
}

TEST(Csv_Records, ARecordLongerThanTheBoundIsRefusedAndTheNextLineReadOn) {
  const std::string longest(Max_Record_Bytes, 'x');
  // The two quotes count towards the bound, so the content is two bytes shorter than the longest
  // record.
  const std::string quoted_longest = "\"" + std::string(Max_Record_Bytes - 2, 'x') + "\"";
  struct Case {
    const char* why;
    std::string text;
    std::vector<Read> reads;
  };
  const Case cases[] = {
      {"as long as it may be", longest + "\nz", {{longest, 1, false}, {"z", 2, false}}},
      {"and quoted", quoted_longest + "\r\nz", {{quoted_longest, 1, false}, {"z", 2, false}}},
      {"one byte more", longest + "y\nz\n", {{"", 1, true}, {"z", 2, false}}},
      {"one more at the end of the stream", longest + "y", {{"", 1, true}}},
      {"quoted, one more", "\"" + longest + "\"\rz", {{"", 1, true}, {"z", 2, false}}},
      // The quote never closes: the line ends in its first 64 KiB + 1 bytes
      // count, then the reading goes on after the next line end, quotes or not.
      {"a quote open over many lines",
       "\"" +
           [] {
             std::string lines;
             for (int i = 0; i < 40'000; ++i) lines += "a\n";
             return lines;
           }() +
           "2.3;10\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<Read> reads = reads_of(c.text);
    // An empty list marks the case whose result is too long to write out; it is checked by count
    // and by single records below.
    if (!c.reads.empty()) {
      EXPECT_TRUE(reads == c.reads);
      continue;
    }
    // '"' at 0, "a\n" from 1: the bound at 65537 falls on an 'a', so 32768
    // line ends lie before it and one just after; then the rest, line by line.
    ASSERT_EQ(reads.size(), 1u + (40'000 - 32'769) + 1);
    EXPECT_TRUE(reads[0] == (Read{"", 1, true}));
    EXPECT_TRUE(reads[1] == (Read{"a", 32'770, false}));
    EXPECT_TRUE(reads.back() == (Read{"2.3;10", 40'001, false}));
  }
}

// Megabytes without a line end, as /dev/zero gives them: one record refused,
// then the reading goes on after the line end.
TEST(Csv_Records, MegabytesWithoutALineEndAreOneRecordRefused) {
  // With quotes as the repeated byte, the first opens a cell and the following ones pair up as
  // doubled quotes. The reader must still find the line end after the bound.
  for (const char byte : {'\0', 'x', '"'}) {
    SCOPED_TRACE(static_cast<int>(byte));
    Repeated_Source source("a;b\n", byte, 5'000'000, "\r\nweiter\n");
    std::istream in(&source);
    const std::vector<Read> reads = reads_of(in);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_TRUE(reads[1] == (Read{"", 2, true}));
    EXPECT_TRUE(reads[2] == (Read{"weiter", 3, false}));
  }
}

}  // namespace
