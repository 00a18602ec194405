// SPDX-License-Identifier: MIT
#include "model/recent_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

TEST(Recent_Cases, NewestFirstEachOnceAtMostFour) {
  Recent_Cases list;
  for (const char* path : {"/a/1.zavrolin", "/a/2.zavrolin", "/a/3.zavrolin"}) list.add(path);
  EXPECT_EQ(list.paths(), (Paths{"/a/3.zavrolin", "/a/2.zavrolin", "/a/1.zavrolin"}));
  // One already listed moves to the front rather than standing twice.
  list.add("/a/1.zavrolin");
  EXPECT_EQ(list.paths(), (Paths{"/a/1.zavrolin", "/a/3.zavrolin", "/a/2.zavrolin"}));
  list.add("/a/4.zavrolin");
  list.add("/a/5.zavrolin");
  EXPECT_EQ(list.paths(), (Paths{"/a/5.zavrolin", "/a/4.zavrolin", "/a/1.zavrolin", "/a/3.zavrolin"}))
      << "the oldest beyond four goes";
  // The same name in another folder is another case.
  list.add("/b/5.zavrolin");
  EXPECT_EQ(list.paths().front(), "/b/5.zavrolin");
  EXPECT_EQ(list.paths()[1], "/a/5.zavrolin");
}

TEST(Recent_Cases, AVanishedFileComesOffAndTheRestMoveUp) {
  Recent_Cases list(Paths{"/a/1.zavrolin", "/a/2.zavrolin", "/a/3.zavrolin"});
  list.remove("/a/2.zavrolin");
  EXPECT_EQ(list.paths(), (Paths{"/a/1.zavrolin", "/a/3.zavrolin"}));
  list.remove("/a/9.zavrolin");
  EXPECT_EQ(list.paths().size(), 2u) << "a file not listed changes nothing";
}

TEST(Recent_Cases, SettingsFromAnyHandAreCleanedWhenRead) {
  // Edited by hand or written by another version: blanks, repeats, too many.
  const Recent_Cases list(Paths{"", "/a/1.zavrolin", "/a/1.zavrolin", "/a/2.zavrolin", "/a/3.zavrolin", "",
                                "/a/4.zavrolin", "/a/5.zavrolin"});
  EXPECT_EQ(list.paths(), (Paths{"/a/1.zavrolin", "/a/2.zavrolin", "/a/3.zavrolin", "/a/4.zavrolin"}));
  Recent_Cases empty;
  empty.add("");
  EXPECT_TRUE(empty.paths().empty());
}

TEST(Recent_Cases, ItemTextsNumberTheFileNames) {
  const struct {
    std::size_t position;
    std::string path;
    std::string text;
  } cases[] = {
      {1, "/home/anna/Fälle/Leitung 3.zavrolin", "&1 Leitung 3.zavrolin"},
      {4, "/x/Pumpe.zavrolin", "&4 Pumpe.zavrolin"},
      // An '&' of the name is shown, not taken as the item's letter.
      {2, "/x/Kühlung & Heizung.zavrolin", "&2 Kühlung && Heizung.zavrolin"},
      {3, "relativ.zavrolin", "&3 relativ.zavrolin"},
  };
  for (const auto& c : cases) EXPECT_EQ(recent_case_item_text(c.position, c.path), c.text) << c.path;
}

}  // namespace
