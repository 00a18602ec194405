// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <atomic>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "cli/command_line.h"
#include "cli/run_messages.h"
#include "core/text.h"
#include "element/catalogue.h"
#include "prompts/prompt_rules.h"
#include "run/calculation.h"

namespace {

enum Input_Column : std::size_t {
  element_column,
  first_field_column,  // field1 to field5 follow
  choice_column = first_field_column + 5,
  medium_column,
  flow_column,
  density_column,
  viscosity_column,
  roughness_column,
  branch_flow_column,
};

// The option each column stands for, whose checks its cells get.
constexpr std::array<std::string_view, Batch_Input_Columns.size()> Column_Options = {
    "--element",   "--field",   "--field",   "--field",     "--field",       "--field",  "--choice",
    "--medium",    "--flow",    "--density", "--viscosity", "--roughness", "--branch-flow"};

constexpr std::string_view Default_Element = "1.1";
constexpr std::string_view Message_Separator = " | ";

// Rows read before they are computed together: enough to keep every thread
// busy, few enough that memory stays flat.
constexpr std::size_t Rows_Per_Job = 2048;

struct Header {
  std::vector<std::size_t> column_of_cell;  // input column of each header cell
};

struct Usage_Problem {
  std::string what;
};

Header read_header(std::string_view line) {
  std::vector<std::string> cells;
  std::string fault;
  if (!split_csv_line(line, cells, fault)) throw Usage_Problem{"Kopfzeile: " + fault};
  Header header;
  std::array<bool, Batch_Input_Columns.size()> seen{};
  for (const std::string& cell : cells) {
    std::size_t column = 0;
    while (column < Batch_Input_Columns.size() && Batch_Input_Columns[column] != cell) ++column;
    if (column == Batch_Input_Columns.size()) throw Usage_Problem{"unbekannte Spalte in der Kopfzeile: " + cell};
    if (seen[column]) throw Usage_Problem{"die Spalte " + cell + " steht zweimal in der Kopfzeile"};
    seen[column] = true;
    header.column_of_cell.push_back(column);
  }
  return header;
}

// A message as one line of a cell.
void append_message(std::string& text, std::string_view message) {
  if (!text.empty()) text += Message_Separator;
  for (char c : message) text += c == '\n' ? ' ' : c;
}

// One row as read: its number among the rows, the line it stands on.
struct Read_Row {
  long long row = 0;
  long long line_number = 0;
  std::string line;
};

// One row computed: its output line, and its loss for the total.
struct Row_Result {
  std::string line;
  bool failed = false;
  Real loss_1_bar = 0;
};

// Computes rows; each thread has its own, so nothing is shared.
class Row_Runner {
 public:
  explicit Row_Runner(const Header& header) : header_(header) { cells_.reserve(Batch_Input_Columns.size()); }

  void run(const Read_Row& read, Row_Result& result) {
    result.line.clear();
    result.failed = false;
    result.loss_1_bar = 0;
    std::string fault;
    if (!split_csv_line(read.line, cells_, fault))
      return failed_row(read.row, {}, "Zeile " + std::to_string(read.line_number) + ": " + fault, result);
    if (cells_.size() > header_.column_of_cell.size())
      return failed_row(read.row, {},
                        "Zeile " + std::to_string(read.line_number) + ": " + std::to_string(cells_.size()) +
                            " Zellen, die Kopfzeile hat " + std::to_string(header_.column_of_cell.size()),
                        result);
    std::array<std::string_view, Batch_Input_Columns.size()> value{};
    for (std::size_t i = 0; i < cells_.size(); ++i) value[header_.column_of_cell[i]] = cells_[i];
    const std::string_view element = value[element_column].empty() ? Default_Element : value[element_column];

    std::optional<Run_Inputs> inputs = row_inputs(value);
    std::string message;
    if (!inputs) {
      append_message(message, usage_message_);
      return failed_row(read.row, element, message, result);
    }
    const Run_Events run = run_calculation(*inputs);
    messages_.clear();
    append_message_lines(run, messages_);
    for (const std::string& m : messages_) append_message(message, m);
    if (!run.result) return failed_row(read.row, element, message, result);
    result_row(read.row, element, *run.result, run.records.zeta, message, result);
  }

