// SPDX-License-Identifier: MIT
// The report text of a finished calculation, as the output window shows and prints it.
#pragma once

#include <string>

struct Loss_Result;
struct Session;

// Groups 1 to 9: header, element lines, result lines; group 10 its own
// five lines.
std::string build_report(const Session& records, const Loss_Result& result);
