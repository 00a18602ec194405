// SPDX-License-Identifier: MIT
#include "cli/case_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cli/command_line.h"
#include "core/text.h"
#include "model/calc_state.h"
#include "run/pipe_run_total.h"
#include "support/calc_run.h"
#include "support/case_fixture.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

// Checks the --case option, which prints the reports kept in a case file or, with --total, the
// pipe run total of its windows. Before each test the fixture builds a case of five windows and
// writes it to a file in a temporary folder. Tests either use that file or change the case in
// memory, write it under another name and pass the new path to calc. A change to the case reaches
// the command only through such a new file. Expected outputs are mostly derived from the case
// itself, so they follow the fixture.
class Case_Command : public testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so a test may change or empty the case
  // without affecting the others.
  void SetUp() override {
    c = five_window_case();
    file = write("Leitung 3.zavrolin", case_text(c));
  }

  // Gives back the path of the written file, ready to be the value of --case.
  std::string write(const std::string& name, const std::string& text) { return folder.write(name, text).string(); }

  const Temp_Folder folder{"zavrolin-case-command"};
  Calculation_Case c;
  std::string file;
};

TEST_F(Case_Command, PrintsEveryReportInWindowOrderUnderItsCaption) {
  std::string expected;
  for (const Case_Window& w : c.windows) {
    // The caption takes the window's own number, not its position: the last of the five windows is
    // number 7.
    expected += "Wertausgabe: " + std::to_string(w.number) + "\r\n" + w.report;
    // A height difference's report ends without a line end.
    if (w.kept && w.kept->selection.group == Height_Group) expected += "\r\n";
  }
  // The separate and the joined spelling of the option have to give the same bytes.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--case", file}, std::vector<std::string>{"--case=" + file}}) {
    const Calc_Outcome o = calc(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, expected);
    EXPECT_EQ(o.err, "");
  }
}

TEST_F(Case_Command, AReportThatLostItsLastLineEndGetsOne) {
  // The braces copy the window before the vector's old contents are replaced, so it may be built
  // from its own element.
  c.windows = {c.windows[0]};
  c.windows[0].report = "von Hand\r\nohne Zeilenende";
  const Calc_Outcome o = calc({"--case", write("kurz.zavrolin", case_text(c))});
  EXPECT_EQ(o.out, "Wertausgabe: 1\r\nvon Hand\r\nohne Zeilenende\r\n");
}

TEST_F(Case_Command, WhatCouldSteerATerminalNeverReachesIt) {
  // A crafted file's report: a window title, clear screen, a colour, NUL, the C1 CSI.
  c.windows = {c.windows[0], c.windows[1]};
  // The NUL is appended as a separate string, because one inside the literal would end the text
  // there when it is converted. The C1 CSI is U+009B, which UTF-8 writes as the two bytes c2 9b.
  c.windows[0].report = "Titel\x1b]0;fremd\x07\x1b[2J\x1b[31mrot" + std::string(1, '\0') + "\xc2\x9b\r\n\tBericht\r\n";
  const Calc_Outcome o = calc({"--case", write("fremd.zavrolin", case_text(c))});
  // One bad report refuses the whole file: nothing of window 2 is printed either.
  EXPECT_EQ(o.status, 2) << "the report edit keeps such characters out, so the file is damaged";
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("Der Bericht in „output_windows[0].report“ enthält ein Steuerzeichen."), std::string::npos)
      << o.err;
  // The message names the place of the character and does not quote it, so the error text cannot
  // carry the escape to the terminal itself.
  EXPECT_EQ(o.err.find('\x1b'), std::string::npos);

  // Were one to get through, standard output would show it escaped.
  EXPECT_EQ(shown_lines(c.windows[0].report),
            "Titel\\x1b]0;fremd\\x07\\x1b[2J\\x1b[31mrot\\x00\\xc2\\x9b\r\n\tBericht\r\n");
}

TEST_F(Case_Command, TheReportsAreThoseTheSingleRunPrints) {
  // Window 1 is the pipe at its defaults with 10 m^3/h, as --flow 10 computes it.
  const Calc_Outcome single = calc({"--element", "1.1", "--flow", "10"});
  ASSERT_EQ(single.status, 0);
  // Searching with the captions on both sides pins the whole report: an extra or missing byte at
  // either end would break the match.
  EXPECT_NE(calc({"--case", file}).out.find("Wertausgabe: 1\r\n" + single.out + "Wertausgabe: 2\r\n"),
            std::string::npos);
}