 private:
  // The row's cells checked as the command line checks the options they
  // stand for, in the order it would meet them, and made into the run's
  // inputs; nothing with usage_message_ set on the first problem. Fields are
  // given in order, so a field left empty before a later one takes its
  // default text.
  std::optional<Run_Inputs> row_inputs(const std::array<std::string_view, Batch_Input_Columns.size()>& value) {
    auto refused = [&](std::string_view option, std::string_view text) {
      std::optional<std::string> problem = option_value_problem(option, text);
      if (problem) usage_message_ = std::move(*problem);
      return problem.has_value();
    };
    const std::string_view element = value[element_column].empty() ? Default_Element : value[element_column];
    if (!value[element_column].empty() && refused("--element", element)) return std::nullopt;
    const Element_Selection selection = *element_code(element);

    std::size_t last_field = 0;
    for (std::size_t n = 1; n <= 5; ++n)
      if (!value[first_field_column + n - 1].empty()) last_field = n;
    const auto defaults = field_definitions(selection.group, selection.kind);
    std::array<std::string_view, 5> fields{};
    for (std::size_t n = 1; n <= last_field; ++n) {
      std::string_view text = value[first_field_column + n - 1];
      if (text.empty() && n <= defaults.size()) text = defaults[n - 1].default_text;
      if (refused("--field", text)) return std::nullopt;
      fields[n - 1] = text;
    }
    for (std::size_t column = choice_column; column < Batch_Input_Columns.size(); ++column)
      if (!value[column].empty() && refused(Column_Options[column], value[column])) return std::nullopt;
    if (std::optional<std::string> problem = field_count_problem(selection, last_field)) {
      usage_message_ = std::move(*problem);
      return std::nullopt;
    }

    std::array<std::optional<std::string_view>, Medium_Field_Count> medium;
    for (std::size_t column = medium_column; column <= viscosity_column; ++column)
      if (!value[column].empty()) medium[column - medium_column] = value[column];
    const std::string_view roughness =
        value[roughness_column].empty() ? Roughness_Template_Text : value[roughness_column];
    const std::string_view branch_flow =
        value[branch_flow_column].empty() ? Branch_Flow_Template_Text : value[branch_flow_column];
    return calculation_inputs(selection, std::span(fields.data(), last_field), value[choice_column] != "2", medium,
                              roughness, branch_flow);
  }

  static void begin_row(long long row, std::string_view element, std::string& line) {
    line = std::to_string(row);
    line += ';';
    append_csv_cell(line, element);
  }

  static void cell(std::string& line, std::string_view text) {
    line += ';';
    append_csv_cell(line, text);
  }

  static void failed_row(long long row, std::string_view element, std::string_view message, Row_Result& result) {
    result.failed = true;
    begin_row(row, element, result.line);
    result.line.append(8, ';');
    cell(result.line, message);
    result.line += ";;\r\n";
  }

  static void result_row(long long row, std::string_view element, const Loss_Result& r, const Zeta_Results& zeta,
                         std::string_view message, Row_Result& result) {
    std::string& line = result.line;
    const bool second_loss = !r.loss_2_text.empty();
    begin_row(row, element, line);
    cell(line, r.velocity_1_text);
    cell(line, r.reynolds_1_text);
    cell(line, r.lambda_text);
    cell(line, zeta.zeta_text);
    cell(line, zeta.zeta_branch_text);
    cell(line, r.loss_1_text);
    cell(line, r.loss_2_text);
    cell(line, r.in_millibar ? "Millibar" : "bar");
    cell(line, message);
    cell(line, full_precision_text(loss_in_bar(r, r.loss_1)));
    cell(line, second_loss ? full_precision_text(loss_in_bar(r, r.loss_2)) : std::string());
    line += "\r\n";
    result.loss_1_bar = loss_in_bar(r, r.loss_1);
  }

  const Header& header_;
  std::vector<std::string> cells_;
  std::vector<std::string> messages_;
  std::string usage_message_;
};

// A chunk of rows as read, and their results once computed.
struct Chunk {
  std::vector<Read_Row> rows;
  std::vector<Row_Result> results;
  std::size_t count = 0;
};

// Rows a thread takes at a time from a chunk.
constexpr std::size_t Rows_Per_Take = 64;

class Batch {
 public:
  Batch(std::istream& in, std::ostream& out, int jobs)
      : in_(in), out_(out), jobs_(static_cast<std::size_t>(std::max(jobs, 1))) {}

  // Reads the header and every row; the exit status. With several jobs,
  // the threads compute one chunk while this one writes the chunk before
  // and reads the next.
  int run() {
    std::string line;
    if (!next_line(line))
      throw Usage_Problem{in_.bad() ? "die Datei ließ sich nicht lesen" : "die Datei hat keine Kopfzeile"};
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    header_ = read_header(line);
    write_output_header();
    for (std::size_t j = 0; j < jobs_; ++j) runners_.emplace_back(header_);
    const std::size_t chunk_rows = jobs_ == 1 ? Rows_Per_Job : Rows_Per_Job * jobs_;
    Chunk chunks[2];
    for (Chunk& c : chunks) {
      c.rows.resize(chunk_rows);
      c.results.resize(chunk_rows);
    }
    Chunk* current = &chunks[0];
    Chunk* other = &chunks[1];
    read(*current);
    while (current->count > 0) {
      if (jobs_ == 1) {
        compute_here(*current);
        write(*current);
        read(*current);
        continue;
      }
      {
        const Computation computation(*this, *current);
        write(*other);
        read(*other);
      }  // the threads are done with the current chunk
      std::swap(current, other);
    }
    write(*other);
    if (in_.bad()) throw Usage_Problem{"die Datei ließ sich nicht zu Ende lesen"};
    write_total();
    return failed_rows_ == 0 ? 0 : 1;
  }

