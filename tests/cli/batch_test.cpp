// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "cli/command_line.h"
#include "cli/csv_records.h"
#include "element/catalogue.h"
#include "support/calc_run.h"
#include "support/exact_sum.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

// Checks the batch calculation from CSV text to result rows, exit status and total. Most tests run
// it in memory through string streams, while those about options, files and peak memory go through
// calc or start the program as a process. Output is split into lines and cells again and addressed
// by column name, so a check does not depend on a column's position. Expected values are either
// written out or taken from a second path: a single run of the same options, a run with one
// thread, or an exact sum.
Calc_Outcome batch(const std::string& csv) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  const int status = run_batch(in, out, err);
  return {status, out.str(), err.str()};
}

// Splits at CR LF alone, the line end the batch writes, so a bare LF stays inside its line. A
// final CR LF adds no empty line: "a\r\nb\r\n" gives two.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // Without a further line end the length is huge and substr cuts it to what is left, so an
    // unfinished last line is kept whole.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

// Uses the program's own splitter, so quoted cells come back without their quotes. A malformed
// line is reported as a failure, and the caller gets the cells read so far.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::string fault;
  EXPECT_TRUE(split_csv_record(line, cells, fault)) << line << ": " << fault;
  return cells;
}

// Output column by name.
std::size_t out_column(std::string_view name) {
  for (std::size_t i = 0; i < Batch_Output_Columns.size(); ++i)
    if (Batch_Output_Columns[i] == name) return i;
  // Marks the test as failed without ending it. The 0 returned next is a valid index, so the
  // caller can go on.
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// Input column by name.
std::size_t in_column(std::string_view name) {
  for (std::size_t i = 0; i < Batch_Input_Columns.size(); ++i)
    if (Batch_Input_Columns[i] == name) return i;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// Written out instead of joined from Batch_Output_Columns, so that a renamed or moved column shows
// up as a change of the file format.
const std::string Output_Header =
    "row;element;velocity_1;reynolds_1;lambda;zeta;zeta_branch;loss_1;loss_2;unit;message;loss_1_bar;loss_2_bar";

TEST(Batch_Csv, FullPrecisionTextIsTheShortestRoundTripWithADecimalComma) {
  struct Case {
    Real value;
    const char* text;
  } cases[] = {{0, "0"},
               {-12.5, "-12,5"},
               {0.1, "0,1"},
               {1.0 / 3, "0,3333333333333333"},
               {1e-7, "0,0000001"},
               {123456.75, "123456,75"}};
  for (const Case& c : cases) EXPECT_EQ(full_precision_text(c.value), c.text) << c.value;
  // A fixed seed draws the same values in each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<Real> exponent(-12, 6);
  for (int i = 0; i < 1000; ++i) {
    // Magnitudes run evenly over the exponents from 1e-12 to 1e6, and each odd turn is negative.
    const Real value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    std::string text = full_precision_text(value);
    ASSERT_EQ(text.find('.'), std::string::npos);
    // from_chars reads a decimal point only, so the comma is changed back once the line above has
    // shown that no point was there.
    for (char& ch : text) ch = ch == ',' ? '.' : ch;
    Real back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Exact equality is meant, not nearness: the text must carry enough digits to give back the
    // same double.
    ASSERT_EQ(back, value) << text;
  }
}

TEST(Batch, EachRowGivesTheReportsTextsAndATotalRowFollows) {
  // The input mixes a byte order mark, CR LF and LF, an empty line and a quoted cell with a
  // semicolon. The empty line takes no row number, so 10.1 is row 3. Its -5 m at a density of
  // 999,8 is -5 · 999.8 · 9.81 / 100000 = -0.4904019 bar. The total adds loss_1_bar alone:
  // 0.0051275774 - 0.0000250126 - 0.4904019 = -0.4852993352.
  const Calc_Outcome o = batch(
      "\xEF\xBB\xBF"
      "flow;element;field1;field2;roughness;branch_flow;medium\r\n"
      "20;1.1;100;10;0,1;;\r\n"
      "10;5.5;;;;4;\"Öl; heiß\"\r\n"
      "\r\n"
      ";10.1;-5;;;;\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(
      o.out,
      Output_Header +
          "\r\n"
          "1;1.1;0,71;7,07E+04;0,0205;;;5,128;;Millibar;;0,005127577401979007;\r\n"
          "2;5.5;0,35;3,54E+04;;-0,04;0,50;-0,025;0,313;Millibar;;-0,000025012572692580513;0,0003126571586572564\r\n"
          "3;10.1;;;;;;-490,402;;Millibar;;-0,4904019;\r\n"
          "Summe;;;;;;;;;;;-0,48529933517071355;\r\n");
}

TEST(Batch, RowsThatStopWithAMessageOrAreMalformedNeverStopTheBatch) {
  // A record starts where the one before ended; a quoted cell may go on
  // across line ends, and a message names the line its record starts on.
  const Calc_Outcome o = batch(
      "element;field1;flow\n"
      "4.1;;0,1\n"           // laminar: the surface question, then the laminar message
      "9.9;;\n"              // no such element
      "\"zu\"x;100;1\n"      // text after the closing quote, line 4
      "1.1;100;1;7\n"        // a cell too many, line 5
      "2.3;\"1\n\n0\";10\n"  // lines 6 to 8: one record, its line breaks in the cell
      "1.1;100;1;7\n"        // line 9
      "2.3;;10\n"
      "\"1.1;100;1\n"  // line 11: the quote never closes, the record goes to the end
      "2.3;;10\n");
  // One row without a result is enough for status 1, although the batch ran to its end.
  EXPECT_EQ(o.status, 1);
  const std::vector<std::string> lines = lines_of(o.out);
  // A header, eight rows and the total. The ten input lines after the third make fewer records,
  // because the cell of row 5 spans three lines and the open quote takes in the last line.
  ASSERT_EQ(lines.size(), 10u);
  const std::size_t message = out_column("message");
  struct Expected {
    const char* row;
    const char* element;
    std::string message;
  } expected[] = {
      {"1", "4.1",
       "Achtung: Ist die Oberfläche der Rohrleitung glatt? | Achtung: Mit den angegebenen Daten ergibt sich eine "
       "laminare Strömungsform. Eine Berechnung ist bei diesem Element nur für den turbulenten Bereich möglich! "
       "Bitte vergrößern Sie den Volumenstrom oder verkleinern Sie den Rohrdurchmesser!"},
      {"2", "9.9", "es gibt kein Element 9.9"},
      {"3", "", "Zeile 4: Text nach dem schließenden Anführungszeichen"},
      {"4", "", "Zeile 5: 4 Zellen, die Kopfzeile hat 3"},
      {"5", "2.3", "--field nimmt keine Steuerzeichen: 1\\x0a\\x0a0"},
      {"6", "", "Zeile 9: 4 Zellen, die Kopfzeile hat 3"},
  };
  // Covers the first six rows, which give no result; lines[0] is the header. A record that could
  // not be split, or has too many cells, leaves its element cell empty, while 9.9 and 2.3 are
  // repeated.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> cells = cells_of(lines[i + 1]);
    ASSERT_EQ(cells.size(), Batch_Output_Columns.size());
    EXPECT_EQ(cells[0], expected[i].row);
    EXPECT_EQ(cells[1], expected[i].element);
    EXPECT_EQ(cells[message], expected[i].message);
    for (std::size_t c = 2; c < cells.size(); ++c)
      if (c != message) {
        EXPECT_EQ(cells[c], "") << Batch_Output_Columns[c] << " of a row without a result";
      }
  }
  const std::vector<std::string> last = cells_of(lines[7]);
  EXPECT_EQ(last[0], "7");
  EXPECT_FALSE(last[out_column("loss_1_bar")].empty()) << "the row after the faulty ones is calculated";
  const std::vector<std::string> open = cells_of(lines[8]);
  EXPECT_EQ(open[0], "8");
  EXPECT_EQ(open[message], "Zeile 11: Anführungszeichen ohne Ende") << "the last row went into the open quote";
  const std::vector<std::string> total = cells_of(lines[9]);
  EXPECT_EQ(total[0], "Summe");
  // Row 7 is the one row with a result, so the total must be the same text, digit for digit.
  EXPECT_EQ(total[out_column("loss_1_bar")], last[out_column("loss_1_bar")]);
}

TEST(Batch, LinesMayEndInLfCrLfOrCrAlone) {
  const Calc_Outcome lf = batch("element;flow\n2.3;10\n\n1.1;20\n9.9;1;2\n");
  ASSERT_EQ(lf.status, 1);
  // CR LF, CR alone, and a mixture whose last line has no end. CR LF must count as one line end
  // and CR CR as two, or the line number in the message would shift.
  for (const char* csv : {"element;flow\r\n2.3;10\r\n\r\n1.1;20\r\n9.9;1;2\r\n",
                          "element;flow\r2.3;10\r\r1.1;20\r9.9;1;2\r", "element;flow\r2.3;10\n\r\n1.1;20\r\n9.9;1;2"}) {
    SCOPED_TRACE(csv);
    const Calc_Outcome o = batch(csv);
    EXPECT_EQ(o.status, lf.status);
    EXPECT_EQ(o.out, lf.out);
  }
  EXPECT_NE(lf.out.find("Zeile 5: 3 Zellen"), std::string::npos) << "the empty line counts";
}

// A record without an end (a file of NULs, a quote that never closes) is
// refused with its line number once it passes 64 KiB; the batch goes on
// after the next line end.
TEST(Batch, ARecordLongerThan64KiBIsRefusedAndTheBatchGoesOn) {
  const std::string refused =
      "Zeile 3: der Datensatz ist länger als 64 KiB und wird bis zum nächsten Zeilenende übersprungen";
  struct Case {
    const char* why;
    std::string record;
  };
  const Case cases[] = {
      {"three megabytes of NULs", std::string(3'000'000, '\0')},
      {"a cell of 64 KiB and one byte", "2.3;" + std::string(Max_Record_Bytes - 3, '1')},
      {"a quote that does not close for lines", "2.3;\"" +
                                                    [] {
                                                      std::string lines;
                                                      // Four bytes each make 120000, well past the limit,
                                                      // while no single line is long. The open quote is
                                                      // what turns them into one record.
                                                      for (int i = 0; i < 30'000; ++i) lines += "1;\r\n";
                                                      return lines;
                                                    }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string csv = "element;flow\n2.3;10\n" + c.record + "\n2.3;20\n";
    for (int jobs : {1, 4}) {
      std::istringstream in(csv);
      std::ostringstream out, err;
      EXPECT_EQ(run_batch(in, out, err, jobs), 1);
      const std::vector<std::string> lines = lines_of(out.str());
      // A lower bound, because the skipping stops at the next line end: what is left of the quoted
      // case is then read as rows of its own. The last good row and the total are therefore found
      // from the end.
      ASSERT_GE(lines.size(), 5u);
      EXPECT_EQ(cells_of(lines[2])[out_column("message")], refused);
      EXPECT_EQ(cells_of(lines.back())[0], "Summe");
      EXPECT_FALSE(cells_of(lines[lines.size() - 2])[out_column("loss_1_bar")].empty())
          << "the row after it is computed";
    }
  }
  // The nines, ";10" and the line feed make exactly Max_Record_Bytes. The record is read as a row,
  // and its unknown element is repeated with 40 characters and three dots.
  const std::string longest = "element;flow\n" + std::string(Max_Record_Bytes - 4, '9') + ";10\n";
  EXPECT_EQ(cells_of(lines_of(batch(longest).out)[1])[out_column("message")],
            "es gibt kein Element " + std::string(40, '9') + "...")
      << "64 KiB are read as a row";
}

// The program's peak memory is the same for a file of a few MB without a
// line end as for a file of a few bytes: it keeps one block and one record.
TEST(Batch, PeakMemoryStaysFlatForAnInputWithoutLineEnds) {
  const Temp_Folder folder("zavrolin-batch-memory");
  const std::string header = "element;flow\n";
  const std::string small = folder.write("small.csv", header + "2.3;10\n").string();
  const std::string zeros = folder.write("zeros.csv", header + std::string(12'000'000, '\0')).string();
  const std::string quote = folder.write("quote.csv", header + "\"" + std::string(12'000'000, 'x')).string();
  // The baseline is a run over a tiny file. One thread keeps the memory of further threads out of
  // the comparison.
  const Process_Output base = run_process(ZAVROLIN_CALC_EXE, {"--batch", small, "--jobs", "1"});
  ASSERT_EQ(base.exit_status, 0) << base.err;
  for (const std::string& file : {zeros, quote}) {
    SCOPED_TRACE(file);
    const Process_Output big = run_process(ZAVROLIN_CALC_EXE, {"--batch", file, "--jobs", "1"});
    EXPECT_EQ(big.exit_status, 1) << big.err;
    EXPECT_NE(big.out.find("Zeile 2: der Datensatz ist länger als 64 KiB"), std::string::npos);
    // The allowance is 4 MiB, while each input is 12000000 bytes, about 11.4 MiB. Holding the
    // whole file, or the whole record, would exceed it.
    EXPECT_LT(big.max_rss_kb - base.max_rss_kb, 4 * 1024)
        << "peak " << big.max_rss_kb << " KiB against " << base.max_rss_kb << " KiB";
  }
}

TEST(Batch, AFieldLeftEmptyBeforeALaterOneTakesItsDefault) {
  const auto fields = field_definitions(1, 2);
  // Row 1 leaves fields 1 and 2 empty, row 2 writes their default texts, and row 3 leaves all
  // three empty.
  const Calc_Outcome o = batch("element;field1;field2;field3\n1.2;;;20\n1.2;" + std::string(fields[0].default_text) +
                               ";" + std::string(fields[1].default_text) + ";20\n1.2;;;\n");
  const std::vector<std::string> lines = lines_of(o.out);
  ASSERT_EQ(lines.size(), 5u);
  // substr(1) drops the one-digit row number, the sole part in which two equal rows may differ.
  EXPECT_EQ(lines[1].substr(1), lines[2].substr(1)) << "the same but for the row number";
  EXPECT_NE(lines[1].substr(1), lines[3].substr(1)) << "field 3 was taken";
}

// The friction column chooses the law as --friction does; a straight pipe's
// friction factor follows it, other elements do not.
TEST(Batch, TheFrictionColumnChoosesTheLawAsTheOptionDoes) {
  // Rows 1 to 3 are the same pipe with no law, colebrook and standard; row 4 is an inlet and row 5
  // has a wrongly written name.
  const Calc_Outcome o = batch(
      "element;field1;field2;flow;friction\n1.1;100;1;20;\n1.1;100;1;20;colebrook\n1.1;100;1;20;standard\n"
      "2.3;50;;10;colebrook\n1.1;100;1;20;Colebrook\n");
  const std::vector<std::string> lines = lines_of(o.out);
  ASSERT_EQ(lines.size(), 7u);
  auto cell = [&](std::size_t line, std::string_view column) { return cells_of(lines[line]).at(out_column(column)); };
  // The options of row 2 as a single run. Its report must show the same friction factor as the
  // cell.
  const Calc_Outcome single =
      calc({"--element", "1.1", "--field", "100", "--field", "1", "--flow", "20", "--friction", "colebrook"});
  ASSERT_EQ(single.status, 0);
  EXPECT_NE(single.out.find("Rohrreibungszahl:\t\t\t" + cell(2, "lambda") + "\r\n"), std::string::npos);
  EXPECT_EQ(cell(1, "lambda"), "0,0205");
  EXPECT_EQ(cell(2, "lambda"), "0,0230");
  EXPECT_EQ(cell(3, "lambda"), cell(1, "lambda")) << "standard is the program's own law";
  // The inlet once more, in a batch without a friction column.
  const std::vector<std::string> inlet = lines_of(batch("element;field1;flow\n2.3;50;10\n").out);
  ASSERT_EQ(inlet.size(), 3u);
  // The comparison starts at the first semicolon, because the row numbers, 4 and 1, differ.
  EXPECT_EQ(lines[4].substr(lines[4].find(';')), inlet[1].substr(inlet[1].find(';')))
      << "an inlet is the same by either law";
  // The name is case-sensitive, and the cell's message is worded like that of the option.
  EXPECT_EQ(cell(5, "message"), "--friction nimmt standard oder colebrook: Colebrook");
  EXPECT_EQ(o.status, 1);
}

TEST(Batch, TheElementCellNeverEchoesAControlOrInvalidByte) {
  // An escape byte would start a terminal sequence, and 0xff cannot occur in UTF-8. Both must come
  // out as visible \x text, with the printable characters between them left alone.
  const Calc_Outcome o = batch("element;flow\n\x1b[31mX\xff;10\n");
  const std::vector<std::string> lines = lines_of(o.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(cells_of(lines[1]).at(out_column("element")), "\\x1b[31mX\\xff");
  // Looks at the whole output, since the message repeats the element as well.
  EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
}

TEST(Batch, AFileThatCannotBeReadOrAFaultyHeaderIsAUsageError) {
  struct Case {
    std::string csv;
    const char* message;
  } cases[] = {
      {"", "zavrolin-calc: die Datei hat keine Kopfzeile\n"},
      {"element;flwo\n1.1;1\n", "zavrolin-calc: unbekannte Spalte in der Kopfzeile: flwo\n"},
      {"flow;flow\n", "zavrolin-calc: die Spalte flow steht zweimal in der Kopfzeile\n"},
      {"\"element;flow\n", "zavrolin-calc: Kopfzeile: Anführungszeichen ohne Ende\n"},
      {"element;field1;field5\n1.1;100;1\n",
       "zavrolin-calc: die Spalte field5 gibt es nicht mehr: kein Element hat fünf Eingabefelder\n"},
      {"element;field6\n", "zavrolin-calc: unbekannte Spalte in der Kopfzeile: field6\n"},
      {"element;" + std::string(70'000, 'f') + "\n1.1\n", "zavrolin-calc: die Kopfzeile ist länger als 64 KiB\n"},
      {"element;\"fl\tow\x1b[2J\"\n", "zavrolin-calc: unbekannte Spalte in der Kopfzeile: fl\\x09ow\\x1b[2J\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    const Calc_Outcome o = batch(c.csv);
    // Status 2 means that the batch did not start, unlike 1 for rows without a result. Not even
    // the output's header is written.
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "") << "nothing is written";
    EXPECT_EQ(o.err, c.message);
  }
  // These go through the command line, because opening the file comes before run_batch has a
  // stream to read.
  const Calc_Outcome missing = calc({"--batch", "/nonexistent/rows.csv"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "zavrolin-calc: die Datei läßt sich nicht lesen: /nonexistent/rows.csv\n");
  const Calc_Outcome folder = calc({"--batch", std::filesystem::temp_directory_path().string()});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "zavrolin-calc: die Datei ließ sich nicht lesen\n") << "a folder opens but cannot be read";
  const Calc_Outcome combined = calc({"--batch", "rows.csv", "--json"});
  EXPECT_EQ(combined.status, 2);
  // Compares the first line of the error text and leaves open what follows it.
  EXPECT_EQ(combined.err.substr(0, combined.err.find('\n')), "zavrolin-calc: --batch steht allein: --batch DATEI");
}

TEST(Batch, ReadsAFileOrStandardInputThroughTheProgram) {
  const Temp_Folder folder("zavrolin-batch");
  const auto path = folder.write("rows.csv", "element;flow\n2.3;10\n");
  const Process_Output from_file = run_process(ZAVROLIN_CALC_EXE, {"--batch", path.string()});
  // A single "-" stands for standard input. The program's path is put between quotes in the shell
  // command, so that a path with blanks stays one word.
  const Process_Output from_stdin =
      run_process("/bin/sh", {"-c", "printf 'element;flow\\n2.3;10\\n' | \"" ZAVROLIN_CALC_EXE "\" --batch -"});
  EXPECT_EQ(from_file.exit_status, 0);
  EXPECT_EQ(from_stdin.exit_status, 0);
  // The file is also compared with the in-memory run, so all three ways in give the same text.
  EXPECT_EQ(from_file.out, batch("element;flow\n2.3;10\n").out);
  EXPECT_EQ(from_stdin.out, from_file.out);
}

// The value after the last tab of the first report line that starts with label.
std::optional<std::string> report_value(const std::string& report, std::string_view label) {
  for (std::size_t start = 0; start < report.size();) {
    // Without a further line end find gives npos, and min turns that into the end of the report.
    // The step of two then goes past the size and ends the loop.
    const std::size_t end = std::min(report.find("\r\n", start), report.size());
    const std::string_view line(report.data() + start, end - start);
    // Without a tab rfind gives npos, and adding 1 wraps to 0, so the whole line is returned.
    if (line.starts_with(label)) return std::string(line.substr(line.rfind('\t') + 1));
    start = end + 2;
  }
  return std::nullopt;
}

// Random rows of every kind: each row's cells are what the single run of the
// same options prints, in the report line each belongs to.
TEST(Batch, RandomRowsOfEveryKindGiveTheSingleRunsTexts) {
  std::mt19937 random(14);
  // Draws one of the texts with equal chance. A text listed twice, as the empty one often is,
  // comes up twice as often.
  auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(*(choices.begin() + std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)));
  };
  struct Row {
    std::vector<std::string> cells;  // in Batch_Input_Columns order
    std::vector<std::string> args;
  };
  std::vector<Row> rows;
  // Six rows for each kind of each group, so no element is left to chance.
  for (Element_Group g = 1; g <= Group_Count; ++g) {
    for (Element_Kind k = 1; k <= kind_count(g); ++k) {
      const auto fields = field_definitions(g, k);
      for (int n = 0; n < 6; ++n) {
        Row row;
        row.cells.assign(Batch_Input_Columns.size(), "");
        // Relies on the column order: the element is cell 0, and field n is cell n, as the loop
        // over the fields assumes.
        row.cells[0] = std::to_string(g) + "." + std::to_string(k);
        row.args = {"--element", row.cells[0]};
        // From none to all of the element's fields are given, starting with the first; the rest
        // stay empty and are left out of the options.
        const std::size_t given = std::uniform_int_distribution<std::size_t>(0, fields.size())(random);
        for (std::size_t f = 0; f < given; ++f) {
          std::string text = pick({"", "", "10", "50", "100", "200", "0", "1,5", "300", "-1", "abc", "45", "90"});
          if (text.empty()) text = std::string(fields[f].default_text);  // an empty cell would drop later ones
          row.cells[1 + f] = text;
          row.args.insert(row.args.end(), {"--field", text});
        }
        // Pairs each column with its option, so that one drawn text goes into both forms of the
        // row. Some texts are unusable on purpose, to compare refusals as well as results.
        const std::pair<const char*, const char*> options[] = {
            {"choice", "--choice"},          {"medium", "--medium"},       {"flow", "--flow"},
            {"density", "--density"},        {"viscosity", "--viscosity"}, {"roughness", "--roughness"},
            {"branch_flow", "--branch-flow"}};
        for (const auto& [column, option] : options) {
          const std::string_view name = column;
          std::string text;
          if (name == "choice") text = pick({"", "1", "2"});
          else if (name == "medium") text = pick({"", "Öl; heiß", "Sole \"20\""});
          else if (name == "flow") text = pick({"", "", "10", "1,0", "0,1", "100", "0", "5e2"});
          else if (name == "density") text = pick({"", "", "800", "1000", "0"});
          else if (name == "viscosity") text = pick({"", "", "1", "500", "x"});
          else if (name == "roughness") text = pick({"", "0,1", "0", "5", "ab"});
          else text = pick({"", "4", "0,5", "20"});
          row.cells[in_column(name)] = text;
          // An empty cell must act like an option that is not given, so the option is left out
          // rather than passed with an empty text.
          if (!text.empty()) row.args.insert(row.args.end(), {option, text});
        }
        rows.push_back(std::move(row));
      }
    }
  }
  std::string csv;
  for (std::size_t c = 0; c < Batch_Input_Columns.size(); ++c)
    csv += (c ? ";" : "") + std::string(Batch_Input_Columns[c]);
  csv += "\n";
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      if (c) line += ';';
      // Adds the quotes that texts such as "Öl; heiß" need; joined plainly, their semicolon would
      // start another cell.
      append_csv_cell(line, row.cells[c]);
    }
    csv += line + "\n";
  }
  const Calc_Outcome o = batch(csv);
  const std::vector<std::string> lines = lines_of(o.out);
  ASSERT_EQ(lines.size(), rows.size() + 2);

  int results = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + lines[i + 1]);
    const std::vector<std::string> cells = cells_of(lines[i + 1]);
    ASSERT_EQ(cells.size(), Batch_Output_Columns.size());
    auto cell = [&](std::string_view name) { return cells[out_column(name)]; };
    const Calc_Outcome s = calc(rows[i].args);
    // Status 2 would mean the options themselves were refused, and there would be no single run to
    // compare the row with.
    ASSERT_NE(s.status, 2) << s.err;
    EXPECT_EQ(cell("element"), rows[i].cells[0]);
    // The messages as standard error shows them, one line each.
    std::string err = s.err;
    // Standard error puts each message on its own line and the cell joins them with " | ". Both
    // are brought to single blanks before they are compared.
    if (!err.empty() && err.back() == '\n') err.pop_back();
    for (char& ch : err) ch = ch == '\n' ? ' ' : ch;
    std::string message = cell("message");
    for (std::size_t at; (at = message.find(" | ")) != std::string::npos;) message.replace(at, 3, " ");
    EXPECT_EQ(message, err);
    // A row without a result must leave its loss cells empty, and there is no report to read
    // further values from.
    if (s.status != 0) {
      EXPECT_EQ(cell("loss_1"), "");
      EXPECT_EQ(cell("loss_1_bar"), "");
      continue;
    }
    ++results;
    const std::string& report = s.out;
    // The labels are matched at the start of a line, so the colon in "Zeta-Wert:" keeps it apart
    // from the line for the branching pipe.
    const std::pair<const char*, const char*> texts[] = {{"velocity_1", "Strömungsgeschwindigkeit"},
                                                         {"reynolds_1", "Reynolds-Zahl"},
                                                         {"lambda", "Rohrreibungszahl:"},
                                                         {"zeta", "Zeta-Wert:"},
                                                         {"zeta_branch", "Zeta-Wert für abzweigendes Rohr:"},
                                                         {"loss_2", "Druckverlust ins abzw. Rohr in"}};
    for (const auto& [column, label] : texts) {
      const std::optional<std::string> shown = report_value(report, label);
      // A line missing from the report must match an empty cell.
      EXPECT_EQ(cell(column), shown.value_or("")) << column;
    }
    const bool millibar = report.find("in Millibar:") != std::string::npos;
    EXPECT_EQ(cell("unit"), millibar ? "Millibar" : "bar");
    // Branch pieces need the longer label: "Druckverlust in" is also the beginning of
    // "Druckverlust ins abzw. Rohr in", which belongs to loss_2.
    const std::optional<std::string> loss = report_value(report, is_branch_piece(*element_code(rows[i].cells[0]))
                                                                     ? "Druckverlust im Hauptrohr in"
                                                                     : "Druckverlust in");
    ASSERT_TRUE(loss);
    EXPECT_EQ(cell("loss_1"), *loss);
    // The full-precision loss rounds to the report's text.
    std::string bar = cell("loss_1_bar");
    for (char& ch : bar) ch = ch == ',' ? '.' : ch;
    // loss_1_bar is in bar whatever unit the report uses, so a report in Millibar needs the factor
    // 1000: 0,005127577 becomes 5,128.
    const Real value = std::stod(bar) * (millibar ? 1000 : 1);
    EXPECT_EQ(display_text(value, 3, 10), *loss);
  }
  // Guards against a test that passes because nearly all random rows were refused and compared no
  // values.
  EXPECT_GT(results, static_cast<int>(rows.size()) / 4) << "enough rows give a result to compare";
  EXPECT_EQ(o.status, results == static_cast<int>(rows.size()) ? 0 : 1);
}

