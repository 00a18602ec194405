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
#include "cli/run_messages.h"
#include "cli/standard_output.h"
#include "core/text.h"
#include "element/catalogue.h"
#include "fluid/medium.h"
#include "prompts/prompt_rules.h"
#include "run/calculation.h"
#include "run/json_output.h"
#include "run/report.h"

namespace {

// Turns the arguments into one command (case, help, version, batch, calculator or a single element
// calculation), runs it and gives its exit status. For an element calculation the path is
// parse_options, run_inputs, calculation_inputs and run_calculation, and run_parsed gathers the
// messages, report and results in a Single_Run. run_command prints that; run_single takes the same
// path without printing and returns a usage error as text. The value checks return a message or
// nothing, so that they can be called without the parser, which turns the message into a
// Usage_Error. run_command_line looks at the output stream last, because a failed write replaces
// the command's own status.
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
  std::optional<int> jobs;
  Friction_Law friction = Friction_Law::program;
};

constexpr int Max_Jobs = 1024;

// Arguments a --jobs option takes in args: 0, 1 (--jobs=N) or 2.
std::size_t jobs_arguments(std::span<const std::string> args) {
  // Lets the --batch branch demand an exact number of arguments: "--batch a.csv --jobs 4" has
  // four, two for --batch and two counted here. Only the first --jobs counts, so a second one
  // breaks the sum and is refused. A last "--jobs" without a value counts as one, which lets the
  // batch test pass and leaves the missing value to the --jobs branch.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("--jobs=")) return 1;
    if (args[i] == "--jobs") return i + 1 < args.size() ? 2 : 1;
  }
  return 0;
}

struct Usage_Error {
  std::string what;
};

std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  // from_chars takes a leading minus but no plus sign and no leading space; empty text and a
  // number too large for int set ec. Comparing end refuses a rest, as in "3x". The range is left
  // to the callers.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Group and kind of "G.K", both in the catalogue; any other text, whatever
// the size of its numbers, is no element.
std::optional<Element_Selection> element_code(std::string_view text) {
  // Split at the first dot: "1.2.3" leaves "2.3" as the kind, which is no whole number. Leading
  // zeros do pass, so "1.02" means the same as "1.2".
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::optional<int> g = whole_number(text.substr(0, dot));
  const std::optional<int> k = whole_number(text.substr(dot + 1));
  // The group has to be in range before the cast, because the number of kinds is then asked for
  // that group.
  if (!g || !k || *g < 1 || *g > Group_Count) return std::nullopt;
  const auto group = static_cast<Element_Group>(*g);
  if (*k < 1 || *k > kind_count(group)) return std::nullopt;
  return Element_Selection{group, static_cast<Element_Kind>(*k)};
}

