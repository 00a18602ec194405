// SPDX-License-Identifier: MIT
// The pictures in the resources: one for every element kind, the start picture
// and the window icons, each loading cleanly and drawing inside its own frame.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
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

// The share of an icon's outer edge that stands out from a title bar of
// colour `bar`: an edge pixel counts when a painted pixel within `reach`
// pixels of it differs from the bar by a fifth of the luminance range.
double visible_edge(QSvgRenderer& renderer, int size, QColor bar, int reach) {
  QImage alpha(size, size, QImage::Format_ARGB32_Premultiplied);
  alpha.fill(Qt::transparent);
  {
    QPainter painter(&alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
  }
  QImage on_bar(size, size, QImage::Format_RGB32);
  on_bar.fill(bar);
  {
    QPainter painter(&on_bar);
    painter.drawImage(0, 0, alpha);
  }
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size; };
  auto painted = [&](int x, int y) { return inside(x, y) && qAlpha(alpha.pixel(x, y)) >= 128; };
  // A drawing cut by the icon's border (a pipe running on) has no edge there.
  auto open = [&](int x, int y) { return inside(x, y) && !painted(x, y); };
  auto luminance = [](QRgb c) { return (0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)) / 255.0; };
  const double bar_luminance = luminance(bar.rgb());
  int edge = 0;
  int visible = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!painted(x, y) || !(open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1))) continue;
      ++edge;
      bool stands_out = false;
      for (int dy = -reach; dy <= reach && !stands_out; ++dy)
        for (int dx = -reach; dx <= reach && !stands_out; ++dx)
          stands_out = painted(x + dx, y + dy) &&
                       std::abs(luminance(on_bar.pixel(x + dx, y + dy)) - bar_luminance) >= 0.2;
      if (stands_out) ++visible;
    }
  }
  return edge == 0 ? 0.0 : static_cast<double>(visible) / edge;
}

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

TEST_F(Pictures, window_icons_keep_their_outline_on_dark_and_light_title_bars) {
  // On a dark bar the rim itself must show; on a light one the dark line
  // just inside the light rim does.
  struct Bar {
    QColor colour;
    int reach;
    const char* why;
  };
  const Bar bars[] = {
      {QColor(0x20, 0x20, 0x20), 0, "a dark desktop theme's title bar"},
      {QColor(0x00, 0x00, 0x80), 0, "the active sub-window's title bar"},
      {QColor(0xc0, 0xc0, 0xc0), 2, "an inactive grey title bar"},
      {QColor(0xff, 0xff, 0xff), 2, "a white title bar"},
  };
  for (const char* name : {"agesamt_ico", "ele_ico", "med_ico", "ausg_ico"}) {
    QSvgRenderer renderer;
    ASSERT_TRUE(load(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)), renderer).valid) << name;
    for (const Bar& bar : bars) {
      for (const int size : {16, 32}) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(size) + " on " + bar.why);
        EXPECT_GE(visible_edge(renderer, size, bar.colour, bar.reach), 0.9);
      }
    }
  }
}
