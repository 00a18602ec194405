// SPDX-License-Identifier: MIT
#include "cli/case_command.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/curve_command.h"
#include "cli/help_text.h"
#include "cli/run_messages.h"
#include "core/text.h"
#include "model/output_window_list.h"
#include "run/case_file.h"
#include "run/pipe_run_total.h"

namespace {

// Prints what a saved case holds: its stored reports one window after the other, the total of its
// pipe run, or its system curve. run_case_command parses the arguments into a Case_Options, reads
// the case file and hands the case to write_reports, write_total or write_curve. A fault in the
// options is thrown as a Usage_Error and caught in run_case_command, so the file is opened only
// once the options hold together.
struct Case_Options {
  std::optional<std::string> file;
  bool total = false;
  bool curve = false;
  Curve_Options curve_options;
};

struct Usage_Error {
  std::string what;
};

Case_Options parse_case_options(std::span<const std::string> args) {
  // Looked up before the loop so that --flows, --pump-point and --json may stand ahead of --curve
  // as well as after it. The loop's own --curve branch is empty for this reason, but has to be
  // there: without it the option would fall through to the error at the end.
  Case_Options o;
  // The curve's options stand only beside --curve.
  o.curve = std::find(args.begin(), args.end(), "--curve") != args.end();
  bool flows = false;
  // An option's value: "--name VALUE" or "--name=VALUE".
  auto value_of = [&](std::size_t& i, std::string_view name) {
    // named() has already matched the argument, so its length tells the two forms apart:
    // "--flows=X" is longer than "--flows" and gives "X". Otherwise the next argument is the
    // value, and moving the caller's i keeps the loop from reading it as an option.
    const std::string& arg = args[i];
    if (arg.size() > name.size()) return arg.substr(name.size() + 1);
    if (i + 1 < args.size()) return args[++i];
    throw Usage_Error{std::string(name) + " braucht einen Wert"};
  };
  auto named = [](const std::string& arg, std::string_view name) {
    return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--total") {
      o.total = true;
    } else if (arg == "--curve") {
    } else if (o.curve && arg == "--json") {
      o.curve_options.json = true;
    } else if (o.curve && named(arg, "--flows")) {
      if (flows) throw Usage_Error{"--flows steht nur einmal"};
      flows = true;
      const Range_Reading reading = read_flows_option(value_of(i, "--flows"));
      if (!reading.range) throw Usage_Error{reading.problem};
      o.curve_options.range = reading.range;
    } else if (o.curve && named(arg, "--pump-point")) {
      const Pump_Point_Reading reading = read_pump_point_option(value_of(i, "--pump-point"));
      if (!reading.point) throw Usage_Error{reading.problem};
      // Unlike --flows, this option may be repeated; the points are kept in the order given.
      o.curve_options.pump.push_back(*reading.point);
      o.curve_options.pump_given = true;
    } else if (arg == "--case" || arg.starts_with("--case=")) {
      if (o.file) throw Usage_Error{"--case nimmt nur eine Datei"};
      if (arg != "--case") o.file = arg.substr(7);
      else if (i + 1 < args.size()) o.file = args[++i];
      else throw Usage_Error{"--case braucht einen Wert"};
    } else {
      throw Usage_Error{o.curve ? "--curve nimmt außer --case, --flows, --pump-point und --json keine Option: " +
                                      shown_text(arg)
                                : "--case nimmt außer --total keine Option: " + shown_text(arg)};
    }
  }
  // Without a file, --total or --curve must have led here, since is_case_command accepts nothing
  // else but --case; the message names whichever it was.
  if (!o.file) throw Usage_Error{std::string(o.curve ? "--curve" : "--total") + " braucht --case"};
  if (o.total && o.curve) throw Usage_Error{"--total und --curve schließen einander aus"};
  return o;
}

// "Wertausgabe: n" as the window's caption, then the report to its last
// line end. A report is the file's text: what could reach a terminal as a
// control sequence is shown escaped.
void write_reports(std::ostream& out, const Calculation_Case& c) {
  for (const Case_Window& w : c.windows) {
    const std::string report = shown_lines(w.report);
    out << output_window_caption(w.number) << "\r\n" << report;
    if (!report.ends_with("\r\n")) out << "\r\n";
  }
}

// The exit status: 1 with the run's message when the sum is no number.
int write_total(std::ostream& out, std::ostream& err, const Calculation_Case& c) {
  // Windows without a kept result are left out of the sum; the others carry their window number
  // along.
  std::vector<Numbered_Result> windows;
  for (const Case_Window& w : c.windows)
    if (w.kept) windows.push_back({w.number, *w.kept});
  const std::vector<Total_Row> rows = pipe_run_rows(windows);
  const Pipe_Run_Total total = pipe_run_total(rows);
  // Tested before anything is written, so that a failed total leaves out empty.
  if (!total.problem.empty()) {
    err << message_line({Message_Kind::input_problem, std::string(total.problem)}) << '\n';
    return 1;
  }
  std::string report = total_report(rows, total);
  // The report ends with the text of its last warning, if any; a line on a
  // terminal ends.
  if (!report.ends_with('\n')) report += "\r\n";
  out << report;
  return 0;
}

}  // namespace

bool is_case_command(std::span<const std::string> args) {
  for (const std::string& arg : args)
    if (arg == "--case" || arg.starts_with("--case=") || arg == "--total" || arg == "--curve") return true;
  return false;
}

int run_case_command(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  Case_Options options;
  try {
    options = parse_case_options(args);
  } catch (const Usage_Error& e) {
    err << "zavrolin-calc: " << e.what << '\n' << calc_usage_text();
    return 2;
  }
  // parse_case_options returns only with a file set, so the optional has a value here.
  const Case_Reading reading = read_case_file(*options.file);
  if (!reading.value) {
    const Message m = case_problem_message(shown_text(*options.file, 200), reading.problem);
    err << message_caption(m.kind) << ": " << replace_char(m.text, '\r', '\n') << '\n';
    return 2;
  }
  // The parser has refused --total together with --curve, so at most one of these two applies;
  // with neither, the reports are printed.
  if (options.total) return write_total(out, err, *reading.value);
  if (options.curve) return write_curve(out, err, *reading.value, options.curve_options);
  write_reports(out, *reading.value);
  return 0;
}
