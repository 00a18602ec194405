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
  for (Next_Byte* next : {&line_feed_, &carriage_return_, &quote_}) {
    if (next->at >= shift) {
      next->at -= shift;
    } else {
      next->at = 0;
      next->found = false;
    }
  }
  if (buffer_.size() - end_ < Block_Size) buffer_.resize(end_ + Block_Size);
  in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
  const auto got = static_cast<std::size_t>(in_.gcount());
  end_ += got;
  if (got == 0 || !in_) at_end_ = true;
}

// The next of the byte at or after from, or end_ when there is none.
std::size_t Csv_Record_Reader::next_of(Next_Byte& next, std::size_t from) {
  if (next.at >= from && (next.found || next.at == end_)) return next.at;
  const std::size_t start = !next.found && next.at > from ? next.at : from;
  const char* data = buffer_.data();
  const auto* found = static_cast<const char*>(std::memchr(data + start, next.byte, end_ - start));
  next.found = found != nullptr;
  next.at = found ? static_cast<std::size_t>(found - data) : end_;
  return next.at;
}

// The '\n' of a CR LF ends no other line.
void Csv_Record_Reader::pass_line_feed_after_cr() {
  if (!after_cr_) return;
  if (begin_ == end_ && !at_end_) {
    std::size_t pos = begin_;
    fill(pos);
  }
  if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
  after_cr_ = false;
}

// The first '\r' or '\n' at or after from, or end_: a '\r' before the next
// '\n' ends the line, CR alone or CR LF.
std::size_t Csv_Record_Reader::next_line_end(std::size_t from) {
  return std::min(next_of(line_feed_, from), next_of(carriage_return_, from));
}

// Past the next line end at or after from, whatever the quotes, keeping
// none of the bytes passed: memory stays flat without a line end for ever.
void Csv_Record_Reader::skip_line(std::size_t from) {
  begin_ = from;
  while (true) {
    pass_line_feed_after_cr();
    const std::size_t line_end = next_line_end(begin_);
    if (line_end < end_) {
      after_cr_ = buffer_[line_end] == '\r';
      begin_ = line_end + 1;
      return;
    }
    begin_ = end_;
    if (at_end_) return;
    std::size_t pos = begin_;
    fill(pos);
  }
}

bool Csv_Record_Reader::next(Csv_Record& record) {
  pass_line_feed_after_cr();
  std::size_t pos = begin_;  // bytes before it are scanned
  bool quoted = false;
  long long inner_lines = 0;  // line ends inside quoted cells
  while (true) {
    const char* data = buffer_.data();
    // A record ends within its first Max_Record_Bytes + 1 bytes, or is too long.
    const std::size_t bound = begin_ + Max_Record_Bytes + 1;
    if (pos >= bound) return too_long(record, bound, inner_lines);
    const std::size_t scan_end = std::min(end_, bound);
    if (quoted) {
      // To the closing quote; "" is a quote in the cell.
      const auto* quote = static_cast<const char*>(std::memchr(data + pos, '"', scan_end - pos));
      const std::size_t stop = quote ? static_cast<std::size_t>(quote - data) : scan_end;
      for (std::size_t i = pos; i < stop; ++i)
        if (data[i] == '\r' || (data[i] == '\n' && data[i - 1] != '\r')) ++inner_lines;
      pos = stop;
      if (quote && stop + 1 < end_) {
        pos = stop + (data[stop + 1] == '"' ? 2 : 1);
        quoted = data[stop + 1] == '"';
        continue;
      }
      if (!quote && scan_end == bound) continue;  // too long
      if (quote && at_end_) {
        pos = end_;
        quoted = false;
      }
    } else {
      const std::size_t line_end = next_line_end(pos);
      // A quote opens a quoted cell only where the cell begins.
      const std::size_t quote_end = std::min(line_end, bound);
      std::size_t quote = next_of(quote_, pos);
      while (quote < quote_end && quote != begin_ && data[quote - 1] != ';') quote = next_of(quote_, quote + 1);
      if (quote < quote_end) {
        pos = quote + 1;
        quoted = true;
        continue;
      }
      if (line_end >= bound) return too_long(record, bound, inner_lines);
      pos = line_end;
      if (line_end < end_ || at_end_) {
        if (line_end == end_ && begin_ == end_) return false;
        record = {std::string_view(data + begin_, line_end - begin_), line_number_, false};
        line_number_ += inner_lines + 1;
        after_cr_ = line_end < end_ && data[line_end] == '\r';
        begin_ = std::min(line_end + 1, end_);
        return true;
      }
    }
    if (at_end_ && quoted) {
      // The quote never closes: the record goes to the end.
      record = {std::string_view(data + begin_, end_ - begin_), line_number_, false};
      begin_ = end_;
      return true;
    }
    fill(pos);
  }
}

// The record's first bound - begin_ bytes are scanned; the rest of its line
// is skipped.
bool Csv_Record_Reader::too_long(Csv_Record& record, std::size_t bound, long long inner_lines) {
  record = {std::string_view(), line_number_, true};
  line_number_ += inner_lines + 1;
  // A CR that a quoted cell held as the last byte scanned: its LF is no line end.
  after_cr_ = buffer_[bound - 1] == '\r';
  skip_line(bound);
  return true;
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
