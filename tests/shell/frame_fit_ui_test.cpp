// SPDX-License-Identifier: MIT
// The frame on small screens and with large fonts: every menu title in
// view, the frame inside the available area, and the MDI area scrolling to
// the windows that do not fit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

#include "shell/main_frame.h"
#include "widgets/screen_fonts.h"
#include "support/keys_ui.h"
#include "support/temp_folder.h"

namespace {

// Every title of the menu bar lies inside it, none behind "»".
void expect_every_title_shown(const Main_Frame& frame) {
  const QMenuBar* bar = frame.menuBar();
  for (QAction* title : bar->actions()) {
    SCOPED_TRACE(title->text().toStdString());
    const QRect place = bar->actionGeometry(title);
    EXPECT_FALSE(place.isEmpty());
    EXPECT_LE(place.right(), bar->rect().right());
  }
  const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  EXPECT_FALSE(more && more->isVisible()) << "titles hidden behind the extension button";
}

TEST(Frame_Fit, WithALargeDesktopFontEveryMenuTitleShows) {
  const QFont desktop = QApplication::font();
  for (int pixels : {20, 26}) {
    SCOPED_TRACE(pixels);
    QFont large = desktop;
    large.setPixelSize(pixels);
    QApplication::setFont(large);
    {
      Main_Frame frame(Main_Frame::Options{false});
      frame.show();
      settle();
      expect_every_title_shown(frame);
      const QRect available = frame.screen()->availableGeometry();
      EXPECT_LE(frame.frameGeometry().width(), available.width());
    }
    settle();
  }
  QApplication::setFont(desktop);
  set_up_screen_fonts();
}

// Run in a program of its own on a 1280 × 800 screen at scale 2 (640 × 400
// for Qt) by the test below.
TEST(Frame_Fit_Scaled, DISABLED_TheFrameFitsAndItsAreaScrolls) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 400));
  Main_Frame frame(Main_Frame::Options{false});
  frame.show();
  settle();
  const QRect available = frame.screen()->availableGeometry();
  EXPECT_TRUE(available.contains(frame.frameGeometry()))
      << frame.frameGeometry().width() << "×" << frame.frameGeometry().height() << " on " << available.width() << "×"
      << available.height();
  expect_every_title_shown(frame);
  for (int i = 0; i < 3; ++i) frame.open_output_window();
  settle();
  const QScrollBar* down = frame.mdi_area()->verticalScrollBar();
  EXPECT_TRUE(down->isVisible()) << "the windows below the area cannot be reached";
  EXPECT_GT(down->maximum(), 0);
}

// Run on a 640 × 480 screen by the test below: a font so large that even
// the widest frame the screen holds cannot show every title in it.
TEST(Frame_Fit_Scaled, DISABLED_OnANarrowScreenTheTitlesTakeTheNarrowFace) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 480));
  QFont large = QApplication::font();
  large.setPixelSize(24);
  QApplication::setFont(large);
  set_up_screen_fonts();
  Main_Frame frame(Main_Frame::Options{false});
  frame.show();
  settle();
  EXPECT_TRUE(frame.screen()->availableGeometry().contains(frame.frameGeometry()));
  expect_every_title_shown(frame);
}

// Runs the test of that name in a program of its own on a screen of that
// size at that scale.
void run_on_screen(const char* test, int width, int height, int scale) {
  const Temp_Folder folder;
  const std::filesystem::path screens =
      folder.write("screens.json", QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, )"
                                                  R"("height": %2, "logicalDpi": 96, "dpr": 1}]})")
                                       .arg(width)
                                       .arg(height)
                                       .toStdString());
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                     QStringLiteral("offscreen:configfile=") + QFile::decodeName(screens.c_str()));
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=Frame_Fit_Scaled.") + QLatin1String(test)});
  ASSERT_TRUE(child.waitForFinished(60000));
  const std::string out = child.readAllStandardOutput().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

TEST(Frame_Fit, AtScale2On1280By800TheFrameFitsAndItsAreaScrolls) {
  run_on_screen("DISABLED_TheFrameFitsAndItsAreaScrolls", 1280, 800, 2);
}

TEST(Frame_Fit, OnANarrowScreenWithALargeFontEveryMenuTitleShows) {
  run_on_screen("DISABLED_OnANarrowScreenTheTitlesTakeTheNarrowFace", 640, 480, 1);
}

}  // namespace
