// SPDX-License-Identifier: MIT
// The widget tests run in one application, offscreen unless told otherwise,
// away from the user's files and settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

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

// The user's home as the system knows it, whatever HOME says.
QString user_home() {
  const passwd* entry = getpwuid(getuid());
  return entry ? QDir(QFile::decodeName(entry->pw_dir)).canonicalPath() : QString();
}

bool inside(const QString& path, const QString& folder) {
  return !folder.isEmpty() && QDir::cleanPath(path).startsWith(folder + QLatin1Char('/'));
}

}  // namespace

// Settings written by the program or by Qt's own file dialogs land in the
// run's own home, never in the user's.
TEST(Test_Home, SettingsAndTheFileDialogsFolderStayOutOfTheUsersHome) {
  EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
  const QString home = user_home();
  const QSettings program(QStringLiteral("Zavrolin"), QStringLiteral("Zavrolin"));
  const QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
  // Tests before this one may have put the settings in folders of their own.
  for (const QString& file : {program.fileName(), qt.fileName()})
    EXPECT_FALSE(inside(file, home)) << file.toStdString();
  EXPECT_FALSE(inside(QDir::homePath(), home)) << QDir::homePath().toStdString();
  EXPECT_NE(QDir(QDir::homePath()).canonicalPath(), home);
}

int main(int argc, char** argv) {
  previous_handler = qInstallMessageHandler(quiet_messages);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A home of the run's own: what Qt keeps there (the file dialogs' last
  // folder in QtProject.conf, the program's settings, the test-mode
  // folders) stays out of the user's home, also for programs a test starts.
  QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zavrolin-ui-home-XXXXXX"));
  if (!home.isValid()) return 1;
  qputenv("HOME", QFile::encodeName(home.path()));
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) qunsetenv(name);
  QStandardPaths::setTestModeEnabled(true);
  use_german_locale();
  QApplication app(argc, argv);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  set_up_application();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
