// SPDX-License-Identifier: MIT
#include "run/report.h"

#include <array>
#include <initializer_list>

#include "element/catalogue.h"
#include "element/input_checks.h"
#include "model/session.h"

namespace {

// Turns a finished calculation into the German report text. build_report chooses by group: a
// height difference gets one short fixed text, the other groups get a header, the element's inputs
// and the results, appended in that order to one Report_Writer. Which inputs appear is looked up
// in a table by group and kind. The three steps share the writer's open line: the inputs may end
// without a line break, and the results begin by closing that line. Numbers arrive as finished
// texts, so nothing is calculated or rounded here.
constexpr std::string_view Line_Break = "\r\n";
constexpr std::string_view Title = "D R U C K V E R L U S T B E R E C H N U N G";

// One line of the element block: a field (1 to 4) or the choice (0),
// followed by its number of tabs.
struct Element_Line {
  int field = 0;  // 0: the choice
  int tabs = 0;
};

// Layout for the kinds first_kind to last_kind of a group, both ends included. Only the first
// line_count entries of lines are used.
struct Element_Block {
  Element_Group group;
  Element_Kind first_kind;
  Element_Kind last_kind;
  std::array<Element_Line, 5> lines;
  int line_count;
  bool ends_with_break;  // then two empty lines precede the results
};

// Equals the default of Element_Line::field, so the unused entries of a row look like choices. A
// line_count set too high would print the choice again, without tabs.
constexpr int Choice = 0;

// Which inputs each kind reports, in order, with their tab counts.
constexpr Element_Block Element_Blocks[] = {
    {1, 1, 1, {{{1, 2}, {2, 2}}}, 2, false},
    {1, 2, 2, {{{1, 3}, {2, 3}, {3, 2}}}, 3, false},
    {1, 3, 5, {{{1, 2}, {2, 2}, {3, 2}}}, 3, false},
    {2, 1, 1, {{{Choice, 3}, {1, 2}}}, 2, false},
    {2, 2, 2, {{{1, 2}}}, 1, false},
    {2, 3, 3, {{{1, 2}, {2, 3}}}, 2, false},
    {2, 4, 4, {{{1, 2}}}, 1, false},  // its choice is used but not reported
    {3, 1, 1, {{{1, 2}, {2, 2}}}, 2, false},
    {3, 2, 2, {{{1, 2}, {2, 2}, {3, 3}}}, 3, true},
    {3, 3, 4, {{{1, 2}, {2, 2}}}, 2, false},
    {4, 1, 1, {{{1, 2}, {2, 3}, {3, 3}, {Choice, 2}}}, 4, true},
    {4, 2, 2, {{{1, 2}, {2, 3}}}, 2, true},
    {4, 3, 3, {{{1, 2}}}, 1, true},
    {4, 4, 4, {{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {Choice, 2}}}, 5, true},
    {4, 5, 5, {{{1, 2}, {2, 2}, {Choice, 2}}}, 3, true},
    {4, 6, 6, {{{1, 3}, {2, 3}, {3, 2}}}, 3, true},
    {5, 1, 4, {{{1, 2}}}, 1, true},
    {5, 5, 6, {{{1, 2}, {Choice, 3}}}, 2, true},
    {5, 7, 8, {{{1, 2}, {2, 3}}}, 2, true},
    {6, 1, 1, {{{1, 2}, {2, 3}}}, 2, true},
    {6, 2, 2, {{{1, 2}, {Choice, 3}}}, 2, true},
    {6, 3, 3, {{{1, 2}, {2, 3}}}, 2, true},
    {7, 1, 1, {{{1, 2}, {Choice, 3}}}, 2, true},
    {7, 2, 3, {{{1, 2}}}, 1, true},
    {7, 4, 6, {{{1, 2}, {2, 3}}}, 2, true},
    {8, 1, 3, {{{1, 2}}}, 1, true},
    {9, 1, 2, {{{1, 2}, {2, 2}}}, 2, true},
    {9, 3, 3, {{{1, 2}, {2, 2}, {Choice, 3}}}, 3, true},
};

// The first row whose group and kind range fit wins, so ranges within a group must not overlap.
// Selection 5.6 lies in {5, 5, 6} and gives field 1, then the choice.
const Element_Block& element_block(Element_Selection s) {
  for (const auto& b : Element_Blocks)
    if (b.group == s.group && s.kind >= b.first_kind && s.kind <= b.last_kind) return b;
  // A selection outside the table gets the layout of 1.1, so the returned reference is valid for
  // every input.
  return Element_Blocks[0];
}

constexpr std::string_view Fittings_Notice =
    "Die berechneten Druckverluste sind bei Armaturen nur\r\n"
    "als Anhaltswerte zu betrachten. Genaue Berechnungen\r\n"
    "sind mit den Angaben der Armaturenhersteller\r\n"
    "vorzunehmen!";

// Collects the text in one string. The writing methods return the writer, so calls can be chained;
// item and raw leave the line open, line closes it.
class Report_Writer {
 public:
  Report_Writer() { text_.reserve(1024); }  // a report is about 600 bytes
  // label, then tabs, then the value, without a line break
  Report_Writer& item(std::string_view label, int tabs, std::string_view value) {
    text_ += label;
    text_.append(static_cast<std::size_t>(tabs), '\t');
    text_ += value;
    return *this;
  }
  Report_Writer& line(std::string_view label, int tabs, std::string_view value) {
    return item(label, tabs, value).line();
  }
  // Without an argument this writes only a break: it ends an open line, or makes an empty one if
  // the last line is already closed.
  Report_Writer& line(std::string_view text = {}) {
    text_ += text;
    text_ += Line_Break;
    return *this;
  }
  Report_Writer& raw(std::string_view text) {
    text_ += text;
    return *this;
  }
  // Moves the text out, so it must be the last call on a writer.
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

void write_report_header(Report_Writer& w, const Session& session) {
  const Medium_Data& m = session.medium;
  const Element_Selection s = session.selection;
  w.line(Title).line();
  w.line("Fördermedium:  ", 3, m.medium_name);
  w.line("Volumenstrom in m^3/h:  ", 2, m.volume_flow_text);
  // Only a branch piece has a second flow to report.
  if (is_branch_piece(s)) w.line("Volumenstrom abzw.Rohr in m^3/h: ", 1, session.branch_flow_text);
  w.line("Dichte in kg/m^3:  ", 3, m.density_text);
  w.line("Dyn. Viskosität in 10^-6 kg/m s:  ", 1, m.viscosity_text);
  w.line();
  w.line("Rohrform:  ", 3, group_name(s.group));
  // With tab stops every 8 columns the kind stands directly under the group: "Rohrform:  " is 11
  // characters long, so its 3 tabs lead to column 32, as do 4 tabs from the line start.
  w.line("", 4, kind_name(s.group, s.kind));
}

void write_element_lines(Report_Writer& w, const Session& session) {
  const Element_Block& block = element_block(session.selection);
  const Element_Inputs& in = session.inputs;
  for (int i = 0; i < block.line_count; ++i) {
    const Element_Line& l = block.lines[static_cast<std::size_t>(i)];
    // The break comes before each line but the first, so the last input's line is still open after
    // the loop.
    if (i > 0) w.line();
    if (l.field == Choice) {
      const Element_Choice& c = in.choice;
      w.item(c.title, l.tabs, c.first_option ? c.first_text : c.second_text);
    } else {
      w.item(strip_label_prefix(in.field(l.field).label), l.tabs, in.field(l.field).text);
    }
  }
  if (block.ends_with_break) w.line();
}

// Expects the writer as write_element_lines leaves it; the leading breaks depend on that.
void write_result_lines(Report_Writer& w, const Session& session, const Loss_Result& r) {
  const Element_Selection s = session.selection;
  // After an open input line the first break ends it and the second leaves one empty line. Where
  // ends_with_break has already closed the line, both breaks give empty lines.
  w.line().line();
  w.line("Ergebnis der Berechnung:");
  // Group 3 has two velocities and two Reynolds numbers; for the others only the first of each is
  // reported.
  if (s.group == 3) {
    w.line("Strömungsgeschwindigkeit 1 in m/s:", 1, r.velocity_1_text);
    w.line("Reynolds-Zahl 1:", 3, r.reynolds_1_text);
    w.line("Strömungsgeschwindigkeit 2 in m/s:", 1, r.velocity_2_text);
    w.line("Reynolds-Zahl 2:", 3, r.reynolds_2_text);
  } else {
    w.line("Strömungsgeschwindigkeit in m/s:", 1, r.velocity_1_text);
    w.line("Reynolds-Zahl:", 3, r.reynolds_1_text);
  }
  w.line("Strömungsform:", 3, r.laminar ? "laminar" : "turbulent");
  if (s.group == 1) {
    // Laminar flow reports no roughness, only the friction factor below.
    if (!r.laminar) w.line("Rohrrauhigkeit in mm:", 2, session.roughness_text);
    w.line("Rohrreibungszahl:", 3, r.lambda_text);
    // Only a turbulent pipe uses the law; the default is not named.
    if (!r.laminar && session.friction == Friction_Law::colebrook_white)
      w.line("Reibungsgesetz:", 3, "Colebrook-White");
  } else {
    w.line("Zeta-Wert:", 3, session.zeta.zeta_text);
  }
  // A branch piece has two losses, loss_1 for the main pipe and loss_2 for the way into the
  // branch. One in_millibar flag sets the unit of both.
  if (is_branch_piece(s)) {
    w.line("Zeta-Wert für abzweigendes Rohr:", 1, session.zeta.zeta_branch_text);
    if (r.in_millibar) {
      w.line("Druckverlust im Hauptrohr in Millibar:", 1, r.loss_1_text);
      w.item("Druckverlust ins abzw. Rohr in Millibar:", 1, r.loss_2_text);
    } else {
      w.line("Druckverlust im Hauptrohr in bar:", 3, r.loss_1_text);
      w.item("Druckverlust ins abzw. Rohr in bar:", 1, r.loss_2_text);
    }
  } else if (r.in_millibar) {
    w.item("Druckverlust in Millibar:", 2, r.loss_1_text);
  } else {
    w.item("Druckverlust in bar:", 3, r.loss_1_text);
  }
  // The loss was written with item, so this ends its line and adds one empty line, after which the
  // notice can follow.
  w.line().line();
  if (s.group == 7 || s.group == 8) w.raw(Fittings_Notice);
}

std::string build_groups_report(const Session& session, const Loss_Result& result) {
  Report_Writer w;
  write_report_header(w, session);
  write_element_lines(w, session);
  write_result_lines(w, session, result);
  return w.take();
}

// Field 1 holds the height here. The text stops after the loss without a line break, unlike the
// other report.
std::string build_height_report(const Session& session, const Loss_Result& result) {
  Report_Writer w;
  w.line(Title).line();
  w.line("Dichte in kg/m^3:  ", 3, session.medium.density_text);
  w.line("Höhendifferenz H in Meter:", 2, session.inputs.field(1).text);
  if (result.in_millibar) w.item("Druckverlust in Millibar:", 2, result.loss_1_text);
  else w.item("Druckverlust in bar:", 3, result.loss_1_text);
  return w.take();
}

}  // namespace

// The height group has to be split off here: Element_Blocks has no row for it, and element_block
// would fall back to the layout of 1.1.
std::string build_report(const Session& records, const Loss_Result& result) {
  return records.selection.group == Height_Group ? build_height_report(records, result)
                                                 : build_groups_report(records, result);
}
