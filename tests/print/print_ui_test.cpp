// SPDX-License-Identifier: MIT
// Printing from the screen on a real scheduler: print_queue.py starts a
// private CUPS with a cups-pdf queue, and the PDF that arrives is read back
// with poppler-utils.
#include <cups/cups.h>
#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "run/print_layout.h"
#include "widgets/dialog_builder.h"
#include "windows/output_window.h"
#include "windows/report_page.h"
#include "windows/report_printing.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"
#include "support/pdf_text.h"
#include "support/process.h"

namespace {

constexpr double Points_Per_Unit = 72.0 / Print_Page::Units_Per_Inch;

std::string queue() { return qEnvironmentVariable("ZAVROLIN_PRINT_QUEUE").toStdString(); }

// Every job the scheduler knows, finished or not, one line each.
std::vector<std::string> jobs(const char* which) {
  std::vector<std::string> lines;
  const std::string out = run_process("/usr/bin/lpstat", {"-W", which, "-o"}).out;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    if (end > start) lines.push_back(out.substr(start, end - start));
  return lines;
}

// How many jobs, finished or not, the scheduler knows on that queue (a job
// is "QUEUE-ID" in lpstat's first column).
std::size_t jobs_on(const std::string& queue_name) {
  std::size_t count = 0;
  for (const std::string& line : jobs("all")) {
    const std::string id = line.substr(0, line.find(' '));
    if (id.substr(0, id.rfind('-')) == queue_name) ++count;
  }
  return count;
}

// The title of the queue's latest finished job, as the scheduler keeps it.
std::string last_job_title() {
  cups_job_t* list = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue().c_str(), 0, CUPS_WHICHJOBS_COMPLETED);
  std::string title;
  int newest = 0;
  for (int i = 0; i < count; ++i)
    if (list[i].id > newest) {
      newest = list[i].id;
      title = list[i].title ? list[i].title : "";
    }
  cupsFreeJobs(count, list);
  return title;
}

bool admin(const std::string& tool) { return run_process("/usr/sbin/" + tool, {queue()}).exit_status == 0; }

class Print_Test : public Frame_Test {
 protected:
  void SetUp() override {
    output = qEnvironmentVariable("ZAVROLIN_PRINT_OUTPUT");
    if (output.isEmpty()) GTEST_SKIP() << "needs the scheduler of print_queue.py: run ctest -L print";
    Frame_Test::SetUp();
    register_print_commands(*frame);
  }

  void calculate_defaults() {
    expect_roughness_prompt();
    press_f3();
    ASSERT_NE(frame->current_output_window(), nullptr);
    report()->setFocus();
  }
  Report_Edit* report() const { return frame->current_output_window()->report_edit(); }

  QStringList printed_files(const QString& folder) const {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
  }
  QStringList printed_files() const { return printed_files(output); }

  // 701 as the menu gives it; then the PDF the queue made of the job, once
  // the scheduler has finished it. Empty when none came.
  std::string print_and_wait() {
    // cups-pdf names its files by the job's title, "Zavrolin": clear the way.
    for (const QString& name : printed_files()) QFile::remove(QDir(output).filePath(name));
    const std::size_t done_before = jobs("completed").size();
    frame->command(Command::print);
    EXPECT_TRUE(watch->wait_until_done());
    return wait_for_printed(done_before);
  }

  // The PDF of the next job the scheduler finishes after done_before
  // finished ones, in folder. Empty when none came.
  std::string wait_for_printed(std::size_t done_before, const QString& folder = {}) {
    const QString in = folder.isEmpty() ? output : folder;
    const QStringList before;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      if (jobs("completed").size() <= done_before || !jobs("not-completed").empty()) continue;
      for (const QString& name : printed_files(in))
        if (!before.contains(name)) return QDir(in).filePath(name).toStdString();
    }
    ADD_FAILURE() << "no PDF arrived in " << in.toStdString();
    return {};
  }

  QString output;
};

using Print_Queue = Print_Test;

