// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>
#include <streambuf>

#include "element/catalogue.h"
#include "run/case_file.h"
#include "support/calc_run.h"
#include "support/case_fixture.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

// Checks the command line from the outside: arguments go in, and the exit status, standard output
// and standard error are compared with fixed texts. Status 0 goes with a report, 1 with inputs the
// calculation refuses, 2 with arguments or files that cannot be used, and 3 with an output that
// cannot be written. Most tests go through calc, which gives the status and both texts in one
// outcome. The fixture Command_Output lists one or more calls of each command, and its tests run
// them against the failing stream buffer Failing_Sink or, as a real process, against a full
// device.
TEST(Command_Line, UsageErrorsExitWith2AndShowTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the first line of standard error
    const char* why;
  };
  // A hexadecimal escape in a C++ literal takes every hex digit that follows it. That is why
  // "\xc3\x28" "abc" and "\xc2\x9b" "31m" are split in two: joined, the letters or digits would
  // become part of the escape. The numbers 65537 and 65538 are 65536 + 1 and 65536 + 2, so a
  // parser that narrowed them to 16 bits would find groups 1 and 2 and accept them.
  const Case cases[] = {
      {{"--field", "123456"},
       "--field nimmt höchstens 5 Zeichen: 123456",
       "a sixth character does not fit an element field"},
      {{"--medium", "Wasser mit Glykol 30 %"},
       "--medium nimmt höchstens 21 Zeichen: Wasser mit Glykol 30 %",
       "22 characters do not fit the medium name"},
      {{"--density", "1000,01"}, "--density nimmt höchstens 6 Zeichen: 1000,01", "the density takes 6 characters"},
      {{"--roughness", "0,00015"},
       "--roughness nimmt höchstens 6 Zeichen: 0,00015",
       "the roughness prompt takes 6 characters"},
      {{"--branch-flow", "0,0001"},
       "--branch-flow nimmt höchstens 5 Zeichen: 0,0001",
       "the branch-flow prompt takes 5 characters"},
      {{"--element", "11.1"}, "es gibt kein Element 11.1", "there is no group 11"},
      {{"--element", "1.6"}, "es gibt kein Element 1.6", "group 1 has five kinds"},
      {{"--element", "1"}, "es gibt kein Element 1", "a kind must be given"},
      {{"--element", "65537.1"}, "es gibt kein Element 65537.1", "a group that would wrap to 1 in 16 bits"},
      {{"--element", "65538.1"}, "es gibt kein Element 65538.1", "a group that would wrap to 2 in 16 bits"},
      {{"--element", "2.65538"}, "es gibt kein Element 2.65538", "a kind that would wrap to 2 in 16 bits"},
      {{"--element", "0.1"}, "es gibt kein Element 0.1", "groups start at 1"},
      {{"--element", "1.-1"}, "es gibt kein Element 1.-1", "a negative kind"},
      {{"--element", "99999999999.1"}, "es gibt kein Element 99999999999.1", "a group past the range of int"},
      {{"--choice", "3"}, "--choice nimmt 1 oder 2", "a choice is 1 or 2"},
      {{"--field", "1", "--field", "2", "--field", "3"}, "Element 1.1 hat 2 Eingabefelder", "1.1 has two fields"},
      {{"--element", "10.1", "--field", "1", "--field", "2"}, "Element 10.1 hat 1 Eingabefeld", "10.1 has one field"},
      {{"--frobnicate"}, "unbekannte Option: --frobnicate", "unknown option"},
      {{"--field"}, "--field braucht einen Wert", "an option without its value"},
      {{"--medium",
        "\xc3\x28"
        "abc"},
       "--medium nimmt nur gültiges UTF-8: \\xc3(abc",
       "a lead byte without its continuation"},
      {{"--medium", "\x80\x80"}, "--medium nimmt nur gültiges UTF-8: \\x80\\x80", "stray continuation bytes"},
      {{"--medium", "\xc0\xaf"}, "--medium nimmt nur gültiges UTF-8: \\xc0\\xaf", "an overlong '/'"},
      {{"--medium", "\xed\xa0\x80"}, "--medium nimmt nur gültiges UTF-8: \\xed\\xa0\\x80", "a surrogate"},
      {{"--medium", std::string(100000, '\x80')},
       "--medium nimmt nur gültiges UTF-8: \\x80\\x80",
       "100,000 continuation bytes are no text of 21 characters"},
      {{"--medium", std::string(100000, 'a')},
       "--medium nimmt höchstens 21 Zeichen: " + std::string(40, 'a') + "...",
       "a long text is shown cut"},
      {{"--field", "1\xff"}, "--field nimmt nur gültiges UTF-8: 1\\xff", "every option refuses invalid UTF-8"},
      {{"--roughness=\xf4\x90\x80\x80"},
       "--roughness nimmt nur gültiges UTF-8: \\xf4\\x90\\x80\\x80",
       "past U+10FFFF, also as an inline value"},
      {{"--medium", "a\rb\nc"},
       "--medium nimmt keine Steuerzeichen: a\\x0db\\x0ac",
       "CR and LF would break the report's lines"},
      {{"--medium", "\x1b[31m"}, "--medium nimmt keine Steuerzeichen: \\x1b[31m", "a terminal escape"},
      {{"--medium", "Wasser\t"},
       "--medium nimmt keine Steuerzeichen: Wasser\\x09",
       "a tab would shift the report's columns"},
      {{"--medium",
        "\xc2\x9b"
        "31m"},
       "--medium nimmt keine Steuerzeichen: \\xc2\\x9b31m",
       "the C1 escape CSI"},
      {{"--flow", "1\x7f"}, "--flow nimmt keine Steuerzeichen: 1\\x7f", "DEL, in another option"},
      {{"--json=no"}, "--json nimmt keinen Wert: --json=no", "a flag given a value"},
      {{"--json="}, "--json nimmt keinen Wert: --json=", "a flag given an empty value"},
      {{"--help=x"}, "--help nimmt keinen Wert: --help=x", "help given a value"},
      {{"--version=2"}, "--version nimmt keinen Wert: --version=2", "version given a value"},
      {{"\x1b]0;x\x07"}, "unbekannte Option: \\x1b]0;x\\x07", "an unknown argument is shown without its escapes"},
      {{"--friction", "Colebrook"}, "--friction nimmt standard oder colebrook: Colebrook", "the values are lower case"},
      {{"--friction="}, "--friction nimmt standard oder colebrook: ", "an empty law"},
      {{"--friction"}, "--friction braucht einen Wert", "the law must be given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Calc_Outcome o = calc(c.args);
    EXPECT_EQ(o.status, 2);
    // Standard output stays empty on a usage error, so a pipe or a redirected file does not get
    // the usage text as if it were a report.
    EXPECT_EQ(o.out, "");
    const std::string first_line = o.err.substr(0, o.err.find('\n'));
    // Only the beginning of the line is compared. The case with 100,000 continuation bytes relies
    // on this, as it names just the first two escapes of the text shown. The failure message is
    // cut to 200 bytes for the same kind of input.
    EXPECT_TRUE(first_line.starts_with("zavrolin-calc: " + c.message)) << first_line.substr(0, 200);
    EXPECT_NE(o.err.find("Aufruf: zavrolin-calc"), std::string::npos);
  }
}

