#include "shell/app.h"

#include <QApplication>

#include "shell/look.h"

int run_app(int argc, char** argv) {
  QApplication app(argc, argv);
  install_application_look();
  return 0;
}
