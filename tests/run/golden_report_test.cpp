// SPDX-License-Identifier: MIT
// Golden reports through the command line: tests/golden/NAME.args holds one
// argument per line; NAME.report is the expected standard output (exit 0),
// NAME.stderr the expected messages of a run that stops (exit 1). Compared
// as bytes, CR LF and tabs kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> read_args(const fs::path& path) {
  std::vector<std::string> args;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return args;
}

// Control characters made visible, so a diff shows tabs and line ends.
std::string visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "<TAB>";
    else if (c == '\r') out += "<CR>";
    else if (c == '\n') out += "<LF>\n";
    else out += c;
  }
  return out;
}

// First differing line of two texts, for a readable failure.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream e(visible(expected)), a(visible(actual));
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool more_e = static_cast<bool>(std::getline(e, le));
    const bool more_a = static_cast<bool>(std::getline(a, la));
    if (!more_e && !more_a) return "texts equal";
    if (le != la || more_e != more_a)
      return "line " + std::to_string(line) + "\n  expected: " + (more_e ? le : "<end>") +
             "\n  actual:   " + (more_a ? la : "<end>");
  }
}

std::vector<fs::path> golden_cases() {
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(fs::path(ZAVROLIN_TEST_DIR) / "golden"))
    if (entry.path().extension() == ".args") cases.push_back(entry.path());
  std::sort(cases.begin(), cases.end());
  return cases;
}

}  // namespace

TEST(Golden_Report, EveryCaseMatchesByteForByte) {
  const auto cases = golden_cases();
  ASSERT_FALSE(cases.empty());
  for (const auto& args_path : cases) {
    SCOPED_TRACE(args_path.stem().string());
    const Process_Output run = run_process(ZAVROLIN_CALC_EXE, read_args(args_path));
    fs::path report = args_path, stderr_file = args_path;
    report.replace_extension(".report");
    stderr_file.replace_extension(".stderr");
    if (fs::exists(report)) {
      EXPECT_EQ(run.exit_status, 0) << run.err;
      const std::string expected = read_file(report);
      EXPECT_TRUE(run.out == expected) << first_difference(expected, run.out);
    } else {
      ASSERT_TRUE(fs::exists(stderr_file)) << "no .report or .stderr beside the .args";
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, read_file(stderr_file));
    }
  }
}