// The README's pipe: the default and "standard" give the same report, and
// Colebrook-White its own friction factor and one more line.
TEST(Command_Line, FrictionChoosesTheLawOfTheTurbulentPipe) {
  const std::vector<std::string> pipe = {"--element", "1.1", "--field", "100", "--field", "1", "--flow", "20"};
  // Copies the common pipe arguments and appends the options of one run, so that the runs differ
  // in these options alone and pipe itself stays unchanged for the next call.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = pipe;
    args.insert(args.end(), more.begin(), more.end());
    return calc(args);
  };
  const Calc_Outcome plain = with({});
  const Calc_Outcome standard = with({"--friction", "standard"});
  const Calc_Outcome colebrook = with({"--friction", "colebrook"});
  const Calc_Outcome inline_value = with({"--friction=colebrook"});
  // The statuses come first and stop the test: two runs that both failed with an empty report
  // would otherwise pass the comparisons of their outputs below.
  for (const Calc_Outcome* o : {&plain, &standard, &colebrook, &inline_value}) ASSERT_EQ(o->status, 0) << o->err;
  EXPECT_EQ(standard.out, plain.out);
  EXPECT_EQ(inline_value.out, colebrook.out);
  // The searched text spans the line end, so it also shows that no line about the friction law
  // stands between the friction factor and the pressure loss in the default report.
  EXPECT_NE(plain.out.find("Rohrreibungszahl:\t\t\t0,0205\r\nDruckverlust"), std::string::npos);
  EXPECT_NE(colebrook.out.find("Rohrreibungszahl:\t\t\t0,0230\r\nReibungsgesetz:\t\t\tColebrook-White\r\n"
                               "Druckverlust in Millibar:\t\t0,575\r\n"),
            std::string::npos)
      << colebrook.out;
  // The JSON carries the numbers of the chosen law.
  const Calc_Outcome json = with({"--friction", "colebrook", "--json"});
  EXPECT_NE(json.out.find("\"lambda_text\": \"0,0230\""), std::string::npos) << json.out;
}

