// SPDX-License-Identifier: MIT
// The messages of a print job's endings: each one that is shown names the
// printer, in the program's quotes, and none is empty or the scheduler's.
#include "windows/print_outcome.h"

#include <gtest/gtest.h>

#include <cups/ipp.h>

namespace {

// Each row pairs an outcome with whether the user gets to see a text for it. printed and stopped
// are the two quiet endings and must give an empty string.
TEST(Print_Outcome_Text, EveryShownEndingNamesThePrinter) {
  const struct {
    Print_Outcome outcome;
    bool shown;
  } cases[] = {
      {{Print_Result::printed}, false},
      {{Print_Result::stopped}, false},
      {{Print_Result::paused}, true},
      {{Print_Result::no_printer}, true},
      {{Print_Result::no_answer}, true},
      {{Print_Result::refused, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS}, true},
      {{Print_Result::refused, IPP_STATUS_ERROR_INTERNAL}, true},
      {{Print_Result::refused, 0x0404}, true},
      {{Print_Result::broken_off}, true},
      {{Print_Result::broken_off_kept}, true},
      {{Print_Result::unknown}, true},
      {{Print_Result::not_painted}, true},
  };
  for (const auto& c : cases) {
    // The three refused rows share one result number in this trace, so the text printed on failure
    // tells them apart.
    SCOPED_TRACE(static_cast<int>(c.outcome.result));
    const std::string text = print_outcome_text(c.outcome, "Büro 2");
    if (!c.shown) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_NE(text.find("„Büro 2“"), std::string::npos) << text;
    // An empty pair of quotes would mean that a sentence left the name out, even if another
    // sentence of the same text has it.
    EXPECT_EQ(text.find("„“"), std::string::npos) << text;
  }
}

TEST(Print_Outcome_Text, AnUnknownRefusalGivesItsCodeNotTheSchedulersWords) {
  // The status appears as four hex digits with the leading zero kept, and a carriage return parts
  // the two sentences.
  EXPECT_EQ(
      print_outcome_text({Print_Result::refused, 0x0404}, "lp"),
      "Der Drucker „lp“ hat den Druckauftrag nicht angenommen.\rDer Druckdienst lehnt ihn ab (IPP-Status 0x0404).");
}

TEST(Print_Outcome_Text, WithoutANameTheTextNeedsNone) {
  // With an empty name the text must switch to a wording without quotes, not print „“.
  EXPECT_EQ(print_outcome_text({Print_Result::no_printer}, ""), No_Printer_Text);
  EXPECT_EQ(print_outcome_text({Print_Result::no_answer}, ""),
            "Der Druckdienst antwortet nicht.\rDer Bericht wurde nicht gedruckt.");
}

}  // namespace
