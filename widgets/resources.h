// SPDX-License-Identifier: MIT
// The program's compiled-in resources (pictures, icons, help pages) live in
// a static library and must be registered before their first use.
#pragma once

// Registers them once; later calls do nothing.
void load_program_resources();