TEST(Command_Line, UmlautsCountAsOneCharacter) {
  // "Kühlsole, Ethylenglyk" is 21 characters but 22 bytes.
  const Calc_Outcome o = calc({"--medium", "Kühlsole, Ethylenglyk"});
  // A limit counted in bytes would refuse this name with status 2, since ü takes two bytes in
  // UTF-8.
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\t\t\tKühlsole, Ethylenglyk\r\n"), std::string::npos);
}

TEST(Command_Line, ValuesBeginningWithAMinusAreTakenAsTheyStand) {
  // The value after --field looks like an option. It must be consumed as the value of --field and
  // not be reported as an unknown option.
  const Calc_Outcome o = calc({"--element", "10.1", "--field", "-5"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("Höhendifferenz H in Meter:\t\t-5\r\n"), std::string::npos);
  // The sign carries through to the loss: 490,402 is half of the 980,804 millibar that the height
  // group gives with its default field.
  EXPECT_NE(o.out.find("-490,402"), std::string::npos);
}

TEST(Command_Line, CheckMessagesGoToStandardErrorInOrderAndExitWith1) {
  // The two --field values fill the fields in the order given: 0 is the diameter and -1 the
  // length. All three values are well-formed texts, so they pass the reading of the options and
  // are refused by the calculation's checks, with status 1 instead of 2.
  const Calc_Outcome o = calc({"--field", "0", "--field", "-1", "--flow", "0"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  // The whole text is compared, which fixes three things: a check that fails does not hide the
  // later ones, the messages follow the order of the inputs, and no usage text is added.
  EXPECT_EQ(o.err,
            "Achtung!: Der Wert im Eingabefeld \n>> Rohrdurchmesser D in mm: << \nmuß größer als Null sein!\n"
            "Achtung!: Der Wert im Eingabefeld \n>> Rohrlänge L in Meter: << \nmuß größer als Null sein!\n"
            "Achtung!: Der Wert im Eingabefeld \n>> Volumenstrom V in m^3/h: << \nmuß größer als Null sein!\n");
}

TEST(Command_Line, ChoiceAnswersTheSurfaceQuestion) {
  // Without --choice the question counts as answered with the first option, so this run stands for
  // --choice 1, the smooth surface.
  const Calc_Outcome smooth = calc({"--element", "4.5"});
  const Calc_Outcome rough = calc({"--element", "4.5", "--choice", "2"});
  ASSERT_EQ(smooth.status, 0) << smooth.err;
  ASSERT_EQ(rough.status, 0) << rough.err;
  EXPECT_NE(smooth.out.find("Die Rohroberfläche ist: \t\tglatt\r\n"), std::string::npos);
  EXPECT_NE(rough.out.find("Die Rohroberfläche ist: \t\trauh\r\n"), std::string::npos);
  // The question is a message box of the screen too.
  EXPECT_EQ(smooth.err, "Achtung: Ist die Oberfläche der Rohrleitung glatt?\n");
}

TEST(Command_Line, RefusedPromptAnswerStopsTheRun) {
  // The text -0,1 has four characters and fits the prompt's limit of six, so it is no usage error.
  // The prompt refuses its value, which ends the run with status 1.
  const Calc_Outcome o = calc({"--roughness", "-0,1"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "Achtung!: Falsche oder keine Eingabe im Eingabefeld!\nBitte berichtigen!\n");
  // No --flow is given, so the branch flow of 1,1 is held against the default total flow, which it
  // is expected to exceed.
  const Calc_Outcome branch = calc({"--element", "5.5", "--branch-flow", "1,1"});
  EXPECT_EQ(branch.status, 1);
  EXPECT_NE(branch.err.find("Gesamt-Volumenstrom nicht überschreiten!"), std::string::npos);
}

TEST(Command_Line, JsonCarriesTheResultsAndTheReport) {
  const Calc_Outcome o = calc({"--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The parts are searched in the raw text and not in parsed JSON, so the spelling counts too:
  // numbers have a decimal point, the _text members hold the rounded text of the report with its
  // comma, and the report's line ends and tabs are escaped.
  for (const char* part :
       {"\"reynolds_1\": 3536.06", "\"reynolds_1_text\": \"3536\"", "\"laminar\": false", "\"in_millibar\": true",
        "\"lambda_text\": \"0,0423\"", "\"zeta\": 0",
        "\"report\": \"D R U C K V E R L U S T B E R E C H N U N G\\r\\n\\r\\nFördermedium:  \\t\\t\\tWasser\\r\\n"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
  EXPECT_EQ(o.out.front(), '{');
  // The output is a single object closed by one LF, unlike the report inside it, whose lines end
  // with CR LF.
  EXPECT_EQ(o.out.substr(o.out.size() - 2), "}\n");
}

TEST(Command_Line, JsonOfABranchPieceHasBothZetaValues) {
  // Half of the total flow of 10 leaves through the branch. The straight way and the branch then
  // have loss coefficients of their own, 0.015 and 0.44.
  const Calc_Outcome o = calc({"--element", "5.5", "--flow", "10", "--branch-flow", "5", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\"zeta\": 0.015"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"zeta_branch\": 0.44"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"zeta_branch_text\": \"0,44\""), std::string::npos) << o.out;
}

TEST(Command_Line, HelpGoesToStandardOutput) {
  // Help that was asked for is a result: it goes to standard output with status 0, whereas the
  // same usage text after a wrong argument goes to standard error with status 2.
  const Calc_Outcome o = calc({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.out.starts_with("Aufruf: zavrolin-calc [OPTION]...\n")) << o.out;
  EXPECT_EQ(o.err, "");
}

}  // namespace

namespace {

TEST(Command_Line, EveryKindGivesAFullReportWithItsDefaults) {
  // Both bounds come from the catalogue, so a group or kind added there is run here without a
  // change to this test, and its report must then fit one of the endings below.
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      const std::string element = std::to_string(g) + "." + std::to_string(k);
      SCOPED_TRACE(element);
      const Calc_Outcome o = calc({"--element", element});
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_TRUE(o.out.starts_with("D R U C K V E R L U S T B E R E C H N U N G\r\n\r\n"));
      // Reports of groups 7 and 8 close with a sentence that has no line end after it. The other
      // groups, apart from the height group, close with an empty line.
      const bool fittings = g == 7 || g == 8;
      // For the height group only the loss is looked at, not the ending. The checks can stand in
      // this chain without braces because the GoogleTest macros are built so that a following else
      // does not attach to the if inside them.
      if (g == Height_Group) EXPECT_NE(o.out.find("Druckverlust in Millibar:\t\t980,804"), std::string::npos);
      else if (fittings) EXPECT_TRUE(o.out.ends_with("\r\nvorzunehmen!"));
      else EXPECT_TRUE(o.out.ends_with("\r\n\r\n"));
    }
  }
}

}  // namespace

namespace {

// A sink that takes `room` bytes and fails on the next; with
// fails_at_flush, a flush after a write fails, as a buffered file on a full
// disk does.
class Failing_Sink : public std::streambuf {
 public:
  Failing_Sink(std::size_t room, bool fails_at_flush) : room_(room), fails_at_flush_(fails_at_flush) {}

 protected:
  // The buffer sets no put area, so each single character an ostream puts ends up here. An eof
  // argument means there is no character to store, and it must be answered with something other
  // than eof, or the stream would take it for a failure.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    // Returning eof is how a stream buffer reports a failed write; the ostream answers by setting
    // badbit.
    if (room_ == 0) return traits_type::eof();
    --room_;
    written_ = true;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    // Takes as much as still fits. With room 1 and a text of 10 bytes it returns 1 and leaves room
    // 0; the ostream sees the short count and sets badbit.
    const auto taken = std::min(static_cast<std::size_t>(n), room_);
    room_ -= taken;
    written_ = written_ || taken > 0;
    return static_cast<std::streamsize>(taken);
  }
  // Called when the stream is flushed; -1 sets badbit. It fails only after something was written,
  // so that a command without output may flush without turning into a write error.
  int sync() override { return fails_at_flush_ && written_ ? -1 : 0; }

 private:
  std::size_t room_;
  bool fails_at_flush_;
  // Set by the first byte taken. A write that takes no byte leaves it false.
  bool written_ = false;
};

// Every kind of command, over the files it reads.
class Command_Output : public testing::Test {
 protected:
  // Writes the files first, as the commands hold their paths. GoogleTest makes a new fixture
  // object for each test, so every test has its own files and its own list.
  Command_Output() {
    const std::string batch = folder.write("rows.csv", "element;flow\n1.1;10\n2.3;10\n").string();
    const std::string case_file = folder.write("fall.zavrolin", case_text(five_window_case())).string();
    // The curve needs windows that keep their inputs. The other case file is read as version 1,
    // and a curve over it would leave windows out and end with status 1.
    const std::string curve_file = folder.write("lauf.zavrolin", case_text(five_kinds_case())).string();
    commands = {
        {"--element", "1.1"},
        {"--element", "1.1", "--json"},
        {"--help"},
        {"--version"},
        {"--calculator", "nennweite", "--input", "10"},
        {"--calculator", "nennweite", "--input", "10", "--json"},
        {"--batch", batch},
        {"--case", case_file},
        {"--case", case_file, "--total"},
        {"--case", curve_file, "--curve", "--flows", "15:4"},
        {"--case", curve_file, "--curve", "--flows", "15:4", "--json"},
    };
  }

  const Temp_Folder folder{"zavrolin-command-output"};
  // Each entry must succeed on a working output, which AnOutputThatFailsExitsWith3AndSaysSo checks
  // first. A command added here is covered by that test and by the one on a full disk.
  std::vector<std::vector<std::string>> commands;
};

TEST_F(Command_Output, AnOutputThatFailsExitsWith3AndSaysSo) {
  struct Fault {
    std::size_t room;
    bool fails_at_flush;
    const char* why;
  };
  // The third fault takes every write and fails only when flushed. A command notices it only if it
  // flushes its output and looks at the stream's state before it returns.
  const Fault faults[]{
      {0, false, "the first byte fails"},
      {1, false, "the second byte fails"},
      {std::numeric_limits<std::size_t>::max(), true, "every write is taken, the flush fails"},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args.front() + " " + args.back());
    // Shows that the command has no fault of its own, so that the status below comes from the
    // sink. The second call of calc runs only when the first one failed, to show its messages.
    ASSERT_EQ(calc(args).status, 0) << calc(args).err;
    for (const Fault& fault : faults) {
      SCOPED_TRACE(fault.why);
      Failing_Sink sink(fault.room, fault.fails_at_flush);
      std::ostream out(&sink);
      std::ostringstream err;
      EXPECT_EQ(run_command_line(args, out, err), Write_Failed_Status);
      // Only the end is compared, since a command may have put messages of its own on standard
      // error before the write error.
      EXPECT_TRUE(err.str().ends_with("zavrolin-calc: die Ausgabe ließ sich nicht schreiben\n")) << err.str();
    }
  }
}

TEST_F(Command_Output, ACommandThatWritesNothingKeepsItsStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Refusals by the calculation keep status 1; an unknown option and files that do not exist keep
  // status 2.
  const Case cases[]{
      {{"--element", "1.1", "--field", "0"}, 1},
      {{"--calculator", "nennweite", "--input", "abc"}, 1},
      {{"--frobnicate"}, 2},
      {{"--case", (folder.path() / "fehlt.zavrolin").string()}, 2},
      {{"--batch", (folder.path() / "fehlt.csv").string()}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    // This sink refuses the first byte, so one byte sent to the output would change the status to
    // the write error. A flush alone passes, as nothing was written.
    Failing_Sink sink(0, true);
    std::ostream out(&sink);
    std::ostringstream err;
    EXPECT_EQ(run_command_line(c.args, out, err), c.status);
    EXPECT_EQ(err.str().find("Ausgabe"), std::string::npos) << err.str();
  }
}

TEST_F(Command_Output, TheProgramExitsWith3OnAFullDisk) {
  // /dev/full is a device of Linux and some other systems on which every write fails for lack of
  // space.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Rows enough that the output fails while the batch runs, not at its end.
  std::string rows = "element;flow\n";
  for (int i = 0; i < 3000; ++i) rows += "1.1;10\n";
  commands.push_back({"--batch", folder.write("many.csv", rows).string()});
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args.front() + " " + args.back());
    // Starts the built program with its standard output on the device, so the real buffering and
    // the flush at the end are covered, which the in-memory sinks cannot show.
    const Process_Output p = run_process(ZAVROLIN_CALC_EXE, args, "/dev/full");
    EXPECT_EQ(p.exit_status, Write_Failed_Status);
    // With a real file the message also gives the system's reason; the sinks above have none to
    // give, so their message ends earlier.
    EXPECT_TRUE(
        p.err.ends_with("zavrolin-calc: die Ausgabe ließ sich nicht schreiben: kein Platz mehr auf dem Datenträger\n"))
        << p.err;
  }
}

}  // namespace
