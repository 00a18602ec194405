// SPDX-License-Identifier: MIT
#include "cli/calculator_command.h"

#include <ostream>

#include "calculators/calculators.h"
#include "cli/run_messages.h"
#include "model/message.h"
#include "run/json_output.h"

// Checks a calculator request and then runs it, filling inputs the user left out with starting
// texts. The check has to pass first: the run dereferences the find_calculator result untested and
// copies the inputs into an array of two. The outcome goes to out or, as a message, to messages,
// and decides the exit status.
std::optional<std::string> calculator_usage_problem(const std::optional<std::string>& name,
                                                    std::span<const std::string> inputs) {
  if (!name) {
    if (!inputs.empty()) return "--input braucht --calculator";
    return std::nullopt;
  }
  const Calculator_Definition* d = find_calculator(*name);
  if (!d) return "es gibt keinen Rechner " + *name + " (nennweite, foerderhoehe, w-in-v, v-in-w, visko)";
  // Only too many inputs are a problem; missing ones get starting texts later.
  if (inputs.size() > static_cast<std::size_t>(d->input_count))
    return "--calculator " + *name + " nimmt höchstens " + std::to_string(d->input_count) + " --input";
  return std::nullopt;
}

int run_calculator_command(const std::string& name, std::span<const std::string> inputs, bool json,
                           const Run_Inputs& run_inputs, std::ostream& out, std::vector<std::string>& messages) {
  const Calculator_Definition& d = *find_calculator(name);
  std::array<std::string, 2> texts;
  // The windows are read only for a field the user left to its starting text.
  if (inputs.size() < static_cast<std::size_t>(d.input_count)) {
    const Run_Events read = read_for_calculator(d.calculator, run_inputs);
    append_message_lines(read, messages);
    // If the read did not finish, the texts stay empty and the calculation still runs on them.
    if (read.end == Run_End::finished) texts = starting_texts(d.calculator, read.records);
  }
  // Given inputs replace texts from the front, so one input to a two-input calculator leaves the
  // second at its starting text.
  for (std::size_t i = 0; i < inputs.size(); ++i) texts[i] = inputs[i];

  const Calculator_Outcome outcome = calculate(d.calculator, texts[0], texts[1]);
  if (json) {
    // With json the whole outcome goes to out, and its message is not added to messages.
    out << calculator_json(outcome);
  } else if (outcome.result) {
    out << *outcome.result;
    if (!outcome.result->ends_with('\n')) out << '\n';
  } else if (outcome.message) {
    messages.push_back(message_line(*outcome.message));
  }
  return outcome.result ? 0 : 1;
}
