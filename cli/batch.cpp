// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/command_line.h"
#include "cli/csv_records.h"
#include "cli/run_messages.h"
#include "core/compensated_sum.h"
#include "core/text.h"
#include "element/catalogue.h"
#include "model/element_records.h"
#include "prompts/prompt_rules.h"
#include "run/calculation.h"

namespace {

constexpr auto Field_Columns = static_cast<std::size_t>(Max_Fields);

enum Input_Column : std::size_t {
  element_column,
  first_field_column,  // field1 to field4 follow
  choice_column = first_field_column + Field_Columns,
  medium_column,
  flow_column,
  density_column,
  viscosity_column,
  roughness_column,
  branch_flow_column,
  friction_column,
};

// The option each column stands for, whose checks its cells get.
constexpr std::array<std::string_view, Batch_Input_Columns.size()> Column_Options = {
    "--element", "--field",   "--field",     "--field",     "--field",       "--choice",  "--medium",
    "--flow",    "--density", "--viscosity", "--roughness", "--branch-flow", "--friction"};
static_assert(Batch_Input_Columns[choice_column] == "choice", "a field column for each of Max_Fields");

// A column of earlier versions, named so that a header with it is told why.
constexpr std::string_view Dropped_Field_Column = "field5";

constexpr std::string_view Default_Element = "1.1";
// What is longer than a record may be.
std::string too_long_text(std::string_view what) {
  return std::string(what) + " ist länger als " + std::to_string(Max_Record_Bytes / 1024) + " KiB";
}
constexpr std::string_view Message_Separator = " | ";

// Rows read before they are computed together: enough to keep every thread
// busy, few enough that memory stays flat.
constexpr std::size_t Rows_Per_Job = 2048;
// A chunk's bytes on average per row at most: rows as long as a record may
// be make shorter chunks, not more memory.
constexpr std::size_t Bytes_Per_Row = 128;

struct Header {
  std::vector<std::size_t> column_of_cell;  // input column of each header cell
};

struct Usage_Problem {
  std::string what;
};

Header read_header(std::string_view record) {
  std::vector<std::string> cells;
  std::string fault;
  if (!split_csv_record(record, cells, fault)) throw Usage_Problem{"Kopfzeile: " + fault};
  Header header;
  std::array<bool, Batch_Input_Columns.size()> seen{};
  for (const std::string& cell : cells) {
    std::size_t column = 0;
    while (column < Batch_Input_Columns.size() && Batch_Input_Columns[column] != cell) ++column;
    if (cell == Dropped_Field_Column)
      throw Usage_Problem{"die Spalte field5 gibt es nicht mehr: kein Element hat fünf Eingabefelder"};
    if (column == Batch_Input_Columns.size())
      throw Usage_Problem{"unbekannte Spalte in der Kopfzeile: " + shown_text(cell)};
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

// One row as read: its number among the rows, the line it starts on, and
// where its text lies in its chunk.
struct Read_Row {
  long long row = 0;
  long long line_number = 0;
  bool too_long = false;  // longer than Max_Record_Bytes: no text
  std::size_t offset = 0;
  std::size_t length = 0;
};

// One row computed: whether it gave a result, and its loss for the total.
struct Row_Result {
  bool failed = false;
  Real loss_1_bar = 0;
};

// Computes rows; each thread has its own, so nothing is shared.
class Row_Runner {
 public:
  explicit Row_Runner(const Header& header) : header_(header) { cells_.reserve(Batch_Input_Columns.size()); }

  // The row's output line is added to out.
  void run(const Read_Row& read, std::string_view record, Row_Result& result, std::string& out) {
    result.failed = false;
    result.loss_1_bar = 0;
    out_ = &out;
    std::string fault;
    if (read.too_long)
      return failed_row(read.row, {},
                        "Zeile " + std::to_string(read.line_number) + ": " + too_long_text("der Datensatz") +
                            " und wird bis zum nächsten Zeilenende übersprungen",
                        result);
    if (!split_csv_record(record, cells_, fault))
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
    for (std::size_t n = 1; n <= Field_Columns; ++n)
      if (!value[first_field_column + n - 1].empty()) last_field = n;
    const auto defaults = field_definitions(selection.group, selection.kind);
    std::array<std::string_view, Field_Columns> fields{};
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
    const std::string_view roughness = value[roughness_column].empty() ? Roughness_Template_Text
                                                                       : value[roughness_column];
    const std::string_view branch_flow = value[branch_flow_column].empty() ? Branch_Flow_Template_Text
                                                                           : value[branch_flow_column];
    Run_Inputs in = calculation_inputs(selection, std::span(fields.data(), last_field), value[choice_column] != "2",
                                       medium, roughness, branch_flow);
    if (!value[friction_column].empty()) in.friction = *friction_law_named(value[friction_column]);
    return in;
  }

  static void begin_row(long long row, std::string_view element, std::string& line) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    line.append(digits, end);
    line += ';';
    // The element cell as the row gave it, but never a raw control byte.
    if (is_valid_utf8(element) && !has_control_character(element)) append_csv_cell(line, element);
    else append_csv_cell(line, shown_text(element, std::string_view::npos));
  }

  static void cell(std::string& line, std::string_view text) {
    line += ';';
    append_csv_cell(line, text);
  }

  void failed_row(long long row, std::string_view element, std::string_view message, Row_Result& result) {
    std::string& line = *out_;
    result.failed = true;
    begin_row(row, element, line);
    line.append(8, ';');
    cell(line, message);
    line += ";;\r\n";
  }

  void result_row(long long row, std::string_view element, const Loss_Result& r, const Zeta_Results& zeta,
                  std::string_view message, Row_Result& result) {
    std::string& line = *out_;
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
  std::string* out_ = nullptr;
};

// A chunk of rows as read, and their results once computed: the output
// of each take of rows in one text.
struct Chunk {
  std::string bytes;  // the rows' records, one after another
  std::vector<Read_Row> rows;
  std::vector<Row_Result> results;
  std::vector<std::string> takes;
  std::size_t count = 0;

  std::string_view record(const Read_Row& row) const { return std::string_view(bytes).substr(row.offset, row.length); }
};

// Rows a thread takes at a time from a chunk.
constexpr std::size_t Rows_Per_Take = 64;

class Batch {
 public:
  Batch(std::istream& in, std::ostream& out, int jobs)
      : records_(in), out_(out), jobs_(static_cast<std::size_t>(std::max(jobs, 1))) {}

  // Reads the header and every row; the exit status. With several jobs,
  // the other threads compute one chunk while this one writes the chunk
  // before and reads the next, then helps them.
  int run() {
    Csv_Record first;
    if (!records_.next(first))
      throw Usage_Problem{records_.bad() ? "die Datei ließ sich nicht lesen" : "die Datei hat keine Kopfzeile"};
    if (first.too_long) throw Usage_Problem{too_long_text("die Kopfzeile")};
    if (first.text.starts_with("\xEF\xBB\xBF")) first.text.remove_prefix(3);
    header_ = read_header(first.text);
    write_output_header();
    for (std::size_t j = 0; j < jobs_; ++j) runners_.emplace_back(header_);
    const std::size_t chunk_rows = jobs_ == 1 ? Rows_Per_Job : Rows_Per_Job * jobs_;
    Chunk chunks[2];
    for (Chunk& c : chunks) {
      c.rows.resize(chunk_rows);
      c.results.resize(chunk_rows);
      c.takes.resize((chunk_rows + Rows_Per_Take - 1) / Rows_Per_Take);
    }
    Chunk* current = &chunks[0];
    Chunk* other = &chunks[1];
    std::optional<Row_Pool> pool;
    if (jobs_ > 1) pool.emplace(*this);
    read(*current);
    while (current->count > 0) {
      if (!pool) {
        compute_here(*current);
        write(*current);
        read(*current);
        continue;
      }
      pool->start(*current);
      write(*other);
      read(*other);
      pool->finish(*this, runners_[0]);
      std::swap(current, other);
    }
    write(*other);
    if (records_.bad()) throw Usage_Problem{"die Datei ließ sich nicht zu Ende lesen"};
    const bool total_is_a_number = write_total();
    return failed_rows_ == 0 && total_is_a_number ? 0 : 1;
  }

 private:
  // The jobs' threads, for the whole batch: given a chunk, each takes the
  // next rows of it until none is left.
  class Row_Pool {
   public:
    // The threads beside this one, which joins them once it has written
    // and read.
    explicit Row_Pool(Batch& batch) {
      threads_.reserve(batch.jobs_ - 1);
      for (std::size_t j = 1; j < batch.jobs_; ++j)
        threads_.emplace_back([this, &batch, j] { work(batch, batch.runners_[j]); });
    }
    Row_Pool(const Row_Pool&) = delete;
    Row_Pool& operator=(const Row_Pool&) = delete;
    ~Row_Pool() {
      {
        const std::lock_guard lock(mutex_);
        stop_ = true;
      }
      work_.notify_all();
    }

    void start(Chunk& chunk) {
      {
        const std::lock_guard lock(mutex_);
        chunk_ = &chunk;
        next_take_ = 0;
        busy_ = threads_.size();
        ++generation_;
      }
      work_.notify_all();
    }

    // Takes rows of the chunk with the others until none is left, then
    // waits until every row is computed.
    void finish(Batch& batch, Row_Runner& runner) {
      take_rows(batch, runner, *chunk_);
      std::unique_lock lock(mutex_);
      done_.wait(lock, [this] { return busy_ == 0; });
    }

   private:
    void work(Batch& batch, Row_Runner& runner) {
      std::size_t seen = 0;
      while (true) {
        Chunk* chunk = nullptr;
        {
          std::unique_lock lock(mutex_);
          work_.wait(lock, [&] { return stop_ || generation_ != seen; });
          if (stop_) return;
          seen = generation_;
          chunk = chunk_;
        }
        take_rows(batch, runner, *chunk);
        const std::lock_guard lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
      }
    }

    void take_rows(Batch& batch, Row_Runner& runner, Chunk& chunk) {
      for (std::size_t take = next_take_.fetch_add(1); take * Rows_Per_Take < chunk.count;
           take = next_take_.fetch_add(1))
        batch.compute_take(runner, chunk, take);
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    Chunk* chunk_ = nullptr;
    std::size_t generation_ = 0;
    std::size_t busy_ = 0;
    bool stop_ = false;
    std::atomic<std::size_t> next_take_{0};
    std::vector<std::jthread> threads_;  // last: joined before the rest goes
  };

  void compute_take(Row_Runner& runner, Chunk& chunk, std::size_t take) {
    std::string& out = chunk.takes[take];
    out.clear();
    const std::size_t end = std::min((take + 1) * Rows_Per_Take, chunk.count);
    for (std::size_t i = take * Rows_Per_Take; i < end; ++i)
      runner.run(chunk.rows[i], chunk.record(chunk.rows[i]), chunk.results[i], out);
  }

  // The next rows, up to the chunk's rows or bytes; empty lines are skipped.
  void read(Chunk& chunk) {
    chunk.count = 0;
    chunk.bytes.clear();
    const std::size_t byte_budget = chunk.rows.size() * Bytes_Per_Row;
    Csv_Record record;
    while (chunk.count < chunk.rows.size() && chunk.bytes.size() < byte_budget && records_.next(record)) {
      if (record.text.empty() && !record.too_long) continue;
      Read_Row& r = chunk.rows[chunk.count++];
      r.row = ++row_;
      r.line_number = record.line_number;
      r.too_long = record.too_long;
      r.offset = chunk.bytes.size();
      r.length = record.text.size();
      chunk.bytes += record.text;
    }
  }

  void compute_here(Chunk& chunk) {
    for (std::size_t take = 0; take * Rows_Per_Take < chunk.count; ++take) compute_take(runners_[0], chunk, take);
  }

  // In input order, and the total summed in the same order whatever the
  // number of threads.
  void write(Chunk& chunk) {
    for (std::size_t take = 0; take * Rows_Per_Take < chunk.count; ++take)
      out_.write(chunk.takes[take].data(), static_cast<std::streamsize>(chunk.takes[take].size()));
    for (std::size_t i = 0; i < chunk.count; ++i) {
      if (chunk.results[i].failed) ++failed_rows_;
      else total_.add(chunk.results[i].loss_1_bar);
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

  // False when the sum is no number: the row then carries the run's message
  // for results outside the number range instead.
  bool write_total() {
    const Real total = total_.value();
    const bool finite = std::isfinite(total);
    std::string line = "Summe";
    line.append(10, ';');
    std::string message;
    if (!finite) append_message(message, message_line({Message_Kind::input_problem, std::string(Not_Computable_Text)}));
    append_csv_cell(line, message);
    line += ';';
    if (finite) line += full_precision_text(total);
    line += ";\r\n";
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    return finite;
  }

  Csv_Record_Reader records_;
  std::ostream& out_;
  std::size_t jobs_;
  Header header_;
  std::vector<Row_Runner> runners_;
  long long row_ = 0;
  long long failed_rows_ = 0;
  Compensated_Sum total_;
};

}  // namespace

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
