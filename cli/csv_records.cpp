// SPDX-License-Identifier: MIT
#include "cli/csv_records.h"

#include <algorithm>
#include <cstring>
#include <istream>

#include "core/text.h"

namespace {

constexpr std::size_t Block_Size = 1 << 18;

}  // namespace

Csv_Record_Reader::Csv_Record_Reader(std::istream& in) : in_(in), buffer_(Block_Size) {}

bool Csv_Record_Reader::bad() const { return in_.bad(); }

// Keeps the record being read, with room for a block after it.
void Csv_Record_Reader::fill(std::size_t& pos) {
  const std::size_t shift = begin_;
  const std::size_t kept = end_ - begin_;
  std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  pos -= shift;
  if (line_feed_ >= shift) {
    line_feed_ -= shift;
  } else {
    line_feed_ = 0;
    line_feed_found_ = false;
  }
  if (buffer_.size() - end_ < Block_Size) buffer_.resize(end_ + Block_Size);
  in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
  const auto got = static_cast<std::size_t>(in_.gcount());
  end_ += got;
  if (got == 0 || !in_) at_end_ = true;
}

// The next '\n' at or after from, or end_ when there is none: each byte is
// searched once however short the records (a file without '\n' too).
std::size_t Csv_Record_Reader::next_line_feed(std::size_t from) {
  if (line_feed_found_ && line_feed_ >= from) return line_feed_;
  const std::size_t start = !line_feed_found_ && line_feed_ > from ? line_feed_ : from;
  const char* data = buffer_.data();
  const auto* found = static_cast<const char*>(std::memchr(data + start, '\n', end_ - start));
  line_feed_found_ = found != nullptr;
  line_feed_ = found ? static_cast<std::size_t>(found - data) : end_;
  return line_feed_;
}

bool Csv_Record_Reader::next(Csv_Record& record) {
  if (after_cr_) {
    // The '\n' of a CR LF ends no other line.
    if (begin_ == end_ && !at_end_) {
      std::size_t pos = begin_;
      fill(pos);
    }
    if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
    after_cr_ = false;
  }
  std::size_t pos = begin_;  // bytes before it are scanned
  bool quoted = false;
  long long inner_lines = 0;  // line ends inside quoted cells
  while (true) {
    const char* data = buffer_.data();
    if (quoted) {
      // To the closing quote; "" is a quote in the cell.
      const auto* quote = static_cast<const char*>(std::memchr(data + pos, '"', end_ - pos));
      const std::size_t stop = quote ? static_cast<std::size_t>(quote - data) : end_;
      for (std::size_t i = pos; i < stop; ++i)
        if (data[i] == '\r' || (data[i] == '\n' && data[i - 1] != '\r')) ++inner_lines;
      pos = stop;
      if (quote && stop + 1 < end_) {
        pos = stop + (data[stop + 1] == '"' ? 2 : 1);
        quoted = data[stop + 1] == '"';
        continue;
      }
      if (quote && at_end_) {
        pos = end_;
        quoted = false;
      }
    } else {
      // The first '\r' before the next '\n' ends the line: CR alone or CR LF.
      std::size_t line_end = next_line_feed(pos);
      if (const auto* cr = static_cast<const char*>(std::memchr(data + pos, '\r', line_end - pos)))
        line_end = static_cast<std::size_t>(cr - data);
      // A quote opens a quoted cell only where the cell begins.
      const char* quote = data + pos;
      while ((quote = static_cast<const char*>(std::memchr(quote, '"', data + line_end - quote))) &&
             quote != data + begin_ && quote[-1] != ';')
        ++quote;
      if (quote) {
        pos = static_cast<std::size_t>(quote - data) + 1;
        quoted = true;
        continue;
      }
      pos = line_end;
      if (line_end < end_ || at_end_) {
        if (line_end == end_ && begin_ == end_) return false;
        record = {std::string_view(data + begin_, line_end - begin_), line_number_};
        line_number_ += inner_lines + 1;
        after_cr_ = line_end < end_ && data[line_end] == '\r';
        begin_ = std::min(line_end + 1, end_);
        return true;
      }
    }
    if (at_end_ && quoted) {
      // The quote never closes: the record goes to the end.
      record = {std::string_view(data + begin_, end_ - begin_), line_number_};
      begin_ = end_;
      return true;
    }
    fill(pos);
  }
}

bool split_csv_record(std::string_view record, std::vector<std::string>& cells, std::string& fault) {
  cells.clear();
  std::size_t i = 0;
  while (true) {
    std::string& cell = cells.emplace_back();
    if (i < record.size() && record[i] == '"') {
      ++i;
      while (true) {
        if (i >= record.size()) {
          fault = "Anführungszeichen ohne Ende";
          return false;
        }
        if (record[i] == '"') {
          if (i + 1 < record.size() && record[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += record[i++];
      }
      if (i < record.size() && record[i] != ';') {
        fault = "Text nach dem schließenden Anführungszeichen";
        return false;
      }
    } else {
      const std::size_t end = std::min(record.find(';', i), record.size());
      cell.assign(record.substr(i, end - i));
      i = end;
    }
    if (i >= record.size()) return true;
    ++i;  // the semicolon
  }
}

void append_csv_cell(std::string& line, std::string_view cell) { append_table_cell(line, cell, ';'); }
