// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <charconv>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/batch.h"
#include "cli/calculator_command.h"
#include "cli/case_command.h"
#include "cli/help_text.h"
#include "cli/json_text.h"
#include "core/text.h"
#include "element/catalogue.h"
#include "fluid/medium.h"
#include "model/host.h"
#include "model/session.h"
#include "prompts/prompt_rules.h"
#include "run/calculation.h"

namespace {

struct Options {
  Element_Selection selection;
  std::vector<std::string> fields;
  int choice = 1;
  std::map<Medium_Field, std::string> medium;
  std::string roughness{Roughness_Template_Text};
  std::string branch_flow{Branch_Flow_Template_Text};
  bool json = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> calculator;
  std::vector<std::string> inputs;
  std::optional<std::string> batch;
};

struct Usage_Error {
  std::string what;
};

std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Group and kind of "G.K", both in the catalogue; any other text, whatever
// the size of its numbers, is no element.
std::optional<Element_Selection> element_code(std::string_view text) {
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::optional<int> g = whole_number(text.substr(0, dot));
  const std::optional<int> k = whole_number(text.substr(dot + 1));
  if (!g || !k || *g < 1 || *g > Group_Count) return std::nullopt;
  const auto group = static_cast<Element_Group>(*g);
  if (*k < 1 || *k > kind_count(group)) return std::nullopt;
  return Element_Selection{group, static_cast<Element_Kind>(*k)};
}

namespace {

// Every option value: UTF-8 without control characters, as a field of the
// screen takes it.
std::string checked_value(const std::string& option, std::string text) {
  if (!is_valid_utf8(text)) throw Usage_Error{option + " nimmt nur gültiges UTF-8: " + shown_text(text)};
  if (has_control_character(text)) throw Usage_Error{option + " nimmt keine Steuerzeichen: " + shown_text(text)};
  return text;
}

void require_fits(const std::string& option, const std::string& text, std::size_t capacity) {
  if (text_length(text) > capacity)
    throw Usage_Error{option + " nimmt höchstens " + std::to_string(capacity) + " Zeichen: " + shown_text(text)};
}

Options parse_options(std::span<const std::string> args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name.resize(eq);
    }
    // An option with a value: "--name VALUE" or "--name=VALUE".
    auto value = [&]() -> std::string {
      if (inline_value) return checked_value(name, *inline_value);
      // The next argument is the value as it stands, also "-5".
      if (i + 1 >= args.size()) throw Usage_Error{name + " braucht einen Wert"};
      return checked_value(name, args[++i]);
    };
    // A flag: "--name" alone.
    auto flag = [&] {
      if (inline_value) throw Usage_Error{name + " nimmt keinen Wert: " + shown_text(args[i])};
      return true;
    };
    if (name == "--help" || name == "-h") {
      o.help = flag();
    } else if (name == "--version") {
      o.version = flag();
    } else if (name == "--json") {
      o.json = flag();
    } else if (name == "--element") {
      std::string v = value();
      const std::optional<Element_Selection> selection = element_code(v);
      if (!selection) throw Usage_Error{"es gibt kein Element " + v};
      o.selection = *selection;
    } else if (name == "--field") {
      std::string v = value();
      require_fits(name, v, Field_Text_Capacity);
      o.fields.push_back(v);
    } else if (name == "--choice") {
      std::string v = value();
      if (v != "1" && v != "2") throw Usage_Error{"--choice nimmt 1 oder 2"};
      o.choice = v == "1" ? 1 : 2;
    } else if (name == "--medium" || name == "--flow" || name == "--density" || name == "--viscosity") {
      const Medium_Field field = name == "--medium"    ? Medium_Field::name
                                 : name == "--flow"    ? Medium_Field::volume_flow
                                 : name == "--density" ? Medium_Field::density
                                                       : Medium_Field::viscosity;
      std::string v = value();
      require_fits(name, v, static_cast<std::size_t>(medium_field(field).capacity));
      o.medium[field] = v;
    } else if (name == "--roughness") {
      o.roughness = value();
      require_fits(name, o.roughness, Roughness_Text_Capacity);
    } else if (name == "--branch-flow") {
      o.branch_flow = value();
      require_fits(name, o.branch_flow, Branch_Flow_Text_Capacity);
    } else if (name == "--calculator") {
      o.calculator = value();
    } else if (name == "--input") {
      o.inputs.push_back(value());
    } else if (name == "--batch") {
      if (args.size() != (inline_value ? 1u : 2u)) throw Usage_Error{"--batch steht allein: --batch DATEI"};
      o.batch = value();
    } else {
      throw Usage_Error{"unbekannte Option: " + shown_text(args[i])};
    }
  }
  if (auto problem = calculator_usage_problem(o.calculator, o.inputs)) throw Usage_Error{*problem};
  const auto field_count = field_definitions(o.selection.group, o.selection.kind).size();
  if (o.fields.size() > field_count)
    throw Usage_Error{"Element " + element_code_text(o.selection) + " hat " + std::to_string(field_count) +
                      (field_count == 1 ? " Eingabefeld" : " Eingabefelder")};
  return o;
}

// The screen's windows and prompts, answered from the options; every
// message is kept as "caption: text" for standard error.
class Command_Line_Host : public Run_Host {
 public:
  Command_Line_Host(const Options& options, const Session& session) : options_(options), session_(session) {}