TEST_F(Case_Command, TotalIsThePipeRunTotalOfTheWindowsWithAResult) {
  std::vector<Numbered_Result> windows;
  // The window holding a total has no kept calculation and is skipped, which leaves four of the
  // five.
  for (const Case_Window& w : c.windows)
    if (w.kept) windows.push_back({w.number, *w.kept});
  ASSERT_EQ(windows.size(), 4u) << "the total's own window counts in no total";
  const std::vector<Total_Row> rows = pipe_run_rows(windows);
  const Calc_Outcome o = calc({"--case", file, "--total"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, total_report(rows, pipe_run_total(rows)));
  EXPECT_EQ(calc({"--total", "--case", file}).out, o.out) << "in either order";
  // The total the case keeps in window 7 was written the same way.
  EXPECT_EQ(o.out, c.windows.back().report);
}

// Both windows hold the same pipe and differ only in the flow, 10 against 20, which is what brings
// up the warning. It stands last in the output, so its line end is also the end of the output.
TEST_F(Case_Command, ATotalWithAWarningEndsItsLastLine) {
  c.windows = {run_window(1, typed_inputs({1, 1}, {{1, "100"}, {2, "10"}}, "10")),
               run_window(2, typed_inputs({1, 1}, {{1, "100"}, {2, "10"}}, "20"))};
  const Calc_Outcome o = calc({"--case", write("zwei.zavrolin", case_text(c)), "--total"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.out.ends_with("\r\nAchtung: Die gewählten Elemente haben unterschiedliche Volumenströme.\r\n"))
      << o.out;
}

// No windows means no captions, so the output is entirely empty, whereas the total is still a
// report, with 0,000 in it, and succeeds.
TEST_F(Case_Command, ACaseWithoutWindowsPrintsNothingAndTotalsZero) {
  c.windows.clear();
  const std::string empty = write("leer.zavrolin", case_text(c));
  EXPECT_EQ(calc({"--case", empty}).out, "");
  const Calc_Outcome total = calc({"--case", empty, "--total"});
  EXPECT_EQ(total.status, 0);
  EXPECT_NE(total.out.find("0,000"), std::string::npos) << total.out;
}

TEST_F(Case_Command, UsageErrorsAndDamagedFilesExitWith2) {
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
    const char* why;
  };
  // Only the path is formed here; the file is never written, so opening it has to fail.
  const std::string missing = (folder.path() / "fehlt.zavrolin").string();
  const std::string damaged = write("kaputt.zavrolin", "{\"format\": \"zavrolin-case\", \"version\": 7}");
  // Wrong options are reported under the program's name, unreadable files under „Fehler:“; both
  // give status 2.
  const Case cases[] = {
      {{"--total"}, "zavrolin-calc: --total braucht --case", "a total of nothing"},
      {{"--case"}, "zavrolin-calc: --case braucht einen Wert", "no file"},
      {{"--case", file, "--case", file}, "zavrolin-calc: --case nimmt nur eine Datei", "two files"},
      {{"--case", file, "--element", "1.1"},
       "zavrolin-calc: --case nimmt außer --total keine Option: --element",
       "a single run's option"},
      {{"--case", file, "--json"}, "zavrolin-calc: --case nimmt außer --total keine Option: --json", "no JSON"},
      {{"--case", missing}, "Fehler: Die Datei „" + missing + "“ kann nicht geöffnet werden:", "no such file"},
      {{"--case", damaged}, "Fehler: Die Datei „" + damaged + "“ kann nicht geöffnet werden:", "a newer case"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    const Calc_Outcome o = calc(k.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // Only the first line is compared here, since what follows it differs between usage errors and
    // file errors. The reasons on the second line are checked after the loop.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), k.first_line);
  }
  EXPECT_EQ(calc({"--case", missing}).err,
            "Fehler: Die Datei „" + missing + "“ kann nicht geöffnet werden:\nEs gibt sie nicht.\n");
  EXPECT_NE(calc({"--case", damaged}).err.find("\nSie ist ein Zavrolin-Fall der Version 7"), std::string::npos);
}

// A case keeps each loss as a number and as its display text, and the two have to agree. The
// reader formats the number again, 900 to 900,000, and compares it with the kept 0,513. As this
// happens on reading, the file is refused without --total as well.
TEST_F(Case_Command, TotalRefusesALossChangedWithoutItsText) {
  // The pipe DN 100, 1 m long, with 20 m^3/h: 0,513 mbar, changed to 900 by hand.
  c.windows = {calculated_window(1, {1, 1}, {{1, "100"}, {2, "1,0"}}, "20")};
  // Makes sure of the starting text, which the expected message quotes; only the number is changed
  // below.
  ASSERT_EQ(c.windows[0].kept->result.loss_1_text, "0,513");
  c.windows[0].kept->result.loss_1 = 900;
  const std::string changed = write("geaendert.zavrolin", case_text(c));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--case", changed, "--total"}, std::vector<std::string>{"--case", changed}}) {
    const Calc_Outcome o = calc(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "Fehler: Die Datei „" + changed +
                         "“ kann nicht geöffnet werden:\nDer Text in "
                         "„output_windows[0].calculation.result.loss_1_text“ ist „0,513“; zur Zahl in "
                         "„output_windows[0].calculation.result.loss_1“ gehört „900,000“.\n");
  }
}

// Kept losses near the top of the number range, as a case may hold them:
// the total stops with the run's message and exit status 1.
TEST_F(Case_Command, ATotalOutsideTheNumberRangeStopsWithTheRunsMessage) {
  c.windows = {calculated_window(1, {10, 1}, {{1, "5"}}), calculated_window(2, {10, 1}, {{1, "5"}})};
  for (Case_Window& w : c.windows) {
    w.kept->result.in_millibar = false;
    w.kept->result.loss_1 = 1e306;
    // The text is renewed along with the number; otherwise the file would be refused on reading
    // with status 2, as in the test above, and the total would never be reached.
    w.kept->result.loss_1_text = loss_display_text(1e306);
  }
  const std::string huge = write("riesig.zavrolin", case_text(c));
  const Calc_Outcome o = calc({"--case", huge, "--total"});
  // A calculation that cannot be done gives 1, unlike the 2 of a damaged file: this case reads
  // well, and only its total fails.
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "Achtung!: Mit den angegebenen Daten kann keine Berechnung durchgeführt werden!\n"
            "Bitte überprüfen Sie die Eingabewerte!\n");
  EXPECT_EQ(calc({"--case", huge}).status, 0) << "the reports themselves are fine";
}

// Holds two checks together, that of the command line option and that of the case reader, so that
// a text accepted by one is not refused by the other.
TEST_F(Case_Command, ATextTheOptionTakesTheCaseFileTakesToo) {
  // Each option and where the case keeps its text.
  struct Place {
    const char* option;
    std::function<void(Calculation_Case&, const std::string&)> put;
  };
  // The last two places write through the kept calculation, so the first two windows of the
  // fixture must each have one.
  const Place places[] = {
      {"--field", [](Calculation_Case& k, const std::string& t) { k.field_texts[0] = t; }},
      {"--medium", [](Calculation_Case& k, const std::string& t) { k.medium_texts[0] = t; }},
      {"--flow", [](Calculation_Case& k, const std::string& t) { k.medium_texts[1] = t; }},
      {"--density", [](Calculation_Case& k, const std::string& t) { k.medium_texts[2] = t; }},
      {"--viscosity", [](Calculation_Case& k, const std::string& t) { k.medium_texts[3] = t; }},
      {"--roughness", [](Calculation_Case& k, const std::string& t) { k.windows[0].kept->roughness_text = t; }},
      {"--branch-flow", [](Calculation_Case& k, const std::string& t) { k.windows[1].kept->branch_flow_text = t; }},
  };
  for (const Place& p : places) {
    // Lengths from the empty text up to 24 characters cross the limits. The endings take two or
    // four bytes per character in UTF-8, so a side that counted bytes would disagree with one that
    // counts characters near the limit.
    for (std::size_t x = 0; x <= 22; ++x) {
      for (const char* end : {"", "😀", "ä", "😀😀"}) {
        const std::string text = std::string(x, 'x') + end;
        SCOPED_TRACE(std::string(p.option) + " " + text);
        // A new copy for each text, so that one refused text does not stay in the case and spoil
        // the next reading.
        Calculation_Case k = c;
        p.put(k, text);
        const bool option_takes = !option_value_problem(p.option, text);
        // Only agreement is compared, which two sides refusing everything would also meet; the
        // check after the loops therefore fixes one accepted text: 20 letters and an emoji are 21
        // characters, though 24 bytes.
        EXPECT_EQ(read_case_text(case_text(k)).value.has_value(), option_takes);
      }
    }
  }
  EXPECT_FALSE(option_value_problem("--medium", std::string(20, 'x') + "😀")) << "21 characters";
}

// Starts the built program as a process of its own, so that its passing on of arguments, output
// and exit status is covered too.
TEST_F(Case_Command, TheProgramReadsTheCase) {
  const Process_Output p = run_process(ZAVROLIN_CALC_EXE, {"--case", file, "--total"});
  EXPECT_EQ(p.exit_status, 0) << p.err;
  EXPECT_EQ(p.out, c.windows.back().report);
}

}  // namespace
