/*
 * Checks that caption and icon follow the message kind; the captions for input problems and
 * laminar flow differ only by the exclamation mark.
 */
#include <gtest/gtest.h>

#include "run/host.h"

TEST(Message_Look, CaptionsFollowTheKind) {
  EXPECT_EQ(message_caption(Message_Kind::input_problem), "Achtung!");
  EXPECT_EQ(message_caption(Message_Kind::laminar_flow), "Achtung");
  EXPECT_EQ(message_caption(Message_Kind::data_error), "Fehler");
  EXPECT_EQ(message_caption(Message_Kind::printer), "Zavrolin");
  EXPECT_EQ(message_icon(Message_Kind::question), Message_Icon::question);
  EXPECT_EQ(message_icon(Message_Kind::printer), Message_Icon::stop);
}
