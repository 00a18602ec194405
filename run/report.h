// SPDX-License-Identifier: MIT
// The report text of a finished calculation, as the output window shows and prints it.
#pragma once

#include <string>

struct Session;
struct Loss_Result;

// Groups 1 to 9: header, element lines, result lines.
std::string build_report(const Session& session, const Loss_Result& result);

// Group 10.
std::string build_height_report(const Session& session, const Loss_Result& result);
