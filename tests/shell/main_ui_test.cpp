// SPDX-License-Identifier: MIT
// The widget tests run in one application, offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/app.h"

namespace {

QtMessageHandler previous_handler = nullptr;

// The offscreen platform's notes on window hints are noise here.
void quiet_messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("propagateSizeHints")) || message.contains(QStringLiteral("XDG_RUNTIME_DIR")) ||
      message.contains(QStringLiteral("does not support raise")) ||
      message.contains(QStringLiteral("does not support grabbing")))
    return;
  if (previous_handler) previous_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  previous_handler = qInstallMessageHandler(quiet_messages);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  use_german_locale();
  QApplication app(argc, argv);
  set_up_application();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
