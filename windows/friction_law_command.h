// SPDX-License-Identifier: MIT
// "&Colebrook-White" (command 409), a tick in "Be&rechnen": while ticked,
// the frame's runs compute turbulent straight pipes by Colebrook-White. The
// tick lives in the session, and the settings remember the last one given;
// an open friction chart draws the ticked law.
#pragma once

#include <functional>

class Frame_Commands;

// Reads the remembered tick into the session and binds 409; changed is
// called after each tick or untick.
void register_friction_law_command(Frame_Commands& frame, std::function<void()> changed = {});