// What arrives is checked against the PDF the export writes of the same text
// (the same routine on the printer's page): cups-pdf's ghostscript keeps the
// glyphs and their places but not which characters they are, so pdftotext
// reads codes of its own from the printed file (one glyph even gets the
// blank's code). The saved copy's text layer is intact.
std::string saved_copy(const std::string& report, const QString& folder) {
  const QString path = QDir(folder).filePath(QStringLiteral("saved-copy.pdf"));
  QFile::remove(path);
  const QString failure = write_report_pdf(report, path, QStringLiteral("Zavrolin"));
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  return path.toStdString();
}

// The printed pages look like the saved ones: the same lines of ink at the
// same places, within a pixel at 100 dpi, with about the same ink.
void expect_same_pages(const std::string& printed, const std::string& saved) {
  const std::string pages = pdf_info(printed, "Pages");
  ASSERT_EQ(pages, pdf_info(saved, "Pages"));
  for (int page = 1; page <= std::stoi(pages); ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::vector<Ink_Band> want = ink_bands(render_page(saved, page, 100));
    const std::vector<Ink_Band> got = ink_bands(render_page(printed, page, 100));
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(got.size(), want.size()) << "lines of ink";
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE("line of ink " + std::to_string(i + 1));
      EXPECT_NEAR(got[i].top, want[i].top, 1);
      EXPECT_NEAR(got[i].bottom, want[i].bottom, 1);
      EXPECT_NEAR(got[i].left, want[i].left, 1);
      EXPECT_NEAR(got[i].right, want[i].right, 1);
      EXPECT_NEAR(got[i].ink / want[i].ink, 1.0, 0.1);
    }
  }
}

// The tops of the printed lines on one page, from the word boxes (whatever
// codes the words have).
std::vector<double> line_tops(const std::vector<Pdf_Word>& words, int page) {
  std::vector<double> tops;
  for (const Pdf_Word& w : words)
    if (w.page == page && std::none_of(tops.begin(), tops.end(), [&](double t) { return std::abs(t - w.y_min) < 1; }))
      tops.push_back(w.y_min);
  std::sort(tops.begin(), tops.end());
  return tops;
}

const Pdf_Word* find_word(const std::vector<Pdf_Word>& words, const std::string& text) {
  auto it = std::find_if(words.begin(), words.end(), [&](const Pdf_Word& w) { return w.text == text; });
  return it == words.end() ? nullptr : &*it;
}

double line_height_in_points() {
  const QFontMetricsF font(print_font());
  return (font.height() + font.leading()) * Points_Per_Unit;
}

