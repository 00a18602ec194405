// SPDX-License-Identifier: MIT
#include "cli/json_text.h"

#include <ostream>

void json_string(std::ostream& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out << '"';
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\r': out << "\\r"; break;
      case '\n': out << "\\n"; break;
      case '\t': out << "\\t"; break;
      default:
        if (c < 0x20)
          out << "\\u00" << hex[c >> 4] << hex[c & 15];
        else
          out << ch;
    }
  }
  out << '"';
}
