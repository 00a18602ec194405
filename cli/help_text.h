// SPDX-License-Identifier: MIT
// What both programs print for --version and what zavrolin-calc prints for
// --help and after a usage error.
#pragma once

#include <string>
#include <string_view>

// The project's version, "1.0".
std::string_view program_version();

// The program's name and the version, "zavrolin-calc 1.0", and a line end.
std::string version_text(std::string_view program);

// The short German synopsis shown after a usage error.
std::string calc_usage_text();

// The full German help of zavrolin-calc: the options with their units and
// defaults, the exit status, and every element G.K with its name, its
// fields in --field order and the meaning of --choice, from the catalogue.
std::string calc_help_text();
