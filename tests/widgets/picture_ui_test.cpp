// SPDX-License-Identifier: MIT
// A picture is parsed once and drawn as often as its window paints: every
// drawing is the same, and the same as a freshly parsed file gives.
#include "widgets/picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Draws one picture through Picture and compares whole images. Each image starts white and has the
// same size and format, so two are equal only if the drawings are, and a pixel that is not white
// counts as painted. The reference is drawn here with a renderer of its own, by the rule expected
// of an unscaled drawing: at the area's top left, made smaller if need be, but not larger.
constexpr int Straight_Pipe_Picture = 1601;

QImage blank() {
  QImage image(140, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

QImage drawn(const Picture& picture, const QRect& area, bool scaled) {
  QImage image = blank();
  QPainter painter(&image);
  EXPECT_TRUE(picture.draw(painter, area, scaled));
  return image;
}

// The bounding box of the pixels that are not white.
QRect painted_box(const QImage& image) {
  // Starts as a null rectangle, which a union ignores; an all-white image therefore gives an empty
  // box.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(Picture, DrawsTheSameEveryTimeAndAsAFreshlyParsedFile) {
  const Picture picture(Straight_Pipe_Picture);
  ASSERT_TRUE(picture.is_valid());
  const QRect area(10, 5, 100, 90);
  const QImage first = drawn(picture, area, false);
  EXPECT_EQ(drawn(picture, area, false), first);

  QSvgRenderer fresh(picture_path(Straight_Pipe_Picture));
  QSize size = fresh.defaultSize();
  // The proportions are kept: a picture of 200 by 90 in this area of 100 by 90 would become 100 by
  // 45.
  if (size.width() > area.width() || size.height() > area.height()) size.scale(area.size(), Qt::KeepAspectRatio);
  QImage expected = blank();
  {
    // The painter lives in a block of its own so that it has finished before the image is
    // compared.
    QPainter painter(&expected);
    painter.setClipRect(area);
    fresh.render(&painter, QRectF(area.topLeft(), size));
  }
  EXPECT_EQ(first, expected);
  EXPECT_TRUE(area.contains(painted_box(first)));
}

TEST(Picture, ScaledIsCentredInItsArea) {
  const Picture picture(Straight_Pipe_Picture);
  const QRect wide(0, 20, 140, 60);
  const QRect box = painted_box(drawn(picture, wide, true));
  ASSERT_FALSE(box.isEmpty());
  EXPECT_TRUE(wide.contains(box));
  EXPECT_NEAR(box.center().x(), wide.center().x(), 2);
  EXPECT_NEAR(box.center().y(), wide.center().y(), 2);
}

TEST(Picture, AMissingPictureDrawsNothing) {
  const Picture picture(999);
  EXPECT_FALSE(picture.is_valid());
  QImage image = blank();
  QPainter painter(&image);
  EXPECT_FALSE(picture.draw(painter, image.rect(), true));
  painter.end();
  EXPECT_EQ(image, blank());
}

}  // namespace