 private:
  // The jobs' threads over one chunk, each taking the next rows as it
  // goes; joined when it ends.
  class Computation {
   public:
    Computation(Batch& batch, Chunk& chunk) {
      threads_.reserve(batch.jobs_);
      for (std::size_t j = 0; j < batch.jobs_; ++j)
        threads_.emplace_back([&batch, &chunk, this, j] {
          Row_Runner& runner = batch.runners_[j];
          while (true) {
            const std::size_t begin = next_.fetch_add(Rows_Per_Take);
            if (begin >= chunk.count) return;
            const std::size_t end = std::min(begin + Rows_Per_Take, chunk.count);
            for (std::size_t i = begin; i < end; ++i) runner.run(chunk.rows[i], chunk.results[i]);
          }
        });
    }

   private:
    std::atomic<std::size_t> next_{0};
    std::vector<std::jthread> threads_;  // last: joined before next_ goes
  };

  bool next_line(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

  // The next rows, up to the chunk's size; empty lines are skipped.
  void read(Chunk& chunk) {
    chunk.count = 0;
    if (at_end_) return;
    while (chunk.count < chunk.rows.size()) {
      Read_Row& r = chunk.rows[chunk.count];
      if (!next_line(r.line)) {
        at_end_ = true;
        return;
      }
      if (r.line.empty()) continue;
      r.row = ++row_;
      r.line_number = line_number_;
      ++chunk.count;
    }
  }

  void compute_here(Chunk& chunk) {
    for (std::size_t i = 0; i < chunk.count; ++i) runners_[0].run(chunk.rows[i], chunk.results[i]);
  }

  // In input order, and the total summed in the same order whatever the
  // number of threads.
  void write(Chunk& chunk) {
    for (std::size_t i = 0; i < chunk.count; ++i) {
      const Row_Result& r = chunk.results[i];
      out_.write(r.line.data(), static_cast<std::streamsize>(r.line.size()));
      if (r.failed)
        ++failed_rows_;
      else
        total_ += r.loss_1_bar;
    }
    chunk.count = 0;
  }

  void write_output_header() {
    std::string line;
    for (std::size_t i = 0; i < Batch_Output_Columns.size(); ++i) {
      if (i > 0) line += ';';
      line += Batch_Output_Columns[i];
    }
    line += "\r\n";
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  }

  void write_total() {
    std::string line = "Summe";
    line.append(11, ';');
    line += full_precision_text(total_);
    line += ";\r\n";
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  }

  std::istream& in_;
  std::ostream& out_;
  std::size_t jobs_;
  Header header_;
  std::vector<Row_Runner> runners_;
  bool at_end_ = false;
  long long line_number_ = 0;
  long long row_ = 0;
  long long failed_rows_ = 0;
  Real total_ = 0;
};

}  // namespace

bool split_csv_line(std::string_view line, std::vector<std::string>& cells, std::string& fault) {
  cells.clear();
  std::size_t i = 0;
  while (true) {
    std::string& cell = cells.emplace_back();
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) {
          fault = "Anführungszeichen ohne Ende";
          return false;
        }
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += line[i++];
      }
      if (i < line.size() && line[i] != ';') {
        fault = "Text nach dem schließenden Anführungszeichen";
        return false;
      }
    } else {
      const std::size_t end = std::min(line.find(';', i), line.size());
      cell.assign(line.substr(i, end - i));
      i = end;
    }
    if (i >= line.size()) return true;
    ++i;  // the semicolon
  }
}

void append_csv_cell(std::string& line, std::string_view cell) { append_table_cell(line, cell, ';'); }

std::string full_precision_text(Real value) {
  char buffer[400];  // room for the largest double in fixed notation
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc{}) return {};
  std::string text(buffer, end);
  return replace_char(text, '.', ',');
}

int default_batch_jobs() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

int run_batch(std::istream& in, std::ostream& out, std::ostream& err, int jobs) {
  try {
    return Batch(in, out, jobs).run();
  } catch (const Usage_Problem& problem) {
    err << "zavrolin-calc: " << problem.what << '\n';
    return 2;
  }
}

int run_batch(const std::string& file, std::ostream& out, std::ostream& err, int jobs) {
  if (file == "-") return run_batch(std::cin, out, err, jobs);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << "zavrolin-calc: die Datei läßt sich nicht lesen: " << file << '\n';
    return 2;
  }
  return run_batch(in, out, err, jobs);
}
