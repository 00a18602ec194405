// SPDX-License-Identifier: MIT
#include "model/output_window_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Covers the bookkeeping of output windows and the arithmetic that places them on the screen. The
// list tracks the open numbers, the last number given and the current window: opening raises the
// last number and makes the new window current, while closing one leaves the numbering alone. An
// aborted run, close_all and restore can set the numbering back. The placement functions work from
// a window number or list position, plus an excess that shifts and stretches the windows.
struct Output_Window_List_Test : testing::Test {
  Output_Window_List list;
  void open(int times) {
    for (int i = 0; i < times; ++i) list.open();
  }
};

TEST_F(Output_Window_List_Test, NumbersRiseAndTheNewestIsCurrent) {
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(list.current());
  EXPECT_EQ(list.open(), 1);
  EXPECT_EQ(list.open(), 2);
  EXPECT_EQ(list.open(), 3);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.last_number(), 3);
  EXPECT_EQ(list.current(), 3);
}

// A long session: numbers past 32,767 go on rising, as 16 bits would not.
TEST_F(Output_Window_List_Test, NumbersGoOnRisingPast32767Windows) {
  for (int n = 1; n <= 40000; ++n) {
    // ASSERT stops at the first wrong number; EXPECT could report tens of thousands of failures.
    ASSERT_EQ(list.open(), n);
    list.close(n);
  }
  EXPECT_EQ(list.open(), 40001);
  EXPECT_EQ(list.numbers(), (std::vector<int>{40001}));
}

TEST_F(Output_Window_List_Test, ClosingOneLeavesAGapAndKeepsTheNumbering) {
  open(3);
  list.close(2);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.current(), 3) << "closing another window keeps the current one";
  // The next number follows the last one given, not the count. Two windows are open here, so count
  // plus one would be 3 and collide with the window still open.
  EXPECT_EQ(list.open(), 4);
  EXPECT_EQ(list.numbers(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(list.count(), 3);
}

TEST_F(Output_Window_List_Test, ClosingTheCurrentMakesTheLastRemainingCurrent) {
  open(3);
  // Window 2 is made current so that closing it forces a new choice: 3, the last in the list.
  // Closing 3 then leaves 1.
  list.make_current(2);
  list.close(2);
  EXPECT_EQ(list.current(), 3);
  list.close(3);
  EXPECT_EQ(list.current(), 1);
  list.close(1);
  EXPECT_FALSE(list.current());
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.open(), 4) << "single closes never give numbers back";
}

TEST_F(Output_Window_List_Test, AnAbortedRunGivesItsNumberBack) {
  open(2);
  EXPECT_EQ(list.open(), 3);
  // Unlike close(3), after which the next window would be 4, this also takes the last number back
  // from 3 to 2, so the following run gets 3 again.
  list.close_current_aborted();
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.last_number(), 2);
  EXPECT_EQ(list.current(), 2);
  EXPECT_EQ(list.open(), 3);
}

TEST_F(Output_Window_List_Test, NumbersKeepRisingPastSixteenBits) {
  // One window at a time, as a long session of calculations leaves them.
  for (int n = 1; n <= 70000; ++n) {
    ASSERT_EQ(list.open(), n);
    list.close(n);
  }
  EXPECT_EQ(list.open(), 70001);
  EXPECT_EQ(list.numbers(), (std::vector<int>{70001}));
}

TEST_F(Output_Window_List_Test, CloseAllStartsAgainAtOne) {
  open(5);
  list.close_all();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.last_number(), 0);
  EXPECT_FALSE(list.current());
  EXPECT_EQ(list.open(), 1);
}

TEST_F(Output_Window_List_Test, ARestoredCaseReplacesEveryWindowAndNumberingGoesOnAfterItsHighest) {
  // Nine windows are opened first so that the old last number, 9, is higher than any in the
  // restored case. Numbering must go on from 7, the highest restored.
  open(9);
  const std::vector<int> saved{2, 5, 7};
  list.restore(saved);
  EXPECT_EQ(list.numbers(), saved);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.current(), 7);
  EXPECT_EQ(list.open(), 8) << "not 10: the case's windows decide";
  // Restoring an empty list leaves no highest number to go on from, so counting starts again at 1.
  list.restore({});
  EXPECT_FALSE(list.current());
  EXPECT_EQ(list.open(), 1);
}

