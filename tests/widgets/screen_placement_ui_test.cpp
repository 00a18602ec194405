// SPDX-License-Identifier: MIT
#include "widgets/screen_placement.h"

#include <gtest/gtest.h>

namespace {

// Checks by a table where fit_on_screen puts a frame's top left corner. The area ends at x 640 and
// y 512, so a frame of 300 by 200 goes to 640 - 300 = 340 or 512 - 200 = 312 at most.
TEST(Screen_Place, AFrameMovesIntoTheAvailableAreaAsLittleAsPossible) {
  const QRect screen(0, 30, 640, 482);  // a panel above
  struct Case {
    QRect frame;
    QPoint expected;
    const char* why;
  };
  // In the last case the bottom edge would ask for 512 - 600 = -88, but the top edge wins and y is
  // 30.
  const Case cases[] = {
      {{100, 100, 300, 200}, {100, 100}, "inside: stays"},
      {{500, 100, 300, 200}, {340, 100}, "right edge"},
      {{100, 400, 300, 200}, {100, 312}, "bottom edge"},
      {{-20, 0, 300, 200}, {0, 30}, "left and above"},
      {{100, 100, 300, 600}, {100, 30}, "taller than the screen: caption in view"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fit_on_screen(c.frame, screen), c.expected);
  }
}

}  // namespace