TEST_F(Print_Queue, TheDefaultsPrintOnOnePageLaidOutFromTheLeftEdge) {
  calculate_defaults();
  const std::string printed = print_and_wait();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(pdf_info(printed, "Pages"), "1");
  EXPECT_EQ(last_job_title(), "Zavrolin") << "the job's name";
  const std::string report_text = report()->report_text();
  const std::string saved = saved_copy(report_text, output + QStringLiteral("/.."));
  expect_same_pages(printed, saved);
  EXPECT_EQ(ink_bands(render_page(printed, 1, 100)).size(), ink_by_line(report_text).size()) << "every line printed";

  // The printed boxes: every line starts at 1 inch; below the title one
  // empty line, so the next text stands two line heights lower.
  const std::vector<Pdf_Word> printed_words = pdf_words(printed);
  ASSERT_FALSE(printed_words.empty());
  const auto leftmost = std::min_element(printed_words.begin(), printed_words.end(),
                                         [](const Pdf_Word& a, const Pdf_Word& b) { return a.x_min < b.x_min; });
  EXPECT_NEAR(leftmost->x_min, 72, 0.5) << "1 inch from the left";
  const std::vector<double> tops = line_tops(printed_words, 1);
  ASSERT_GE(tops.size(), 3u);
  const double h = line_height_in_points();
  EXPECT_NEAR(tops[1] - tops[0], 2 * h, 0.2);
  EXPECT_NEAR(tops[2] - tops[1], h, 0.2);

  // The same page, read from the saved copy: the report's lines in order,
  // the first at 1 inch and 1/3 inch, the values on tab stops in one column.
  EXPECT_EQ(ink_by_line(pdf_layout_lines(saved)), ink_by_line(report_text));
  const std::vector<Pdf_Word> words = pdf_words(saved);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0].text, "D");
  EXPECT_NEAR(words[0].x_min, 72, 0.5);
  EXPECT_NEAR(words[0].y_min, 24, 1.0) << "1/3 inch from the top";
  const Pdf_Word* second = find_word(words, "Fördermedium:");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->y_min - words[0].y_min, 2 * h, 0.2);

  // Tab stops as on the screen: every 8 average widths of the font's letters.
  const double tab = Print_Page::Tab_Columns * dialog_units(print_font()).base_width * Points_Per_Unit;
  const auto stop_of = [tab](const Pdf_Word& w) { return (w.x_min - 72) / tab; };
  std::set<long> columns;
  for (const char* value : {"Wasser", "1,0", "999,8", "1000", "Gerade", "kreisförmig", "100", "0,04", "3536",
                            "turbulent", "0,1", "0,0423", "0,003"}) {
    const Pdf_Word* w = find_word(words, value);
    ASSERT_NE(w, nullptr) << value;
    EXPECT_NEAR(stop_of(*w), std::round(stop_of(*w)), 0.01) << value << " stands on a stop";
    columns.insert(std::lround(stop_of(*w)));
  }
  EXPECT_EQ(columns.size(), 1u) << "one column of values";
}

TEST_F(Print_Queue, APrintedReportShowsTheUsersEdits) {
  calculate_defaults();
  report()->moveCursor(QTextCursor::Start);
  type_text(report(), QStringLiteral("Geprüft: Müller"));
  press_key(report(), Qt::Key_Return);
  const std::string printed = print_and_wait();
  ASSERT_FALSE(printed.empty());
  const std::string saved = saved_copy(report()->report_text(), output + QStringLiteral("/.."));
  ASSERT_EQ(ink_by_line(pdf_layout_lines(saved)).front(), "Geprüft:Müller");
  expect_same_pages(printed, saved);
}

TEST_F(Print_Queue, AReportLongerThanAPageGoesOnTwoPages) {
  calculate_defaults();
  report()->moveCursor(QTextCursor::End);
  for (int i = 1; i <= 40; ++i) {
    type_text(report(), QStringLiteral("Zeile %1\t%2").arg(i).arg(i * 10));
    press_key(report(), Qt::Key_Return);
  }
  const std::string printed = print_and_wait();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(pdf_info(printed, "Pages"), "2");
  const std::string saved = saved_copy(report()->report_text(), output + QStringLiteral("/.."));
  EXPECT_EQ(ink_by_line(pdf_layout_lines(saved)), ink_by_line(report()->report_text())) << "nothing lost";
  expect_same_pages(printed, saved);
  const std::vector<Ink_Band> first = ink_bands(render_page(printed, 1, 100));
  const std::vector<Ink_Band> next = ink_bands(render_page(printed, 2, 100));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(next.empty());
  EXPECT_NEAR(next.front().top, first.front().top, 4) << "the next page starts at the first line's place";
  EXPECT_EQ(first.size() + next.size(), ink_by_line(report()->report_text()).size());
}

TEST_F(Print_Queue, AJobTheQueueRefusesEndsWithAMessage) {
  calculate_defaults();
  ASSERT_TRUE(admin("cupsreject"));
  const std::size_t known = jobs("all").size();
  watch->expect_message("Zavrolin",
                        "Der Drucker „" + queue() +
                            "“ hat den Druckauftrag nicht angenommen.\nEr nimmt zur Zeit keine Druckaufträge an.");
  frame->command(Command::print);
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
  EXPECT_EQ(jobs("all").size(), known);
  EXPECT_TRUE(admin("cupsaccept"));
}

