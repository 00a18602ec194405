// SPDX-License-Identifier: MIT
#include "widgets/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares its function in the enclosing scope, so not in a namespace.
static void init_resources() {
  Q_INIT_RESOURCE(pictures);
  Q_INIT_RESOURCE(zavrolin);
}

void load_program_resources() {
  static const bool loaded = (init_resources(), true);
  (void)loaded;
}
