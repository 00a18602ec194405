// SPDX-License-Identifier: MIT
// The 3-D window's pieces that start-up makes cheaply: labels drawn as plain
// text with their mnemonic underlined, and the caption height asked of the
// style without a probe window.
#include "widgets/window_3d.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "widgets/child_window.h"
#include "widgets/look.h"
#include "widgets/screen_fonts.h"

namespace {

// Compares two things made the short way with what Qt gives the long way. Each label is grabbed as
// an image, as is a rich text QLabel of the same size and palette, and the two images must be
// equal. The caption height is held against the title bar metric asked for with a real child
// window in the program's style.
QImage picture_of(QLabel& label) {
  label.setGeometry(0, 0, 260, 20);
  label.setPalette(three_d_palette());
  label.setAutoFillBackground(true);
  return label.grab().toImage();
}

TEST(Static_3D, LooksAsTheRichTextLabelWithItsMnemonicUnderlined) {
  struct Case {
    const char* text;
    const char* markup;
    const char* plain;
  };
  // A single & marks the mnemonic and drops out of the plain text; a double one stands for one
  // visible &, which the rich text has to write as an entity.
  const Case cases[] = {
      {"&1. Rohrdurchmesser D in mm:", "<u>1</u>. Rohrdurchmesser D in mm:", "1. Rohrdurchmesser D in mm:"},
      {"Gerade Rohre - kreisförmig", "Gerade Rohre - kreisförmig", "Gerade Rohre - kreisförmig"},
      {"&9. Dyn.Viskos. && Dichte", "<u>9</u>. Dyn.Viskos. &amp; Dichte", "9. Dyn.Viskos. & Dichte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Static_3D label(QString::fromUtf8(c.text), nullptr);
    EXPECT_EQ(label.plain_text().toStdString(), c.plain);
    QLabel rich;
    rich.setTextFormat(Qt::RichText);
    rich.setText(QString::fromUtf8(c.markup));
    rich.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    apply_3d_style(&rich);
    EXPECT_EQ(picture_of(label), picture_of(rich));
  }
}

TEST(Screen_Fonts, CaptionHeightIsThatOfARealChildWindow) {
  QMdiSubWindow child;
  child.setStyle(child_window_style(true));
  QStyleOptionTitleBar option;
  option.initFrom(&child);
  // initFrom fills in only the general part of the option; the window flags, by which a style may
  // choose the title bar's height, are added by hand.
  option.titleBarFlags = child.windowFlags();
  EXPECT_EQ(child_caption_height(), child.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &child));
}

}  // namespace
