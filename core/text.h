// SPDX-License-Identifier: MIT
// Texts in UTF-8 as the program takes and shows them: code points, control
// characters, lengths in characters, and cells of a delimited table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The code point whose encoding starts at byte i of a UTF-8 text, with i
// moved past it; nothing for a byte that starts no valid sequence (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, past
// U+10FFFF), with i moved past that one byte.
std::optional<char32_t> next_code_point(std::string_view utf8, std::size_t& i);

// True when the whole text is valid UTF-8.
bool is_valid_utf8(std::string_view text);

// Control characters: C0 (below code 32, tab and line breaks too), DEL and
// C1 (U+0080 to U+009F).
constexpr bool is_control_character(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The control characters a text of many lines (a report) keeps: tab, CR, LF.
constexpr bool is_layout_character(char32_t c) { return c == '\t' || c == '\r' || c == '\n'; }

// True when the text holds a control character; an invalid byte is none.
bool has_control_character(std::string_view utf8);

// Number of characters (code points) of a UTF-8 text; each byte that is not
// part of a valid sequence counts as one character of its own.
std::size_t text_length(std::string_view utf8);

// The first `count` characters (code points) of a UTF-8 text, counted as
// text_length counts them.
std::string text_left(std::string_view utf8, std::size_t count);

// A text as a message may show it: control characters and bytes that are
// not UTF-8 written as \xHH, so a message never moves the cursor or sends
// a terminal escape; past `characters` characters cut with "...".
std::string shown_text(std::string_view text, std::size_t characters = 40);

// A text of many lines (a report) as standard output may show it: escaped
// as shown_text escapes, but whole and with its tabs, CRs and LFs as they
// stand. The result is valid UTF-8.
std::string shown_lines(std::string_view text);

// Appends one cell of a delimited table (';' for CSV, '\t' for what a
// spreadsheet pastes): in quotes, a quote doubled, when it holds the
// separator, a quote or a line break, as spreadsheets read it back.
void append_table_cell(std::string& line, std::string_view cell, char separator);
