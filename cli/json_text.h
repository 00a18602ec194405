// SPDX-License-Identifier: MIT
// Texts in the JSON output of the command line.
#pragma once

#include <iosfwd>
#include <string_view>

// The UTF-8 text as a JSON string: quotes, backslashes and control
// characters escaped, CR and LF as \r and \n.
void json_string(std::ostream& out, std::string_view text);