TEST_F(Print_Queue, AJobOnAPausedQueueWaitsAndTheUserIsTold) {
  calculate_defaults();
  for (const QString& name : printed_files()) QFile::remove(QDir(output).filePath(name));
  const std::size_t done_before = jobs("completed").size();
  ASSERT_TRUE(admin("cupsdisable"));
  watch->expect_message("Zavrolin", "Der Drucker „" + queue() + "“ ist angehalten; der Auftrag wartet.");
  frame->command(Command::print);
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(jobs("not-completed").size(), 1u) << "the job waits in the queue";
  ASSERT_TRUE(admin("cupsenable"));
  EXPECT_FALSE(wait_for_printed(done_before).empty()) << "and prints once the queue goes on";
}

// The second queue chosen in the printer setup, landscape: the next print
// goes there, on its paper turned, without asking again.
TEST_F(Print_Queue, ThePrinterChosenInTheSetupTakesTheNextJobs) {
  const QString second_output = qEnvironmentVariable("ZAVROLIN_PRINT_OUTPUT_2");
  const QString second = qEnvironmentVariable("ZAVROLIN_PRINT_QUEUE_2");
  ASSERT_FALSE(second.isEmpty());
  for (const QString& name : printed_files()) QFile::remove(QDir(output).filePath(name));
  calculate_defaults();
  watch->expect_dialog("Druckereinrichtung", [&second](QDialog& dialog) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    const int index = printers->findText(second);
    ASSERT_GE(index, 0) << "the second queue is offered";
    printers->setCurrentIndex(index);
    // The orientation is in the printer's properties, a dialog of its own.
    auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
    ASSERT_NE(properties, nullptr);
    properties->click();
    dialog.accept();
  });
  watch->expect_dialog("Druckereigenschaften", [](QDialog& dialog) {
    auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_NE(landscape, nullptr);
    landscape->click();
    dialog.accept();
  });
  frame->command(Command::printer_setup);
  ASSERT_TRUE(watch->wait_until_done());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("print " + std::to_string(round));
    const std::size_t first_queue_jobs = jobs_on(queue());
    const std::size_t done_before = jobs("completed").size();
    for (const QString& name : printed_files(second_output)) QFile::remove(QDir(second_output).filePath(name));
    frame->command(Command::print);
    EXPECT_TRUE(watch->wait_until_done());
    const std::string printed = wait_for_printed(done_before, second_output);
    ASSERT_FALSE(printed.empty());
    // The scheduler turns a landscape page onto the A4 sheet: the lines of
    // text run up the sheet, so most words stand taller than wide.
    const std::vector<Pdf_Word> words = pdf_words(printed);
    ASSERT_FALSE(words.empty());
    const auto upright = std::count_if(words.begin(), words.end(),
                                       [](const Pdf_Word& w) { return w.y_max - w.y_min > w.x_max - w.x_min; });
    EXPECT_GT(upright * 2, static_cast<long>(words.size())) << "the page went out landscape";
    EXPECT_TRUE(printed_files().isEmpty()) << "nothing on the default queue";
    EXPECT_EQ(jobs_on(queue()), first_queue_jobs);
    EXPECT_EQ(jobs_on(second.toStdString()), static_cast<std::size_t>(round));
  }
}

// The preview shows the pages 701 would print: a report of two pages, two.
TEST_F(Print_Queue, ThePreviewShowsThePagesOfTheReport) {
  calculate_defaults();
  report()->moveCursor(QTextCursor::End);
  for (int i = 1; i <= 40; ++i) {
    type_text(report(), QStringLiteral("Zeile %1").arg(i));
    press_key(report(), Qt::Key_Return);
  }
  const std::size_t known = jobs("all").size();
  int pages = 0;
  watch->expect_dialog("Seitenansicht", [&pages](QDialog& dialog) {
    auto* view = dialog.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    view->updatePreview();
    pages = view->pageCount();
    dialog.reject();
  });
  frame->command(Command::print_preview);
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(pages, 2);
  settle();
  EXPECT_EQ(jobs("all").size(), known) << "the preview prints nothing";

  // Its print button prints the same pages as "Drucken".
  for (const QString& name : printed_files()) QFile::remove(QDir(output).filePath(name));
  const std::size_t done_before = jobs("completed").size();
  watch->expect_dialog("Seitenansicht", [](QDialog& dialog) {
    const QString print_text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QAction* print = nullptr;
    for (QAction* action : dialog.findChildren<QAction*>())
      if (action->text() == print_text) print = action;
    ASSERT_NE(print, nullptr);
    print->trigger();
  });
  frame->command(Command::print_preview);
  EXPECT_TRUE(watch->wait_until_done());
  const std::string printed = wait_for_printed(done_before);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(pdf_info(printed, "Pages"), "2");
}

