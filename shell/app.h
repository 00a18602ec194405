// SPDX-License-Identifier: MIT
// Start and end of the desktop program.
#pragma once

// Builds the application object, shows the frame and runs the message loop;
// the exit code of the program.
int run_app(int argc, char** argv);
