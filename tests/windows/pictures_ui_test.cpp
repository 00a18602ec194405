// SPDX-License-Identifier: MIT
// The pictures in the resources: one for every element kind, the start picture
// and the window icons, each loading cleanly and drawing inside its own frame.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <set>
#include <string>
#include <vector>

#include "element/catalogue.h"

// The resource file is compiled into a static library: pull it in by name.
static void load_picture_resources() { Q_INIT_RESOURCE(pictures); }

namespace {

constexpr int Start_Picture = 1500;

QString picture_path(int id) { return QStringLiteral(":/pictures/%1.svg").arg(id); }

// Warnings the SVG renderer gives while a file is parsed (unsupported elements,
// unknown attributes, broken paths).
std::vector<std::string> parse_warnings;

void collect_warning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) parse_warnings.push_back(message.toStdString());
}

struct Loaded {
  bool valid = false;
  QRectF view_box;
  std::vector<std::string> warnings;
};

Loaded load(const QString& path, QSvgRenderer& renderer) {
  parse_warnings.clear();
  QtMessageHandler previous = qInstallMessageHandler(collect_warning);
  const bool valid = renderer.load(path);
  qInstallMessageHandler(previous);
  return {valid, renderer.viewBoxF(), parse_warnings};
}

// Pixels the picture paints when drawn at size into a larger transparent image:
// inside its frame, and outside it beyond a one-pixel ring of antialiasing.
struct Coverage {
  int inside = 0;
  int outside = 0;
};

Coverage paint_coverage(QSvgRenderer& renderer, QSize size) {
  const int margin = 12;
  QImage image(size.width() + 2 * margin, size.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(margin, margin, size.width(), size.height()));
  }
  const QRect frame(margin, margin, size.width(), size.height());
  const QRect tolerated = frame.adjusted(-1, -1, 1, 1);
  Coverage coverage;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) <= 40) continue;
      if (frame.contains(x, y)) ++coverage.inside;
      else if (!tolerated.contains(x, y)) ++coverage.outside;
    }
  }
  return coverage;
}

class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { load_picture_resources(); }
};

}  // namespace

TEST_F(Pictures, every_element_kind_has_its_own_picture_of_100_by_100) {
  std::set<int> seen;
  for (Element_Group group = 1; group <= Group_Count; ++group) {
    for (Element_Kind kind = 1; kind <= kind_count(group); ++kind) {
      const int id = element_bitmap_id(group, kind);
      SCOPED_TRACE("kind " + std::to_string(group) + "." + std::to_string(kind) + ", picture " + std::to_string(id));
      EXPECT_TRUE(seen.insert(id).second) << "two kinds share this picture";
      QSvgRenderer renderer;
      const Loaded loaded = load(picture_path(id), renderer);
      ASSERT_TRUE(loaded.valid);
      EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
      EXPECT_EQ(loaded.view_box, QRectF(0, 0, 100, 100));
      // the element window draws it unscaled at 100 x 100, the selection dialogs at about 75 x 75
      for (const QSize size : {QSize(100, 100), QSize(75, 75)}) {
        const Coverage coverage = paint_coverage(renderer, size);
        EXPECT_GT(coverage.inside, size.width() * size.height() / 10) << "nearly empty at " << size.width();
        EXPECT_EQ(coverage.outside, 0) << "paints outside its frame at " << size.width();
      }
    }
  }
  EXPECT_EQ(seen.size(), 43u);
}

TEST_F(Pictures, resources_hold_no_picture_that_nothing_shows) {
  std::set<QString> expected{QStringLiteral("%1.svg").arg(Start_Picture)};
  for (Element_Group group = 1; group <= Group_Count; ++group)
    for (Element_Kind kind = 1; kind <= kind_count(group); ++kind)
      expected.insert(QStringLiteral("%1.svg").arg(element_bitmap_id(group, kind)));
  const QStringList present = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
  EXPECT_EQ(std::set<QString>(present.begin(), present.end()), expected);
}

TEST_F(Pictures, start_picture_fills_the_start_button_of_205_by_120_dialog_units) {
  QSvgRenderer renderer;
  const Loaded loaded = load(picture_path(Start_Picture), renderer);
  ASSERT_TRUE(loaded.valid);
  EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
  EXPECT_NEAR(loaded.view_box.width() / loaded.view_box.height(), 205.0 / 120.0, 0.01);
  const Coverage coverage = paint_coverage(renderer, QSize(410, 240));
  EXPECT_GT(coverage.inside, 410 * 240 / 10);
  EXPECT_EQ(coverage.outside, 0);
}

TEST_F(Pictures, window_icons_load_and_show_at_32_and_16_pixels) {
  for (const char* name : {"agesamt_ico", "ele_ico", "med_ico", "ausg_ico"}) {
    SCOPED_TRACE(name);
    QSvgRenderer renderer;
    const Loaded loaded = load(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)), renderer);
    ASSERT_TRUE(loaded.valid);
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
    EXPECT_EQ(loaded.view_box, QRectF(0, 0, 32, 32));
    for (const QSize size : {QSize(32, 32), QSize(16, 16)}) {
      const Coverage coverage = paint_coverage(renderer, size);
      EXPECT_GT(coverage.inside, size.width() * size.height() / 5);
      EXPECT_EQ(coverage.outside, 0);
    }
  }
}