// Many rows of every kind, results and refusals mixed, are written the same
// whatever the number of threads: rows in input order, the same total.
TEST(Batch, TheOutputIsTheSameForAnyNumberOfThreads) {
  std::mt19937 random(18);
  auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(*(choices.begin() + std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)));
  };
  std::string csv = "element;field1;field2;field3;flow;density;choice;roughness;branch_flow\n";
  // Taken in turn by row number, so the 20000 rows go through all kinds many times.
  std::vector<std::string> kinds;
  for (Element_Group g = 1; g <= Group_Count; ++g)
    for (Element_Kind k = 1; k <= kind_count(g); ++k) kinds.push_back(std::to_string(g) + "." + std::to_string(k));
  for (int row = 0; row < 20'000; ++row) {
    csv += kinds[static_cast<std::size_t>(row) % kinds.size()] + ";" + pick({"", "50", "100", "0", "x"}) + ";" +
           pick({"", "", "20", "200"}) + ";" + pick({"", "", "30"}) + ";" + pick({"1,0", "10", "0,01", "250"}) + ";" +
           pick({"", "", "800"}) + ";" + pick({"", "1", "2"}) + ";" + pick({"", "0,1", "-1"}) + ";" +
           pick({"", "4", "99"}) + "\n";
    if (row % 997 == 0) csv += "\"zu\"x;1\n";                                      // a malformed line now and then
    if (row % 1009 == 0) csv += "\n";                                              // an empty one
    if (row % 499 == 0) csv += "2.3;\"1\n0\";\"\n\";10;\"\"\"\";;;\n";             // a record of three lines
    if (row % 211 == 0) csv += "2.3;;;10;;;;;\r";                                  // an old spreadsheet's line end
    if (row % 4999 == 0) csv += std::string(70'000, row % 2 ? '\0' : 'x') + "\n";  // a record too long
    if (row % 503 == 0) csv += "\"2.3\";\"50\";;;\"10\";;;;\r\n";                  // quoted cells on one line, CR LF
  }
  // Like batch, with a chosen number of threads. Each call gets its own streams over the same
  // text.
  auto with_jobs = [&](int jobs) {
    std::istringstream in(csv);
    std::ostringstream out, err;
    const int status = run_batch(in, out, err, jobs);
    return Calc_Outcome{status, out.str(), err.str()};
  };
  const Calc_Outcome one = with_jobs(1);
  const std::vector<std::string> lines = lines_of(one.out);
  // An extra record is added at row 0 and at each multiple of its number below 20000: for 997 the
  // last is 19940, which makes 21. The empty lines at multiples of 1009 give no row and are
  // missing from the sum.
  ASSERT_EQ(lines.size(), 1 + 20'000 + 21 + 41 + 95 + 40 + 5 + 1)
      << "header, rows, malformed, multi-line, CR-ended, quoted and too long records, total";
  EXPECT_EQ(one.status, 1) << "some rows give no result";
  EXPECT_EQ(lines.back().substr(0, 5), "Summe");
  // Rows are shared out differently with 2, 3 and 8 threads, so text written in the order of
  // completion would differ from the one-thread run.
  for (int jobs : {2, 3, 8}) {
    SCOPED_TRACE(jobs);
    const Calc_Outcome many = with_jobs(jobs);
    EXPECT_EQ(many.status, one.status);
    // Compared as a truth value, since EXPECT_EQ would print both long outputs on failure.
    EXPECT_TRUE(many.out == one.out) << "the output differs from the one-thread run";
    EXPECT_EQ(many.err, one.err);
  }
}

Real bar_value(std::string text) {
  // Works on its own copy of the text, because from_chars needs a decimal point.
  for (char& ch : text) ch = ch == ',' ? '.' : ch;
  Real value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text. An empty cell or trailing characters fail here and give
  // what was read, or 0.
  EXPECT_TRUE(ec == std::errc{} && end == text.data() + text.size()) << text;
  return value;
}

// The Summe row is the correctly rounded sum of the rows' loss_1_bar, summed
// in input order: the same for any number of threads, where a running sum
// of many rows drifts in the last digits.
TEST(Batch, TheTotalIsTheExactSumOfTheRowsRoundedOnce) {
  // Two inlets follow each pipe for 60000 rows; then 2000 rows alternate a negative height
  // difference with a long pipe. Changing signs and sizes give a running sum much to round.
  std::string csv = "element;field1;field2;flow\n";
  for (int row = 0; row < 60'000; ++row) csv += row % 3 ? "2.3;;;10\n" : "1.1;100;10;20\n";
  for (int row = 0; row < 2'000; ++row) csv += row % 2 ? "10.1;-5;;\n" : "1.1;50;1000;0,5\n";
  for (int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    std::istringstream in(csv);
    std::ostringstream out, err;
    ASSERT_EQ(run_batch(in, out, err, jobs), 0) << err.str();
    const std::vector<std::string> lines = lines_of(out.str());
    // 62000 rows, the header and the total.
    ASSERT_EQ(lines.size(), 62'002u);
    std::vector<Real> losses;
    Real running = 0;
    // Leaves out the header at 0 and the total at the end, which must not be added to itself.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      losses.push_back(bar_value(cells_of(lines[i])[out_column("loss_1_bar")]));
      running += losses.back();
    }
    const Real total = bar_value(cells_of(lines.back())[out_column("loss_1_bar")]);
    // Exact equality holds because the cells carry full precision, so the losses read back are the
    // very numbers the batch added.
    EXPECT_EQ(total, exact_sum(losses));
    EXPECT_NE(total, running) << "the case shows a running sum's drift";
  }
}

// Height differences of 1,77e303 bar each: 110000 of them sum past the
// number range. The Summe row carries the run's message instead of a number.
TEST(Batch, ATotalOutsideTheNumberRangeCarriesTheRunsMessage) {
  // One row is 9e99 · 2e207 · 9.81 / 100000 = 1.7658e303 bar. Times 110000 that is about 1.94e308,
  // above the largest double of about 1.80e308.
  std::string csv = "element;field1;density\n";
  for (int row = 0; row < 110'000; ++row) csv += "10.1;9e99;2e207\n";
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    std::istringstream in(csv);
    std::ostringstream out, err;
    EXPECT_EQ(run_batch(in, out, err, jobs), 1) << "every row gave a result, the total none";
    const std::vector<std::string> lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 110'002u);
    // The rows themselves stay finite and keep their numbers; the overflow belongs to the total
    // alone.
    EXPECT_DOUBLE_EQ(bar_value(cells_of(lines[1])[out_column("loss_1_bar")]), 1.7658e303);
    EXPECT_EQ(lines.back(),
              "Summe;;;;;;;;;;Achtung!: Mit den angegebenen Daten kann keine Berechnung durchgeführt werden! "
              "Bitte überprüfen Sie die Eingabewerte!;;");
  }
  // The same row by itself has a total that fits, so the status 1 above comes from the sum and not
  // from the row.
  EXPECT_EQ(batch("element;field1;density\n10.1;9e99;2e207\n").status, 0) << "one row fits";
}

TEST(Batch, JobsIsAWholeNumberOfThreadsForABatchOnly) {
  const Temp_Folder folder("zavrolin-batch-jobs");
  const std::string path = folder.write("rows.csv", "element;flow\n2.3;10\n1.1;20\n").string();
  const Calc_Outcome one = calc({"--batch", path, "--jobs", "1"});
  EXPECT_EQ(one.status, 0) << one.err;
  // The option may be joined to its value with an equals sign and may stand before --batch.
  EXPECT_EQ(calc({"--jobs=4", "--batch", path}).out, one.out);
  EXPECT_EQ(calc({"--batch", path}).out, one.out) << "the machine's threads by default";

  // 0 and 1025 lie just outside the accepted range on either side. The last two cases have a valid
  // number, but in a combination that is refused.
  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{"--batch", path, "--jobs", "0"}, "zavrolin-calc: --jobs nimmt eine ganze Zahl von 1 bis 1024: 0"},
      {{"--batch", path, "--jobs", "zwei"}, "zavrolin-calc: --jobs nimmt eine ganze Zahl von 1 bis 1024: zwei"},
      {{"--batch", path, "--jobs", "1025"}, "zavrolin-calc: --jobs nimmt eine ganze Zahl von 1 bis 1024: 1025"},
      {{"--jobs", "2", "--flow", "10"}, "zavrolin-calc: --jobs gilt nur mit --batch"},
      {{"--batch", path, "--jobs", "2", "--json"}, "zavrolin-calc: --batch steht allein: --batch DATEI"},
  };
  for (const auto& [args, message] : refused) {
    SCOPED_TRACE(message);
    const Calc_Outcome o = calc(args);
    EXPECT_EQ(o.status, 2);
    // Compares the first line of the error text. The check after it makes sure no result was
    // printed before the refusal.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), message);
    EXPECT_EQ(o.out, "");
  }
}

}  // namespace
