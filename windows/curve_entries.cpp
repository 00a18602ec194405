// SPDX-License-Identifier: MIT
#include "windows/curve_entries.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"

namespace {

// The whole entry of a field, selected after a range message.
constexpr Text_Selection Whole_Entry{0, 255};

// Turns the texts of the curve window into checked settings and settings back into texts. Reading
// stops at the first faulty entry and returns a refusal carrying the message, the field for the
// focus and the selection in it; otherwise it returns settings and no refusal. A conversion error
// selects the one character at fault, while a value out of range selects the whole entry. Blank
// pump rows are passed over, and the remaining points must then fit a curve together.
Curve_Refusal unreadable(Curve_Field field, int error_position) {
  // The conversion counts from 1; the selection from 0.
  return {{Message_Kind::input_problem,
           "Falsche oder keine Eingabe im Eingabefeld \r>> " + curve_field_name(field) + " << \rBitte berichtigen!"},
          field,
          {error_position - 1, error_position}};
}

Curve_Refusal out_of_range(Curve_Field field, std::string_view tail) {
  return {{Message_Kind::input_problem,
           "Der Wert im Eingabefeld \r>> " + curve_field_name(field) + " << \r" + std::string(tail)},
          field,
          Whole_Entry};
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::string curve_field_name(Curve_Field field) {
  switch (field.kind) {
    case Curve_Field::Kind::q_max: return std::string(Curve_Q_Max_Label);
    case Curve_Field::Kind::points: return std::string(Curve_Points_Label);
    // Rows count from 0 in the code and from 1 on the screen: row 1 reads "Punkt 2".
    case Curve_Field::Kind::pump_flow: return std::string(Pump_Flow_Label) + ", Punkt " + std::to_string(field.row + 1);
    case Curve_Field::Kind::pump_head: return std::string(Pump_Head_Label) + ", Punkt " + std::to_string(field.row + 1);
  }
  return {};
}

Curve_Entries read_curve_entries(const Curve_Entry_Texts& texts) {
  using Kind = Curve_Field::Kind;
  Curve_Settings settings;

  const Curve_Field q_max{Kind::q_max};
  const Parsed_Real range = parse_real(texts.q_max);
  if (!range.ok()) return {std::nullopt, unreadable(q_max, range.error_position)};
  // Written as a negated comparison so that a value that is not a number is refused too.
  if (!(range.value > 0)) return {std::nullopt, out_of_range(q_max, "muß größer als Null sein!")};
  settings.range.q_max = range.value;

  const Curve_Field points{Kind::points};
  const Parsed_Real count = parse_real(texts.points);
  if (!count.ok()) return {std::nullopt, unreadable(points, count.error_position)};
  // A whole number is asked for before the cast below, which would otherwise cut 2.5 to 2 without
  // a word. The upper limit also keeps the value within an int.
  if (count.value != std::floor(count.value) || count.value < 2 || count.value > Max_Curve_Points)
    return {std::nullopt, out_of_range(points, "muß eine ganze Zahl von 2 bis " + std::to_string(Max_Curve_Points) +
                                                   " sein!\rBitte berichtigen!")};
  settings.range.points = static_cast<int>(count.value);

  // Runs parallel to settings.pump, because skipped rows make a point's index differ from its
  // table row: with rows 0 and 2 filled, point index 1 belongs to row 2.
  std::vector<Curve_Field> point_fields;  // the flow field of each point taken
  for (int row = 0; row < Max_Pump_Points; ++row) {
    const auto i = static_cast<std::size_t>(row);
    // Both cells must be blank to skip the row; a half-filled one goes on to the checks below.
    if (is_blank(texts.pump_flow[i]) && is_blank(texts.pump_head[i])) continue;
    const Curve_Field flow_field{Kind::pump_flow, row};
    const Curve_Field head_field{Kind::pump_head, row};
    const Parsed_Real flow = parse_real(texts.pump_flow[i]);
    if (!flow.ok()) return {std::nullopt, unreadable(flow_field, flow.error_position)};
    if (flow.value < 0) return {std::nullopt, out_of_range(flow_field, "darf nicht negativ sein!")};
    const Parsed_Real head = parse_real(texts.pump_head[i]);
    if (!head.ok()) return {std::nullopt, unreadable(head_field, head.error_position)};
    settings.pump.push_back({flow.value, head.value});
    point_fields.push_back(flow_field);
  }
  // No points at all is a valid entry: the settings then simply have no pump.
  if (!settings.pump.empty()) {
    const Pump_Fitting fitting = fit_pump_curve(settings.pump);
    // The focus on the point at fault, else on the first.
    const auto at = static_cast<std::size_t>(std::max(fitting.point - 1, 0));
    // The fitting counts points from 1, so point 3 becomes index 2, and 0 becomes index 0. The
    // index is held to the last field, which exists because the pump is not empty here.
    if (!fitting.fit)
      return {std::nullopt, Curve_Refusal{{Message_Kind::input_problem, fitting.problem},
                                          point_fields[std::min(at, point_fields.size() - 1)],
                                          Whole_Entry}};
  }
  return {settings, std::nullopt};
}

std::string curve_field_text(Real value) {
  constexpr int Significant = 6;
  // The more digits digit_count reports, the fewer decimals remain: at 2 digits, 12.5 is formatted
  // with 4 as "12.5000" and ends as "12,5".
  const int decimals = std::max(0, Significant - digit_count(value));
  std::string text = strip_blanks(format_real(value, 0, decimals, 40));
  // Zeros are cut just behind a decimal point; without this test "100" would shrink to "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative value can round to "-0.00000", which the cutting above leaves as "-0".
  if (text == "-0") text = "0";
  return replace_char(text, '.', ',');
}

Curve_Entry_Texts curve_entry_texts(const Curve_Settings& settings, const Curve_Range& default_range) {
  // The range is replaced as a whole: with q_max at 0, the number of points comes from the default
  // too.
  const Curve_Range& range = settings.range.q_max > 0 ? settings.range : default_range;
  Curve_Entry_Texts texts;
  texts.q_max = curve_field_text(range.q_max);
  texts.points = std::to_string(range.points);
  // Stops at the table's last row, so further points are not shown. Rows without a point stay
  // empty, which reading skips.
  for (std::size_t i = 0; i < settings.pump.size() && i < texts.pump_flow.size(); ++i) {
    texts.pump_flow[i] = curve_field_text(settings.pump[i].flow);
    texts.pump_head[i] = curve_field_text(settings.pump[i].head);
  }
  return texts;
}