  std::string element_field_text(int n) override {
    if (static_cast<std::size_t>(n) <= options_.fields.size()) return options_.fields[static_cast<std::size_t>(n - 1)];
    return session_.inputs.field(n).text;
  }
  bool first_option_checked() override { return options_.choice == 1; }
  std::string medium_field_text(Medium_Field field) override {
    if (auto it = options_.medium.find(field); it != options_.medium.end()) return it->second;
    return std::string(medium_field(field).initial_text);
  }
  void show_message(const Message& message) override {
    messages.push_back(std::string(message_caption(message.kind)) + ": " + replace_char(message.text, '\r', '\n'));
  }
  bool ask_yes_no(const Message& message) override {
    show_message(message);
    return options_.choice == 1;
  }
  void focus_field(Input_Field, std::optional<Text_Selection>) override {}
  // A refused answer cannot be typed again here: its objection is shown and
  // the prompt counts as cancelled.
  std::optional<std::string> ask_roughness(Real diameter) override {
    return judged(judge_roughness(options_.roughness, diameter), options_.roughness);
  }
  std::optional<std::string> ask_branch_flow(Real volume_flow) override {
    return judged(judge_branch_flow(options_.branch_flow, volume_flow), options_.branch_flow);
  }
  void open_output_window() override {}
  void close_current_output_window() override {}
  void write_report(const std::string& report, const Loss_Result& result) override {
    this->report = report;
    this->result = result;
  }

  std::vector<std::string> messages;
  std::optional<std::string> report;
  Loss_Result result;

 private:
  std::optional<std::string> judged(const Entry_Verdict& verdict, const std::string& text) {
    if (verdict.accepted) return text;
    if (verdict.objection) show_message(*verdict.objection);
    return std::nullopt;
  }

  const Options& options_;
  const Session& session_;
};

void json_number(std::ostream& out, Real value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.write(buffer, end - buffer);
}

void write_json(std::ostream& out, const Zeta_Results& zeta, const Loss_Result& r, const std::string& report) {
  bool first = true;
  auto key = [&](std::string_view name) {
    out << (first ? "{\n  " : ",\n  ");
    first = false;
    json_string(out, name);
    out << ": ";
  };
  auto number = [&](std::string_view name, Real v) { key(name), json_number(out, v); };
  auto text = [&](std::string_view name, std::string_view v) { key(name), json_string(out, v); };
  auto flag = [&](std::string_view name, bool v) { key(name), out << (v ? "true" : "false"); };
  number("velocity_1", r.velocity_1);
  number("velocity_2", r.velocity_2);
  number("reynolds_1", r.reynolds_1);
  number("reynolds_2", r.reynolds_2);
  number("lambda", r.lambda);
  number("loss_1", r.loss_1);
  number("loss_2", r.loss_2);
  flag("in_millibar", r.in_millibar);
  flag("laminar", r.laminar);
  text("velocity_1_text", r.velocity_1_text);
  text("velocity_2_text", r.velocity_2_text);
  text("reynolds_1_text", r.reynolds_1_text);
  text("reynolds_2_text", r.reynolds_2_text);
  text("lambda_text", r.lambda_text);
  text("loss_1_text", r.loss_1_text);
  text("loss_2_text", r.loss_2_text);
  number("zeta", zeta.zeta);
  number("zeta_branch", zeta.zeta_branch);
  text("zeta_text", zeta.zeta_text);
  text("zeta_branch_text", zeta.zeta_branch_text);
  text("report", report);
  out << "\n}\n";
}

Single_Run run_parsed(const Options& options) {
  Session session;
  select_element(session, options.selection);
  Command_Line_Host host(options, session);
  run_calculation(session, host);
  Single_Run run;
  run.messages = std::move(host.messages);
  run.report = std::move(host.report);
  run.result = host.result;
  run.zeta = session.zeta;
  return run;
}

}  // namespace

Single_Run run_single(std::span<const std::string> args) {
  try {
    return run_parsed(parse_options(args));
  } catch (const Usage_Error& e) {
    Single_Run run;
    run.usage_error = e.what;
    return run;
  }
}

int run_command_line(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (is_case_command(args)) return run_case_command(args, out, err);
  Options options;
  try {
    options = parse_options(args);
  } catch (const Usage_Error& e) {
    err << "zavrolin-calc: " << e.what << '\n' << calc_usage_text();
    return 2;
  }
  if (options.help) {
    out << calc_help_text();
    return 0;
  }
  if (options.version) {
    out << version_text();
    return 0;
  }

  if (options.batch) return run_batch(*options.batch, out, err);
  if (options.calculator) {
    Session session;
    select_element(session, options.selection);
    Command_Line_Host host(options, session);
    const int status = run_calculator_command(*options.calculator, options.inputs, options.json, session, host, out);
    for (const std::string& message : host.messages) err << message << '\n';
    return status;
  }
  const Single_Run run = run_parsed(options);
  for (const std::string& message : run.messages) err << message << '\n';
  if (!run.report) return 1;
  if (options.json)
    write_json(out, run.zeta, run.result, *run.report);
  else
    out << *run.report;
  return 0;
}
