// SPDX-License-Identifier: MIT
#include "shell/app.h"

#include <QApplication>

#include "windows/selection_dialogs.h"
#include "windows/medium_table_dialogs.h"
#include "widgets/look.h"
#include "shell/main_frame.h"
#include "widgets/resources.h"

int run_app(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zavrolin"));
  install_application_look();
  load_program_resources();
  Main_Frame::Options options;
  // For scripted runs: ZAVROLIN_NO_START_DIALOG=1 leaves the start dialog out.
  options.start_dialog = qEnvironmentVariableIntValue("ZAVROLIN_NO_START_DIALOG") != 1;
  Main_Frame frame(options);
  // The commands whose dialogs live beside their subjects.
  register_selection_commands(frame);
  register_medium_table_commands(frame);
  frame.show();
  return app.exec();
}
