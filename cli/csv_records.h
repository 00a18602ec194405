// SPDX-License-Identifier: MIT
// CSV as German spreadsheets write it, read record by record (RFC 4180):
// semicolons between cells, "..." quoting a cell with "" for a quote. A
// quoted cell may hold semicolons and line breaks, so a record goes on
// across line ends while its quote is open. LF, CR LF and CR alone (old
// spreadsheet exports) each end a line.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A record's bytes at most, so that a record without an end (a file of
// NULs, a quote that never closes) cannot take up the memory.
inline constexpr std::size_t Max_Record_Bytes = std::size_t{64} * 1024;

struct Csv_Record {
  std::string_view text;      // without its line end; valid until the next read
  long long line_number = 0;  // of the line the record starts on, from 1
  // Longer than Max_Record_Bytes: text is empty, and the reading went on
  // after the first line end past the record's first Max_Record_Bytes + 1
  // bytes, whatever the quotes.
  bool too_long = false;
};

// Reads a stream's records from blocks of its bytes, keeping at most one
// block and one record's bytes.
class Csv_Record_Reader {
 public:
  explicit Csv_Record_Reader(std::istream& in);

  // The next record; false at the end of the stream. An empty line is an
  // empty record.
  bool next(Csv_Record& record);

  bool bad() const;

 private:
  // Where a byte is next found at or after the last search for it, or
  // where that search ended: each byte of the buffer is searched once per
  // kind however short the records.
  struct Next_Byte {
    char byte;
    std::size_t at = 0;
    bool found = false;
  };

  void fill(std::size_t& pos);
  std::size_t next_of(Next_Byte& next, std::size_t from);
  std::size_t next_line_end(std::size_t from);
  void pass_line_feed_after_cr();
  void skip_line(std::size_t from);
  bool too_long(Csv_Record& record, std::size_t bound, long long inner_lines);

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the record being read
  std::size_t end_ = 0;    // of the bytes read
  bool at_end_ = false;
  bool after_cr_ = false;  // the last record ended in '\r'
  long long line_number_ = 1;
  Next_Byte line_feed_{'\n'}, carriage_return_{'\r'}, quote_{'"'};
};

// One record split at its semicolons. False with the fault for unbalanced
// quotes or text after a closing quote; cells is then left unspecified.
bool split_csv_record(std::string_view record, std::vector<std::string>& cells, std::string& fault);

// Appends a cell, quoted when it holds a semicolon, a quote or a line break.
void append_csv_cell(std::string& line, std::string_view cell);
