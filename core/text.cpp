// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <algorithm>

// Decodes UTF-8 one code point at a time and builds validation, counting, cutting and escaping on
// that single decoder. The callers loop over a byte index that the decoder advances by a whole
// valid sequence or, on failure, by one byte, so each loop ends and all of them split a text into
// the same characters. The index must lie inside the text on entry, which the loops check first.
// Table cells are quoted separately, byte by byte and without decoding.
std::optional<char32_t> next_code_point(std::string_view utf8, std::size_t& i) {
  const std::size_t start = i++;
  const auto lead = static_cast<unsigned char>(utf8[start]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t c = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    // `least` is the smallest code point that needs this length: C0 AF decodes to 0x2F, below
    // 0x80, and is refused further down as overlong.
    continuation = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;  // a continuation byte, or 0xF8 to 0xFF
  }
  std::size_t j = start + 1;
  for (int k = 0; k < continuation; ++k, ++j) {
    // i already stands one byte past the lead, so a cut or broken sequence returns with only the
    // lead consumed, and the bytes after it are read again on their own.
    if (j >= utf8.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(utf8[j]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i = j;
  return c;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (!next_code_point(text, i)) return false;
  return true;
}

bool has_control_character(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = next_code_point(utf8, i);
    if (c && is_control_character(*c)) return true;
  }
  return false;
}

std::size_t text_length(std::string_view utf8) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++characters) next_code_point(utf8, i);
  return characters;
}

std::string text_left(std::string_view utf8, std::size_t count) {
  if (utf8.size() <= count) return std::string(utf8);  // never more characters than bytes
  std::size_t i = 0;
  // i stops only between characters, so the cut never splits a valid sequence.
  for (std::size_t characters = 0; characters < count && i < utf8.size(); ++characters) next_code_point(utf8, i);
  return std::string(utf8.substr(0, i));
}

namespace {

// Control characters (but tabs and line breaks when `keep_layout`) and
// bytes that are not UTF-8 as \xHH; past `characters` characters cut with
// "...".
std::string escaped_text(std::string_view text, bool keep_layout, std::size_t characters) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0, n = 0; i < text.size(); ++n) {
    // Tested only while bytes remain, so a text of exactly `characters` characters gets no dots.
    if (n == characters) return out + "...";
    const std::size_t start = i;
    const std::optional<char32_t> c = next_code_point(text, i);
    if (c && (!is_control_character(*c) || (keep_layout && is_layout_character(*c)))) {
      out.append(text.substr(start, i - start));
      continue;
    }
    // An escaped character may have several bytes: U+0085 is written as \xc2\x85.
    for (std::size_t k = start; k < i; ++k) {
      const auto byte = static_cast<unsigned char>(text[k]);
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

}  // namespace

std::string shown_text(std::string_view text, std::size_t characters) { return escaped_text(text, false, characters); }

std::string shown_lines(std::string_view text) { return escaped_text(text, true, std::string_view::npos); }

void append_table_cell(std::string& line, std::string_view cell, char separator) {
  const bool plain = std::none_of(cell.begin(), cell.end(),
                                  [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
  if (plain) {
    line += cell;
    return;
  }
  line += '"';
  for (char c : cell) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}