TEST_F(Output_Window_List_Test, WalkingLeavesTheLastCurrentAndIgnoresUnknownNumbers) {
  open(3);
  list.make_current(1);
  // Number 9 is not open, so the call must leave window 1 current rather than point at nothing.
  list.make_current(9);
  EXPECT_EQ(list.current(), 1);
  list.make_last_current();
  EXPECT_EQ(list.current(), 3);
  list.close(9);
  EXPECT_EQ(list.count(), 3);
}

TEST(Window_Places, NewWindowsStepRightAndStartOverAfter24) {
  struct Case {
    int number;
    int x;
  };
  // The step is 25 pixels times the remainder of (number - 1) by 24: number 24 gives 23 * 25 =
  // 575, and number 25 starts over at 0.
  for (const Case c : {Case{1, 0}, {2, 25}, {3, 50}, {4, 75}, {24, 575}, {25, 0}, {26, 25}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Window_Places::new_output_window(c.number, 0), (Window_Rect{c.x, 235, 300, 163}));
  }
  // The excess counts twice in the top edge and once in the height: with 4, y is 235 + 2 * 4 = 243
  // and the height 163 + 4 = 167.
  EXPECT_EQ(Window_Places::new_output_window(2, 4), (Window_Rect{25, 243, 300, 167}));
}

TEST(Window_Places, ArrangedWindowsFollowTheListPositionWithoutTheExcessInTheHeight) {
  EXPECT_EQ(Window_Places::arranged_output_window(1, 4), (Window_Rect{0, 243, 300, 163}));
  EXPECT_EQ(Window_Places::arranged_output_window(3, 4), (Window_Rect{50, 243, 300, 163}));
  EXPECT_EQ(Window_Places::arranged_output_window(25, 0), (Window_Rect{0, 235, 300, 163}));
  // With an excess of 4 the windows stack without a gap: the element window ends at 154, where the
  // medium window starts, and that one ends at 154 + 89 = 243, the top of the output windows.
  EXPECT_EQ(Window_Places::element_window(4), (Window_Rect{0, 0, 595, 154}));
  EXPECT_EQ(Window_Places::medium_window(4), (Window_Rect{0, 154, 595, 89}));
}

TEST(Window_Places, TheOverviewTilesTwoColumnsOf300) {
  struct Case {
    int position;
    Window_Rect rect;
  };
  // Odd positions stand left and even ones right, with a new row of 300 every two positions.
  // Position 5 is in the third row, so y is 235 + 2 * 300 = 835.
  for (const Case& c : {Case{1, {0, 235, 300, 300}}, Case{2, {300, 235, 300, 300}}, Case{3, {0, 535, 300, 300}},
                        Case{4, {300, 535, 300, 300}}, Case{5, {0, 835, 300, 300}}}) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(Window_Places::overview_output_window(c.position, 0), c.rect);
  }
}

// The client area holds the element, medium and first output window at their
// places, whatever the caption height; at 20 pixels it is the frame's own.
TEST(Window_Places, TheClientAreaHoldsTheStandardPlaces) {
  for (int excess : {-4, 0, 4, 10}) {
    SCOPED_TRACE(excess);
    const Window_Rect client = Window_Places::client_area(excess);
    EXPECT_EQ(client.width, 612);
    // 399 is the least height, and it holds for the negative excess too, where the windows
    // themselves need less.
    EXPECT_GE(client.height, 399);
    for (const Window_Rect& r : {Window_Places::element_window(excess), Window_Places::medium_window(excess),
                                 Window_Places::new_output_window(1, excess)}) {
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.width, client.width);
      EXPECT_LE(r.y + r.height, client.height);
    }
  }
  EXPECT_EQ(Window_Places::client_area(0).height, 399);
  // The first output window sets this height: at an excess of 4 it ends at 243 + 167 = 410. At 0
  // it ends at 235 + 163 = 398, one pixel inside the minimum of 399.
  EXPECT_EQ(Window_Places::client_area(4).height, 410);
}

}  // namespace
