// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>

#include "cli/command_line.h"
#include "core/text.h"
#include "element/catalogue.h"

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

// The option each column after the fields stands for.
constexpr std::array<std::string_view, Batch_Input_Columns.size()> Column_Options = {
    "--element",   "--field",   "--field",   "--field",     "--field",       "--field",  "--choice",
    "--medium",    "--flow",    "--density", "--viscosity", "--roughness", "--branch-flow"};

constexpr std::string_view Default_Element = "1.1";
constexpr std::string_view Message_Separator = " | ";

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

class Batch {
 public:
  Batch(std::istream& in, std::ostream& out) : in_(in), out_(out) {
    args_.reserve(2 * Batch_Input_Columns.size());
    cells_.reserve(Batch_Input_Columns.size());
    line_out_.reserve(512);
  }

  // Reads the header and every row; the exit status.
  int run() {
    std::string line;
    if (!next_line(line))
      throw Usage_Problem{in_.bad() ? "die Datei ließ sich nicht lesen" : "die Datei hat keine Kopfzeile"};
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    header_ = read_header(line);
    write_output_header();
    while (next_line(line)) {
      if (line.empty()) continue;
      ++row_;
      run_row(line);
    }
    if (in_.bad()) throw Usage_Problem{"die Datei ließ sich nicht zu Ende lesen"};
    write_total();
    return failed_rows_ == 0 ? 0 : 1;
  }

 private:
  bool next_line(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

  void run_row(std::string_view line) {
    std::string fault;
    if (!split_csv_line(line, cells_, fault)) return write_failed_row({}, "Zeile " + std::to_string(line_number_) + ": " + fault);
    if (cells_.size() > header_.column_of_cell.size())
      return write_failed_row({}, "Zeile " + std::to_string(line_number_) + ": " + std::to_string(cells_.size()) +
                                      " Zellen, die Kopfzeile hat " +
                                      std::to_string(header_.column_of_cell.size()));
    std::array<std::string_view, Batch_Input_Columns.size()> value{};
    for (std::size_t i = 0; i < cells_.size(); ++i) value[header_.column_of_cell[i]] = cells_[i];
    const std::string_view element = value[element_column].empty() ? Default_Element : value[element_column];

    build_arguments(value);
    const Single_Run run = run_single(args_);
    std::string message;
    if (run.usage_error) append_message(message, *run.usage_error);
    for (const std::string& m : run.messages) append_message(message, m);
    if (!run.report) return write_failed_row(element, message);
    write_result_row(element, run, message);
  }

  // The options the row's cells stand for. Fields are given in order, so a
  // field left empty before a later one takes its default text.
  void build_arguments(const std::array<std::string_view, Batch_Input_Columns.size()>& value) {
    args_.clear();
    if (!value[element_column].empty()) add_option(element_column, value[element_column]);
    std::size_t last_field = 0;
    for (std::size_t n = 1; n <= 5; ++n)
      if (!value[first_field_column + n - 1].empty()) last_field = n;
    if (last_field > 0) {
      const std::optional<Element_Selection> s =
          element_code(value[element_column].empty() ? Default_Element : value[element_column]);
      const auto defaults = s ? field_definitions(s->group, s->kind) : std::span<const Field_Definition>{};
      for (std::size_t n = 1; n <= last_field; ++n) {
        std::string_view text = value[first_field_column + n - 1];
        if (text.empty() && n <= defaults.size()) text = defaults[n - 1].default_text;
        add_option(first_field_column, text);
      }
    }
    for (std::size_t column = choice_column; column < Batch_Input_Columns.size(); ++column)
      if (!value[column].empty()) add_option(column, value[column]);
  }

  void add_option(std::size_t column, std::string_view text) {
    args_.emplace_back(Column_Options[column]);
    args_.emplace_back(text);
  }

  void begin_row(std::string_view element) {
    line_out_ = std::to_string(row_);
    line_out_ += ';';
    append_csv_cell(line_out_, element);
  }

  void cell(std::string_view text) {
    line_out_ += ';';
    append_csv_cell(line_out_, text);
  }

  void end_row() {
    line_out_ += "\r\n";
    out_.write(line_out_.data(), static_cast<std::streamsize>(line_out_.size()));
  }

  void write_output_header() {
    line_out_.clear();
    for (std::size_t i = 0; i < Batch_Output_Columns.size(); ++i) {
      if (i > 0) line_out_ += ';';
      line_out_ += Batch_Output_Columns[i];
    }
    end_row();
  }

  void write_failed_row(std::string_view element, std::string_view message) {
    ++failed_rows_;
    begin_row(element);
    for (int i = 0; i < 8; ++i) line_out_ += ';';
    cell(message);
    line_out_ += ";;";
    end_row();
  }

  void write_result_row(std::string_view element, const Single_Run& run, std::string_view message) {
    const Loss_Result& r = run.result;
    const bool second_loss = !r.loss_2_text.empty();
    begin_row(element);
    cell(r.velocity_1_text);
    cell(r.reynolds_1_text);
    cell(r.lambda_text);
    cell(run.zeta.zeta_text);
    cell(run.zeta.zeta_branch_text);
    cell(r.loss_1_text);
    cell(r.loss_2_text);
    cell(r.in_millibar ? "Millibar" : "bar");
    cell(message);
    cell(full_precision_text(loss_in_bar(r, r.loss_1)));
    cell(second_loss ? full_precision_text(loss_in_bar(r, r.loss_2)) : std::string());
    end_row();
    total_ += loss_in_bar(r, r.loss_1);
  }

  void write_total() {
    line_out_ = "Summe";
    for (int i = 0; i < 11; ++i) line_out_ += ';';
    line_out_ += full_precision_text(total_);
    line_out_ += ';';
    end_row();
  }

  std::istream& in_;
  std::ostream& out_;
  Header header_;
  std::vector<std::string> cells_;
  std::vector<std::string> args_;
  std::string line_out_;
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

int run_batch(std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    return Batch(in, out).run();
  } catch (const Usage_Problem& problem) {
    err << "zavrolin-calc: " << problem.what << '\n';
    return 2;
  }
}

int run_batch(const std::string& file, std::ostream& out, std::ostream& err) {
  if (file == "-") return run_batch(std::cin, out, err);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << "zavrolin-calc: die Datei läßt sich nicht lesen: " << file << '\n';
    return 2;
  }
  return run_batch(in, out, err);
}