namespace {

// Every option value: UTF-8 without control characters, as a field of the
// screen takes it.
// Printable ASCII, the usual case: valid, no control character, one
// character a byte.
bool printable_ascii(std::string_view text) {
  // Bytes from 0x80 up fail in either case: where char is signed they are negative and below 0x20,
  // where it is unsigned they are above 0x7E.
  for (const char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

std::optional<std::string> text_problem(std::string_view option, std::string_view text) {
  if (printable_ascii(text)) return std::nullopt;
  if (!is_valid_utf8(text)) return std::string(option) + " nimmt nur gültiges UTF-8: " + shown_text(text);
  if (has_control_character(text)) return std::string(option) + " nimmt keine Steuerzeichen: " + shown_text(text);
  return std::nullopt;
}

// Characters the option's field takes, or nothing when it is not a field.
std::optional<std::size_t> option_capacity(std::string_view option) {
  if (option == "--field") return Field_Text_Capacity;
  if (option == "--roughness") return Roughness_Text_Capacity;
  if (option == "--branch-flow") return Branch_Flow_Text_Capacity;
  if (const std::optional<Medium_Field> field = medium_option(option))
    return static_cast<std::size_t>(medium_field(*field).capacity);
  return std::nullopt;
}

std::string checked_value(const std::string& option, std::string text) {
  // Each value parse_options fetches passes here, also those of --calculator, --input and --batch,
  // which get no check from option_value_problem.
  if (auto problem = text_problem(option, text)) throw Usage_Error{*problem};
  return text;
}

}  // namespace

std::optional<Medium_Field> medium_option(std::string_view option) {
  if (option == "--medium") return Medium_Field::name;
  if (option == "--flow") return Medium_Field::volume_flow;
  if (option == "--density") return Medium_Field::density;
  if (option == "--viscosity") return Medium_Field::viscosity;
  return std::nullopt;
}

std::optional<Friction_Law> friction_law_named(std::string_view name) {
  if (name == "standard") return Friction_Law::program;
  if (name == "colebrook") return Friction_Law::colebrook_white;
  return std::nullopt;
}

std::optional<std::string> option_value_problem(std::string_view option, std::string_view value) {
  // The parser has checked this already through checked_value; the test is repeated for callers
  // that bring a value from elsewhere.
  if (auto problem = text_problem(option, value)) return problem;
  if (option == "--element") {
    if (!element_code(value)) return "es gibt kein Element " + shown_text(value);
  } else if (option == "--choice") {
    if (value != "1" && value != "2") return std::string("--choice nimmt 1 oder 2");
  } else if (option == "--friction") {
    if (!friction_law_named(value)) return "--friction nimmt standard oder colebrook: " + shown_text(value);
  } else if (const std::optional<std::size_t> capacity = option_capacity(option);
             capacity && value.size() > *capacity && text_length(value) > *capacity) {
    // The byte size is compared first because a text never has more characters than bytes, so
    // characters are counted only when the bytes exceed the capacity. With a capacity of 10, ten
    // "ä" take 20 bytes and still fit.
    return std::string(option) + " nimmt höchstens " + std::to_string(*capacity) + " Zeichen: " + shown_text(value);
  }
  return std::nullopt;
}

std::optional<std::string> field_count_problem(Element_Selection selection, std::size_t fields) {
  const auto field_count = field_definitions(selection.group, selection.kind).size();
  if (fields <= field_count) return std::nullopt;
  return "Element " + element_code_text(selection) + " hat " + std::to_string(field_count) +
         (field_count == 1 ? " Eingabefeld" : " Eingabefelder");
}

Run_Inputs calculation_inputs(Element_Selection selection, std::span<const std::string_view> fields, bool first_option,
                              const std::array<std::optional<std::string_view>, Medium_Field_Count>& medium,
                              std::string_view roughness, std::string_view branch_flow) {
  Run_Inputs in = default_run_inputs(selection);
  // Fields are numbered from 1, the span from 0. Fields beyond those given keep their default
  // text, and the Max_Fields bound holds even if the caller did not ask field_count_problem first.
  for (std::size_t n = 1; n <= fields.size() && n <= Max_Fields; ++n)
    in.field_text(static_cast<int>(n)).assign(fields[n - 1]);
  for (std::size_t f = 0; f < Medium_Field_Count; ++f)
    if (medium[f]) in.medium_texts[f].assign(*medium[f]);
  // The choice answers the surface question too.
  in.first_option = first_option;
  in.surface = first_option;
  in.roughness = Prompt_Answer{false, std::string(roughness)};
  in.branch_flow = Prompt_Answer{false, std::string(branch_flow)};
  return in;
}

namespace {

Options parse_options(std::span<const std::string> args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    // Only the first '=' separates, so "--medium=a=b" gives the value "a=b". A short option is not
    // split: "-h=x" stays whole and ends as an unknown option.
    if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name.resize(eq);
    }
    // An option with a value: "--name VALUE" or "--name=VALUE".
    auto value = [&]() -> std::string {
      // Call this once per option: in the form with a separate value it moves the loop's i, and a
      // second call would take the following argument too.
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
    } else if (name == "--element" || name == "--field" || name == "--choice" || medium_option(name) ||
               name == "--roughness" || name == "--branch-flow") {
      std::string v = value();
      // Must come before the assignments below, which dereference element_code(v) without asking
      // again. A repeated option overwrites its earlier value, except --field, which adds the next
      // field.
      if (auto problem = option_value_problem(name, v)) throw Usage_Error{*problem};
      if (name == "--element") o.selection = *element_code(v);
      else if (name == "--field") o.fields.push_back(std::move(v));
      else if (name == "--choice") o.choice = v == "1" ? 1 : 2;
      else if (name == "--roughness") o.roughness = std::move(v);
      else if (name == "--branch-flow") o.branch_flow = std::move(v);
      else o.medium[*medium_option(name)] = std::move(v);
    } else if (name == "--calculator") {
      o.calculator = value();
    } else if (name == "--input") {
      o.inputs.push_back(value());
    } else if (name == "--batch") {
      // Only the number of threads may go with it.
      if (args.size() != (inline_value ? 1u : 2u) + jobs_arguments(args))
        throw Usage_Error{"--batch steht allein: --batch DATEI"};
      o.batch = value();
    } else if (name == "--friction") {
      const std::string v = value();
      if (auto problem = option_value_problem(name, v)) throw Usage_Error{*problem};
      o.friction = *friction_law_named(v);
    } else if (name == "--jobs") {
      const std::string v = value();
      const std::optional<int> jobs = whole_number(v);
      // An overflowing number arrives here as no value and gets the same message as one out of
      // range.
      if (!jobs || *jobs < 1 || *jobs > Max_Jobs)
        throw Usage_Error{"--jobs nimmt eine ganze Zahl von 1 bis " + std::to_string(Max_Jobs) + ": " + shown_text(v)};
      o.jobs = *jobs;
    } else {
      throw Usage_Error{"unbekannte Option: " + shown_text(args[i])};
    }
  }
  // These checks wait for the end of the loop because they compare options that may come in any
  // order: a --field may precede the --element that decides how many fields there are.
  if (auto problem = calculator_usage_problem(o.calculator, o.inputs)) throw Usage_Error{*problem};
  if (o.jobs && !o.batch) throw Usage_Error{"--jobs gilt nur mit --batch"};
  if (auto problem = field_count_problem(o.selection, o.fields.size())) throw Usage_Error{*problem};
  return o;
}

// The windows' texts and the answers as the options give them: a field or
// medium text not given keeps its starting text; the choice answers the
// surface question too; each prompt gets its option or its template text.
Run_Inputs run_inputs(const Options& options) {
  // These views point into the strings of options, which must stay unchanged until
  // calculation_inputs has returned.
  std::vector<std::string_view> fields(options.fields.begin(), options.fields.end());
  std::array<std::optional<std::string_view>, Medium_Field_Count> medium;
  for (const auto& [field, text] : options.medium) medium[static_cast<std::size_t>(field)] = text;
  Run_Inputs in = calculation_inputs(options.selection, fields, options.choice == 1, medium, options.roughness,
                                     options.branch_flow);
  in.friction = options.friction;
  return in;
}

Single_Run run_parsed(const Options& options) {
  Run_Events events = run_calculation(run_inputs(options));
  Single_Run run;
  append_message_lines(events, run.messages);
  if (events.result) {
    // The report is built first because the two lines after it move the result and the zeta values
    // out of events. Without a result the report stays unset, which run_command turns into status
    // 1.
    run.report = build_report(events.records, *events.result);
    run.result = std::move(*events.result);
    run.zeta = std::move(events.records.zeta);
  }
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

namespace {

// The command the arguments name, with its exit status; the output not yet
// checked.
int run_command(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Has to come before parse_options, which does not know --case, --total or --curve and would
  // refuse them.
  if (is_case_command(args)) return run_case_command(args, out, err);
  Options options;
  try {
    options = parse_options(args);
  } catch (const Usage_Error& e) {
    err << "zavrolin-calc: " << e.what << '\n' << calc_usage_text();
    return 2;
  }
  // Help wins over version, and both over a calculation, but only after the whole line has parsed:
  // "--help" beside an unknown option is still a usage error.
  if (options.help) {
    out << calc_help_text();
    return 0;
  }
  if (options.version) {
    out << version_text("zavrolin-calc");
    return 0;
  }

  if (options.batch) return run_batch(*options.batch, out, err, options.jobs.value_or(default_batch_jobs()));
  if (options.calculator) {
    std::vector<std::string> messages;
    const int status =
        run_calculator_command(*options.calculator, options.inputs, options.json, run_inputs(options), out, messages);
    for (const std::string& message : messages) err << message << '\n';
    return status;
  }
  const Single_Run run = run_parsed(options);
  // Messages are printed whether or not there is a report, so a run can end with status 0 and
  // still have written to err.
  for (const std::string& message : run.messages) err << message << '\n';
  if (!run.report) return 1;
  if (options.json) out << result_json(run.result, run.zeta, *run.report);
  else out << *run.report;
  return 0;
}

}  // namespace

int run_command_line(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const int status = run_command(args, out, err);
  // Asked after the command has finished, so that it covers all it wrote; a status of 0 then
  // becomes 3.
  if (const std::optional<std::string> failure = output_failure(out)) {
    err << *failure << '\n';
    return Write_Failed_Status;
  }
  return status;
}
