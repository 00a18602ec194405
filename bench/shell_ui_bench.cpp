// SPDX-License-Identifier: MIT
// Start-up, a calculation from the screen, the memory of output windows and
// opening large cases, measured on the real widgets offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <memory>

#include "model/session.h"
#include "run/calculation.h"
#include "run/case_file.h"
#include "run/report.h"
#include "shell/main_frame.h"
#include "widgets/look.h"
#include "widgets/resources.h"
#include "windows/case_commands.h"
#include "windows/element_window.h"
#include "windows/output_window.h"

namespace {

void settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The frame with its element and medium windows, shown.
void BM_Startup_Frame(benchmark::State& state) {
  for (auto _ : state) {
    Main_Frame frame(Main_Frame::Options{false});
    frame.show();
    settle();
    benchmark::DoNotOptimize(frame.element_window());
    state.PauseTiming();
    frame.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Startup_Frame)->Unit(benchmark::kMillisecond);

// The yardstick: a bare main window with an MDI area and two empty child
// windows of the same sizes.
void BM_Startup_Bare_Mdi(benchmark::State& state) {
  for (auto _ : state) {
    QMainWindow window;
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    window.resize(612, 420);
    for (QRect r : {QRect(0, 0, 595, 150), QRect(0, 150, 595, 85)}) {
      QMdiSubWindow* child = area->addSubWindow(new QWidget);
      child->setGeometry(r);
      child->show();
    }
    window.show();
    settle();
    benchmark::DoNotOptimize(area);
  }
}
BENCHMARK(BM_Startup_Bare_Mdi)->Unit(benchmark::kMillisecond);

// One repaint of the element window's client area with its picture, as
// every expose and activation asks for.
void BM_Element_Window_Repaint(benchmark::State& state) {
  Main_Frame frame(Main_Frame::Options{false});
  frame.show();
  settle();
  Client_Area* client = frame.element_window()->client();
  for (auto _ : state) client->repaint();
}
BENCHMARK(BM_Element_Window_Repaint)->Unit(benchmark::kMicrosecond);

// F3 to the report shown, the roughness prompt answered with its OK.
void BM_F3_To_Report(benchmark::State& state) {
  Main_Frame frame(Main_Frame::Options{false});
  frame.show();
  settle();
  QTimer answer;
  answer.setInterval(0);
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      if (auto* ok = prompt->findChild<QPushButton*>(QStringLiteral("control_1"))) ok->click();
  });
  answer.start();
  for (auto _ : state) {
    frame.command(Command::calculate);
    settle();
    Output_Window* window = frame.current_output_window();
    if (!window || window->report_text().empty()) state.SkipWithError("no report");
    state.PauseTiming();
    frame.command(Command::close_all);
    settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_F3_To_Report)->Unit(benchmark::kMillisecond);

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;  // 4 KiB pages
}

// Memory of 100 open output windows with their reports.
void BM_Memory_100_Output_Windows(benchmark::State& state) {
  Main_Frame frame(Main_Frame::Options{false});
  frame.show();
  settle();
  const std::string report(900, 'x');
  long added = 0;
  for (auto _ : state) {
    const long before = resident_kib();
    for (int i = 0; i < 100; ++i) frame.open_output_window()->set_report(report, Kept_Result{});
    settle();
    added = std::max(added, resident_kib() - before);  // the first round grows the heap
    state.PauseTiming();
    frame.command(Command::close_all);
    settle();
    state.ResumeTiming();
  }
  state.counters["rss_kib_per_100"] = static_cast<double>(added);
}
BENCHMARK(BM_Memory_100_Output_Windows)->Unit(benchmark::kMillisecond)->Iterations(3);

// A case of that many output windows, each with the report and result of
// one straight pipe's calculation.
std::string large_case_text(int windows) {
  Run_Inputs in = default_run_inputs(Element_Selection{1, 1});
  in.medium_text(Medium_Field::volume_flow) = "10";
  in.roughness = Prompt_Answer{false, "0,1"};
  const Run_Events run = run_calculation(in);
  Main_Frame frame(Main_Frame::Options{false});
  Calculation_Case c = screen_case(frame);
  if (run.result) {
    const Case_Window window{0, build_report(run.records, *run.result), keep_result(run.records, *run.result),
                             std::nullopt};
    for (int n = 1; n <= windows; ++n) {
      c.windows.push_back(window);
      c.windows.back().number = n;
    }
  }
  return case_text(c);
}

// Opening a case of state.range(0) output windows through the frame's open
// command on a fresh frame, until the events it left are handled.
void BM_Open_Large_Case(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("gross.zavrolin"));
  {
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << large_case_text(windows);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto frame = std::make_unique<Main_Frame>(Main_Frame::Options{false});
    Case_Files& files = register_case_commands(*frame);
    frame->show();
    settle();
    state.ResumeTiming();
    if (!files.open(path)) state.SkipWithError("not opened");
    settle();
    if (frame->output_window_count() != windows) state.SkipWithError("windows missing");
    state.PauseTiming();
    frame.reset();
    settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Open_Large_Case)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One keystroke in a case of state.range(0) output windows opened from its
// file: element field 1 changed, or a character typed into the last report,
// each with the title's mark brought up to date.
void BM_Keystroke_In_Large_Case(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  const bool in_report = state.range(1) != 0;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("gross.zavrolin"));
  {
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << large_case_text(windows);
  }
  Main_Frame frame(Main_Frame::Options{false});
  Case_Files& files = register_case_commands(frame);
  frame.show();
  settle();
  if (!files.open(path)) state.SkipWithError("not opened");
  settle();
  QLineEdit* field = frame.element_window()->field(1);
  QPlainTextEdit* report = frame.output_windows().back()->report_edit();
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    if (in_report) {
      if (odd) report->appendPlainText(QStringLiteral("x"));
      else report->undo();
    } else {
      field->setText(odd ? QStringLiteral("101") : QStringLiteral("100"));
    }
    benchmark::DoNotOptimize(frame.isWindowModified());
  }
  state.SetLabel(in_report ? "report" : "field");
}
BENCHMARK(BM_Keystroke_In_Large_Case)
    ->Args({500, 0})
    ->Args({5000, 0})
    ->Args({500, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  install_application_look();
  load_program_resources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
