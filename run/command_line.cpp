/*
 * Writes a fixed line to the error stream and returns 2.
 */
#include "run/command_line.h"
#include <ostream>
int run_command_line(std::span<const std::string>, std::ostream&, std::ostream& err) { err << "not yet\n"; return 2; }