// The private scheduler stopped (SIGSTOP): the kernel still takes the
// connection, nobody answers. The program waits a few seconds with its
// progress window, then says so; no job comes of it once the scheduler goes on.
TEST_F(Print_Queue, AFrozenSchedulerCostsAWaitAndAMessageNotAFrozenProgram) {
  const pid_t scheduler = static_cast<pid_t>(qEnvironmentVariableIntValue("ZAVROLIN_PRINT_SCHEDULER_PID"));
  ASSERT_GT(scheduler, 0);
  calculate_defaults();
  const std::size_t known = jobs("all").size();
  ASSERT_EQ(kill(scheduler, SIGSTOP), 0);
  watch->expect_dialog_left_open("Zavrolin");
  watch->expect_message("Zavrolin", "Der Druckdienst antwortet nicht.\nDer Bericht wurde nicht gedruckt.");
  frame->command(Command::print);
  const bool done = watch->wait_until_done(30000);
  ASSERT_EQ(kill(scheduler, SIGCONT), 0);
  EXPECT_TRUE(done);
  settle();
  EXPECT_EQ(jobs("all").size(), known);
}

using No_Default_Printer = Print_Test;

TEST_F(No_Default_Printer, ShowsTheMessageAndStartsNoJob) {
  calculate_defaults();
  watch->expect_message("Zavrolin", No_Printer_Text);
  frame->command(Command::print);
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  settle();
  EXPECT_TRUE(jobs("all").empty()) << "the queue exists but is not the default; it got no job";
  EXPECT_TRUE(printed_files().isEmpty());
}

// Faults the real scheduler shows only by chance, made certain by a
// scheduler of the test's own (fake_scheduler.py): the program's CUPS_SERVER
// points at its socket for the test.
class Failing_Scheduler : public Print_Test {
 protected:
  void TearDown() override {
    stop_scheduler();
    Print_Test::TearDown();
  }

  // The scheduler in that mode (after the one before is stopped); "none"
  // leaves the socket without one.
  void start_scheduler(const std::string& mode) {
    stop_scheduler();
    const QString folder = QDir(output + QStringLiteral("/..")).absolutePath();
    socket_ = folder + QStringLiteral("/fake.sock");
    log_ = folder + QStringLiteral("/fake.log");
    QFile::remove(socket_);
    QFile::remove(log_);
    if (mode != "none") {
      fake_.start(QStringLiteral(ZAVROLIN_PYTHON),
                  {QStringLiteral(ZAVROLIN_FAKE_SCHEDULER), socket_, QString::fromStdString(mode), log_});
      QElapsedTimer clock;
      clock.start();
      while (!QFileInfo::exists(socket_) && clock.elapsed() < 10000) fake_.waitForFinished(50);
      ASSERT_TRUE(QFileInfo::exists(socket_)) << "the fake scheduler did not start";
    }
    saved_server_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(socket_));
    // This thread's CUPS too, which Qt's printer support asks.
    cupsSetServer(QFile::encodeName(socket_).constData());
    started_ = true;
  }

  void stop_scheduler() {
    if (!started_) return;
    qputenv("CUPS_SERVER", saved_server_);
    cupsSetServer(saved_server_.constData());
    if (fake_.state() != QProcess::NotRunning) {
      fake_.kill();
      fake_.waitForFinished();
    }
    QFile::remove(socket_);
    started_ = false;
  }

  // The requests the scheduler got, one line each.
  std::vector<std::string> requests() const {
    QFile file(log_);
    std::vector<std::string> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (!line.isEmpty()) lines.push_back(line.toStdString());
    return lines;
  }

 private:
  QProcess fake_;
  QString socket_, log_;
  QByteArray saved_server_;
  bool started_ = false;
};

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(Failing_Scheduler, EveryFaultEndsWithItsOwnMessageAndNoJobIsLeftHalfDone) {
  const std::string name = "„zavrolin-fake“";
  const std::string no_answer = "Der Druckdienst antwortet nicht.\nDer Bericht wurde nicht gedruckt.";
  const std::string broken_off = "Die Verbindung zum Druckdienst brach ab, bevor der Drucker " + name +
                                 " den Druckauftrag ganz erhalten hatte.";
  struct Case {
    const char* mode;
    const char* why;
    bool waits;  // long enough for the progress window
    std::string message;
    bool cancels;  // the job gets cancelled
  };
  const Case cases[] = {
      {"none", "no scheduler at the socket", false, no_answer, false},
      {"silent", "a scheduler that takes the connection and never answers", true, no_answer, false},
      {"silent-job", "it finds the printer, then answers no more", true,
       "Der Druckdienst antwortet nicht.\nDer Drucker " + name + " hat den Druckauftrag nicht erhalten.", false},
      {"drop-document", "the connection ends after the whole document, before the answer", false,
       "Der Druckdienst hat auf den Druckauftrag an den Drucker " + name +
           " nicht mehr geantwortet.\nDer Auftrag wurde möglicherweise doch angenommen; bitte in der "
           "Druckerwarteschlange nachsehen.",
       false},
      {"drop-start", "the connection ends before the document's data", false,
       broken_off + "\nDer Auftrag wurde verworfen; bitte noch einmal drucken.", true},
      {"drop-all", "the same, and cancelling fails too", false,
       broken_off + "\nDer Auftrag ließ sich nicht verwerfen; bitte in der Druckerwarteschlange nachsehen.", true},
  };
  calculate_defaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    start_scheduler(c.mode);
    // The progress window shows that the screen goes on while it waits.
    if (c.waits) watch->expect_dialog_left_open("Zavrolin");
    watch->expect_message("Zavrolin", c.message);
    frame->command(Command::print);
    EXPECT_TRUE(watch->wait_until_done(30000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
    const std::vector<std::string> got = requests();
    if (std::string(c.mode).starts_with("drop")) {
      EXPECT_TRUE(contains(got, "Send-Document"));
    }
    EXPECT_EQ(contains(got, "Cancel-Job 7"), c.cancels);
  }
}

TEST_F(Failing_Scheduler, EscapeInTheProgressWindowStopsTheWait) {
  calculate_defaults();
  start_scheduler("silent");
  const std::size_t seen_before = watch->seen().size();
  watch->expect_dialog_left_open("Zavrolin", [](QDialog& progress) { press_key(&progress, Qt::Key_Escape); });
  frame->command(Command::print);
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(watch->seen().size(), seen_before + 1) << "no message: the user stopped it";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The paper of a saved PDF is the default printer's: a print service that
// does not answer costs a wait with the progress window, then A4.
TEST_F(Failing_Scheduler, SavingAPdfOutlastsAPrintServiceThatDoesNotAnswer) {
  calculate_defaults();
  start_scheduler("silent");
  const QString file = QDir(output + QStringLiteral("/..")).absoluteFilePath(QStringLiteral("bericht.pdf"));
  watch->expect_dialog("Als PDF speichern", [file](QDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(file);
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  watch->expect_dialog_left_open("Zavrolin");
  frame->command(Command::save_pdf);
  EXPECT_TRUE(watch->wait_until_done(30000));
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_NE(pdf_info(file.toStdString(), "Page size").find("(A4)"), std::string::npos);
}

}  // namespace
