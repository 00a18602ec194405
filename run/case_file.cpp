// SPDX-License-Identifier: MIT
#include "run/case_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <utility>
#include <variant>

#include "core/text.h"
#include "element/catalogue.h"
#include "fluid/medium.h"
#include "prompts/prompt_rules.h"
#include "run/result_schema.h"

namespace {

// Members stay in the order they are written.
using Json = nlohmann::ordered_json;

// ---- Writing ----------------------------------------------------------------

// The member of "medium" that holds a medium window's field.
std::string_view medium_member_name(Medium_Field field) {
  switch (field) {
    case Medium_Field::name: return "name";
    case Medium_Field::volume_flow: return "volume_flow";
    case Medium_Field::density: return "density";
    case Medium_Field::viscosity: break;
  }
  return "viscosity";
}

// The member of "calculation" that holds a part of the result.
std::string_view part_name(Result_Part part) { return part == Result_Part::zeta ? "zeta" : "result"; }

Json element_json(Element_Selection s, bool first_option) {
  Json j = Json::object();
  j["group"] = s.group;
  j["kind"] = s.kind;
  j["first_option"] = first_option;
  return j;
}

Json medium_json(const Medium_Data& m) {
  Json j = Json::object();
  j["name"] = m.medium_name;
  j["volume_flow_text"] = m.volume_flow_text;
  j["volume_flow"] = m.volume_flow;
  j["density_text"] = m.density_text;
  j["density"] = m.density;
  j["viscosity_text"] = m.viscosity_text;
  j["viscosity"] = m.viscosity;
  return j;
}

Json result_part_json(const Kept_Result& k, Result_Part part) {
  Json j = Json::object();
  for (const Result_Member& m : Result_Members)
    if (result_part(m) == part)
      std::visit([&](const auto& value) { j[std::string(m.name)] = value; }, member_value(m, k.result, k.zeta));
  return j;
}

Json kept_json(const Kept_Result& k) {
  Json j = Json::object();
  j["element"] = element_json(k.selection, k.first_option);
  j["medium"] = medium_json(k.medium);
  j["branch_flow_text"] = k.branch_flow_text;
  j["branch_flow"] = k.branch_flow;
  j["roughness_text"] = k.roughness_text;
  j["pipe_roughness"] = k.pipe_roughness;
  for (Result_Part part : {Result_Part::result, Result_Part::zeta})
    j[std::string(part_name(part))] = result_part_json(k, part);
  return j;
}

constexpr std::string_view Friction_Member = "friction_law";
constexpr std::string_view Program_Law_Name = "program";
constexpr std::string_view Colebrook_White_Name = "colebrook_white";

std::string_view law_name(Friction_Law law) {
  return law == Friction_Law::colebrook_white ? Colebrook_White_Name : Program_Law_Name;
}

Json answer_json(const std::optional<Prompt_Answer>& answer) { return answer ? Json(answer->text) : Json(nullptr); }

// A whole run reads field 1 before it needs it: the last value read, which
// only a quiet read of the medium takes, is not kept.
Json inputs_json(const Run_Inputs& in) {
  Json j = Json::object();
  j["element"] = element_json(in.selection, in.first_option);
  const std::size_t count = field_definitions(in.selection.group, in.selection.kind).size();
  Json fields = Json::array();
  for (std::size_t i = 0; i < count; ++i) fields.push_back(in.field_texts[i]);
  j["fields"] = std::move(fields);
  Json medium = Json::object();
  for (const Medium_Field_Definition& d : Medium_Fields)
    medium[std::string(medium_member_name(d.field))] = in.medium_text(d.field);
  j["medium"] = std::move(medium);
  j[std::string(Friction_Member)] = law_name(in.friction);
  j["surface"] = in.surface ? Json(*in.surface) : Json(nullptr);
  j["branch_flow"] = answer_json(in.branch_flow);
  j["roughness"] = answer_json(in.roughness);
  return j;
}

Json window_json(const Case_Window& w) {
  Json j = Json::object();
  j["number"] = w.number;
  j["report"] = w.report;
  j["calculation"] = w.kept ? kept_json(*w.kept) : Json(nullptr);
  if (w.inputs) j["inputs"] = inputs_json(*w.inputs);
  return j;
}

Json curve_json(const Curve_Settings& curve) {
  Json j = Json::object();
  j["q_max"] = curve.range.q_max;
  j["points"] = curve.range.points;
  Json pump = Json::array();
  for (const Pump_Point& p : curve.pump) {
    Json point = Json::object();
    point["flow"] = p.flow;
    point["head"] = p.head;
    pump.push_back(std::move(point));
  }
  j["pump"] = std::move(pump);
  return j;
}

// Version 2 adds the windows' inputs and the curve; a case without them is
// written as version 1, which programs before them read.
bool needs_version_2(const Calculation_Case& c) {
  if (c.curve) return true;
  return std::any_of(c.windows.begin(), c.windows.end(), [](const Case_Window& w) { return w.inputs.has_value(); });
}

// ---- Reading ----------------------------------------------------------------

struct Damage {
  std::string problem;
};

std::string in_quotes(std::string_view text) { return "„" + std::string(text) + "“"; }

[[noreturn]] void damaged(std::string problem) { throw Damage{std::move(problem)}; }

// A text for a window's field: no control character, as the fields keep
// them out, and no longer than the field.
void require_fits(const std::string& text, std::size_t capacity, const std::string& path) {
  if (has_control_character(text)) damaged("Der Text in " + in_quotes(path) + " enthält ein Steuerzeichen.");
  const std::size_t length = text_length(text);
  if (length > capacity)
    damaged("Der Text in " + in_quotes(path) + " hat " + std::to_string(length) +
            " Zeichen; das Feld fasst höchstens " + std::to_string(capacity) + ".");
}

// One JSON object at a path: each member is taken by name, and a member
// nobody took is damage, so a file holds exactly what it should.
class Object_Reader {
 public:
  Object_Reader(const Json& json, std::string path) : json_(json), path_(std::move(path)) {
    if (!json_.is_object()) damaged("Der Eintrag " + in_quotes(path_) + " ist kein Objekt.");
  }

  std::string path_of(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  }

  // A member a file may leave out, or nullptr.
  const Json* optional_member(std::string_view name) {
    auto it = json_.find(name);
    if (it == json_.end()) return nullptr;
    taken_.insert(std::string(name));
    return &*it;
  }

  const Json& member(std::string_view name) {
    auto it = json_.find(name);
    if (it == json_.end()) damaged("Der Eintrag " + in_quotes(path_of(name)) + " fehlt.");
    taken_.insert(std::string(name));
    return *it;
  }

  std::string text(std::string_view name) {
    const Json& j = member(name);
    if (!j.is_string()) damaged("Der Eintrag " + in_quotes(path_of(name)) + " ist kein Text.");
    return j.get<std::string>();
  }

  std::string field_text(std::string_view name, std::size_t capacity) {
    std::string t = text(name);
    require_fits(t, capacity, path_of(name));
    return t;
  }

  Real number(std::string_view name) {
    const Json& j = member(name);
    if (!j.is_number()) damaged("Der Eintrag " + in_quotes(path_of(name)) + " ist keine Zahl.");
    return j.get<Real>();
  }

  std::int64_t whole(std::string_view name) {
    const Json& j = member(name);
    if (j.is_number_integer() && !j.is_number_unsigned()) return j.get<std::int64_t>();
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(u);
    }
    damaged("Der Eintrag " + in_quotes(path_of(name)) + " ist keine ganze Zahl.");
  }

  bool flag(std::string_view name) {
    const Json& j = member(name);
    if (!j.is_boolean()) damaged("Der Eintrag " + in_quotes(path_of(name)) + " ist nicht true oder false.");
    return j.get<bool>();
  }

  const Json& list(std::string_view name) {
    const Json& j = member(name);
    if (!j.is_array()) damaged("Der Eintrag " + in_quotes(path_of(name)) + " ist keine Liste.");
    return j;
  }

  Object_Reader object(std::string_view name) { return Object_Reader(member(name), path_of(name)); }

  // After the last member is taken.
  void finish() const {
    for (auto it = json_.begin(); it != json_.end(); ++it)
      if (!taken_.count(it.key()))
        damaged("Der Eintrag " + in_quotes(path_of(shown_text(it.key()))) + " ist unbekannt.");
  }

 private:
  const Json& json_;
  std::string path_;
  std::set<std::string> taken_;
};

Element_Selection read_selection(Object_Reader& r, const std::string& path) {
  const std::int64_t group = r.whole("group");
  const std::int64_t kind = r.whole("kind");
  if (group < 1 || group > Group_Count || kind < 1 || kind > kind_count(static_cast<Element_Group>(group)))
    damaged("Ein Element " + std::to_string(group) + "." + std::to_string(kind) + " gibt es nicht (" + in_quotes(path) +
            ").");
  return {static_cast<Element_Group>(group), static_cast<Element_Kind>(kind)};
}

bool has_radio_choice(Element_Selection s) {
  const Choice_Mode mode = choice_definition(s.group, s.kind).mode;
  return mode == Choice_Mode::radio_upper || mode == Choice_Mode::radio_lower;
}

std::size_t capacity_of(Medium_Field field) { return static_cast<std::size_t>(medium_field(field).capacity); }

void read_element(Object_Reader r, Calculation_Case& c) {
  c.selection = read_selection(r, "element");
  c.first_option = r.flag("first_option");
  if (!c.first_option && !has_radio_choice(c.selection))
    damaged("Das Element " + element_code_text(c.selection) + " hat keine Auswahl; " +
            in_quotes(r.path_of("first_option")) + " muss true sein.");
  const Json& fields = r.list("fields");
  const std::size_t count = field_definitions(c.selection.group, c.selection.kind).size();
  if (fields.size() != count)
    damaged("Das Element " + element_code_text(c.selection) + " hat " + std::to_string(count) +
            (count == 1 ? " Eingabefeld" : " Eingabefelder") + "; " + in_quotes(r.path_of("fields")) + " nennt " +
            std::to_string(fields.size()) + ".");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string path = r.path_of("fields") + "[" + std::to_string(i) + "]";
    if (!fields[i].is_string()) damaged("Der Eintrag " + in_quotes(path) + " ist kein Text.");
    c.field_texts.push_back(fields[i].get<std::string>());
    require_fits(c.field_texts.back(), Field_Text_Capacity, path);
  }
  r.finish();
}

void read_medium_texts(Object_Reader r, Calculation_Case& c) {
  for (const Medium_Field_Definition& d : Medium_Fields)
    c.medium_texts[static_cast<std::size_t>(d.field)] = r.field_text(medium_member_name(d.field), capacity_of(d.field));
  r.finish();
}

Medium_Data read_kept_medium(Object_Reader r) {
  Medium_Data m;
  m.medium_name = r.field_text("name", capacity_of(Medium_Field::name));
  m.volume_flow_text = r.field_text("volume_flow_text", capacity_of(Medium_Field::volume_flow));
  m.volume_flow = r.number("volume_flow");
  m.density_text = r.field_text("density_text", capacity_of(Medium_Field::density));
  m.density = r.number("density");
  m.viscosity_text = r.field_text("viscosity_text", capacity_of(Medium_Field::viscosity));
  m.viscosity = r.number("viscosity");
  r.finish();
  return m;
}

// A display text that is not the one its number gives: changed by hand or
// damaged, and the number is what a total would sum.
[[noreturn]] void text_disagrees(const Result_Member& text, const Kept_Result& k, const Object_Reader& kept) {
  const std::string part = kept.path_of(part_name(result_part(text)));
  const std::string found = in_quotes(shown_text(std::get<std::string>(member_value(text, k.result, k.zeta))));
  const std::string problem = "Der Text in " + in_quotes(part + "." + std::string(text.name)) + " ist " + found + "; ";
  const std::string derived = derived_text(text, k);
  if (derived.empty()) damaged(problem + "beim Element " + element_code_text(k.selection) + " bleibt er leer.");
  damaged(problem + "zur Zahl in " + in_quotes(part + "." + std::string(shown_number(text).name)) + " gehört " +
          in_quotes(derived) + ".");
}

void read_result_part(Object_Reader r, Result_Part part, Kept_Result& k) {
  for (const Result_Member& m : Result_Members) {
    if (result_part(m) != part) continue;
    switch (member_kind(m)) {
      case Member_Kind::number: set_member_value(m, k.result, k.zeta, r.number(m.name)); break;
      case Member_Kind::flag: set_member_value(m, k.result, k.zeta, r.flag(m.name)); break;
      case Member_Kind::text: set_member_value(m, k.result, k.zeta, r.text(m.name)); break;
    }
  }
  r.finish();
}

Kept_Result read_kept(Object_Reader r) {
  Kept_Result k;
  Object_Reader element = r.object("element");
  k.selection = read_selection(element, r.path_of("element"));
  k.first_option = element.flag("first_option");
  element.finish();
  k.medium = read_kept_medium(r.object("medium"));
  k.branch_flow_text = r.field_text("branch_flow_text", Branch_Flow_Text_Capacity);
  k.branch_flow = r.number("branch_flow");
  k.roughness_text = r.field_text("roughness_text", Roughness_Text_Capacity);
  k.pipe_roughness = r.number("pipe_roughness");
  for (Result_Part part : {Result_Part::result, Result_Part::zeta})
    read_result_part(r.object(part_name(part)), part, k);
  if (const Result_Member* text = disagreeing_text(k)) text_disagrees(*text, k, r);
  r.finish();
  return k;
}

Friction_Law friction_law_named(const Json& j, const std::string& path) {
  if (!j.is_string()) damaged("Der Eintrag " + in_quotes(path) + " ist kein Text.");
  const std::string name = j.get<std::string>();
  if (name == Colebrook_White_Name) return Friction_Law::colebrook_white;
  if (name == Program_Law_Name) return Friction_Law::program;
  damaged("Ein Reibungsgesetz " + in_quotes(shown_text(name)) + " (" + in_quotes(path) + ") gibt es nicht.");
}

// A prompt's answer: its text, or null where the run did not ask. The
// prompts' fields take a line edit's most.
constexpr std::size_t Prompt_Answer_Capacity = 32767;

std::optional<Prompt_Answer> read_answer(Object_Reader& r, std::string_view name) {
  const Json& j = r.member(name);
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) damaged("Der Eintrag " + in_quotes(r.path_of(name)) + " ist kein Text und nicht null.");
  Prompt_Answer answer{false, j.get<std::string>()};
  require_fits(answer.text, Prompt_Answer_Capacity, r.path_of(name));
  return answer;
}

// What disagrees with the window's calculation is damage: the curve would
// run another element than the report shows.
[[noreturn]] void inputs_disagree(const Object_Reader& r, std::string_view name) {
  damaged("Der Eintrag " + in_quotes(r.path_of(name)) + " paßt nicht zur Berechnung des Fensters.");
}

Run_Inputs read_inputs(Object_Reader r, const Kept_Result& kept) {
  Run_Inputs in;
  Object_Reader element = r.object("element");
  in.selection = read_selection(element, r.path_of("element"));
  in.first_option = element.flag("first_option");
  element.finish();
  if (in.selection != kept.selection) inputs_disagree(r, "element");
  if (has_radio_choice(in.selection) && in.first_option != kept.first_option) inputs_disagree(element, "first_option");
  const Json& fields = r.list("fields");
  const std::size_t count = field_definitions(in.selection.group, in.selection.kind).size();
  if (fields.size() != count)
    damaged("Das Element " + element_code_text(in.selection) + " hat " + std::to_string(count) +
            (count == 1 ? " Eingabefeld" : " Eingabefelder") + "; " + in_quotes(r.path_of("fields")) + " nennt " +
            std::to_string(fields.size()) + ".");
  for (std::size_t i = 0; i < count; ++i) {
    const std::string path = r.path_of("fields") + "[" + std::to_string(i) + "]";
    if (!fields[i].is_string()) damaged("Der Eintrag " + in_quotes(path) + " ist kein Text.");
    in.field_texts[i] = fields[i].get<std::string>();
    require_fits(in.field_texts[i], Field_Text_Capacity, path);
  }
  Object_Reader medium = r.object("medium");
  for (const Medium_Field_Definition& d : Medium_Fields)
    in.medium_text(d.field) = medium.field_text(medium_member_name(d.field), capacity_of(d.field));
  medium.finish();
  const Medium_Data& m = kept.medium;
  if (in.medium_text(Medium_Field::name) != m.medium_name ||
      in.medium_text(Medium_Field::volume_flow) != m.volume_flow_text ||
      in.medium_text(Medium_Field::density) != m.density_text ||
      in.medium_text(Medium_Field::viscosity) != m.viscosity_text)
    inputs_disagree(r, "medium");
  in.friction = friction_law_named(r.member(Friction_Member), r.path_of(Friction_Member));
  const Json& surface = r.member("surface");
  if (!surface.is_null() && !surface.is_boolean())
    damaged("Der Eintrag " + in_quotes(r.path_of("surface")) + " ist nicht true, false oder null.");
  if (surface.is_boolean()) in.surface = surface.get<bool>();
  // An answer stands where the run asked, and its text is what the window keeps.
  in.branch_flow = read_answer(r, "branch_flow");
  if (in.branch_flow ? text_left(in.branch_flow->text, Branch_Flow_Text_Capacity) != kept.branch_flow_text
                     : !kept.branch_flow_text.empty())
    inputs_disagree(r, "branch_flow");
  in.roughness = read_answer(r, "roughness");
  if (in.roughness ? text_left(in.roughness->text, Roughness_Text_Capacity) != kept.roughness_text
                   : !kept.roughness_text.empty())
    inputs_disagree(r, "roughness");
  r.finish();
  return in;
}

Case_Window read_window(Object_Reader r, std::int64_t version) {
  Case_Window w;
  const std::int64_t number = r.whole("number");
  if (number < 1 || number > Max_Case_Window_Number)
    damaged("Die Fensternummer " + std::to_string(number) + " in " + in_quotes(r.path_of("number")) +
            " liegt nicht zwischen 1 und " + std::to_string(Max_Case_Window_Number) + ".");
  w.number = static_cast<int>(number);
  w.report = r.text("report");
  // The report edit keeps out every control character but tab, CR and LF.
  for (std::size_t i = 0; i < w.report.size();) {
    const std::optional<char32_t> c = next_code_point(w.report, i);
    if (c && is_control_character(*c) && !is_layout_character(*c))
      damaged("Der Bericht in " + in_quotes(r.path_of("report")) + " enthält ein Steuerzeichen.");
  }
  if (!r.member("calculation").is_null()) w.kept = read_kept(r.object("calculation"));
  // Version 1 has no inputs: the member is unknown there.
  if (version >= 2 && r.optional_member("inputs")) {
    if (!w.kept)
      damaged("Der Eintrag " + in_quotes(r.path_of("inputs")) + " steht nur bei einem Fenster mit Berechnung.");
    w.inputs = read_inputs(r.object("inputs"), *w.kept);
  }
  r.finish();
  return w;
}

void read_windows(const Json& list, Calculation_Case& c, std::int64_t version) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = "output_windows[" + std::to_string(i) + "]";
    c.windows.push_back(read_window(Object_Reader(list[i], path), version));
    if (i > 0 && c.windows[i].number <= c.windows[i - 1].number)
      damaged("Die Fensternummer " + std::to_string(c.windows[i].number) + " in " + in_quotes(path + ".number") +
              " ist nicht größer als die des Fensters davor.");
  }
}

// Byte offset (from 0) of the first byte that is not UTF-8, or none.
std::optional<std::size_t> first_invalid_byte(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (!next_code_point(text, i)) return start;
  }
  return std::nullopt;
}

// Line and column (from 1) of the byte at offset.
std::string place_of(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') ++line, line_start = i + 1;
  return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(offset - line_start + 1);
}

// Deeper than any case: its deepest values lie five levels down (the case,
// its output_windows, a window, its calculation, its result). Refused as
// soon as it is seen, as the memory grows with the depth.
constexpr std::size_t Max_Nesting = 32;

// The offset of the bracket that opens nesting level `level` (the document
// being level 1), in a text that is JSON up to it.
std::size_t opening_of_level(std::string_view text, std::size_t level) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth == level) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// More values than a case of `bytes` bytes can hold: each member takes at
// least nine bytes (the shortest name has four letters), a window more, and
// only the element's few field texts less; one in six bytes leaves room.
// Denser damage is refused as it is read, so the document takes no more
// memory than a small multiple of the text.
std::size_t most_values(std::size_t bytes) { return bytes / 6 + 64; }

// The key of a complete object's first member that repeats one before it,
// or none; by sorting, so an object of many members is checked in n log n.
std::optional<std::string> first_repeated_key(const Json::object_t& object) {
  std::vector<std::pair<std::string_view, std::size_t>> keys;
  keys.reserve(object.size());
  for (const auto& [key, value] : object) keys.emplace_back(key, keys.size());
  std::sort(keys.begin(), keys.end());
  std::optional<std::size_t> first;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (keys[i].first == keys[i - 1].first && (!first || keys[i].second < *first)) first = keys[i].second;
  if (!first) return std::nullopt;
  return std::next(object.begin(), static_cast<std::ptrdiff_t>(*first))->first;
}

// Builds the document as the library reads it, in time linear in the text
// (the library's callback parse scans an array anew after each object).
// It refuses what the library would take: a member given twice (the
// library keeps the last), nesting past Max_Nesting and more values than
// most_values.
class Document_Builder : public nlohmann::json_sax<Json> {
 public:
  explicit Document_Builder(std::size_t most_values) : values_left_(most_values) {}

  Json document;
  std::optional<std::string> repeated_key;  // of the first object found with one
  std::optional<std::size_t> error_byte;    // from 0, where reading stopped
  bool out_of_range = false;
  bool too_deep = false;
  bool too_many = false;

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t&) override { return false; }  // not in JSON text

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& name) override {
    // Straight into the member list: the map's own insert searches it first.
    members(*open_.back()).emplace_back(std::move(name), nullptr);
    return true;
  }
  bool end_object() override {
    if (!repeated_key) repeated_key = first_repeated_key(open_.back()->get_ref<const Json::object_t&>());
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override {
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) override {
    if (dynamic_cast<const Json::out_of_range*>(&e)) out_of_range = true;
    else error_byte = byte > 0 ? byte - 1 : 0;
    return false;
  }

 private:
  static Json::object_t::Container& members(Json& object) { return object.get_ref<Json::object_t&>(); }

  // The value's place: the document, the next element of the open list, or
  // the open object's member whose key came last.
  Json& place(Json value) {
    if (open_.empty()) return document = std::move(value);
    Json& container = *open_.back();
    if (container.is_array()) {
      Json::array_t& list = container.get_ref<Json::array_t&>();
      list.push_back(std::move(value));
      return list.back();
    }
    return members(container).back().second = std::move(value);
  }

  bool counted() {
    if (values_left_ == 0) too_many = true;
    else --values_left_;
    return !too_many;
  }

  bool add(Json value) {
    if (!counted()) return false;
    place(std::move(value));
    return true;
  }

  // The open containers stay in place: only the innermost grows.
  bool open(Json container) {
    if (!counted()) return false;
    if (open_.size() == Max_Nesting) {
      too_deep = true;
      return false;
    }
    open_.push_back(&place(std::move(container)));
    return true;
  }

  std::size_t values_left_;
  std::vector<Json*> open_;
};

Json parse_json(std::string_view text) {
  Document_Builder builder(most_values(text.size()));
  Json::sax_parse(text.begin(), text.end(), &builder);
  if (builder.too_many) damaged("Sie enthält mehr Einträge, als ein Zavrolin-Fall ihrer Größe haben kann.");
  if (builder.too_deep)
    damaged("Sie ist tiefer verschachtelt, als ein Zavrolin-Fall sein kann (Ebene " + std::to_string(Max_Nesting + 1) +
            " in " + place_of(text, opening_of_level(text, Max_Nesting + 1)) + ").");
  if (builder.out_of_range) damaged("Sie enthält eine Zahl außerhalb des Zahlenbereichs.");
  // The library takes a NUL byte for the end of the text, so a NUL after the
  // document would hide whatever follows; JSON has none anywhere.
  if (!builder.error_byte && text.find('\0') != std::string_view::npos) builder.error_byte = text.find('\0');
  if (builder.error_byte) damaged("Sie ist keine JSON-Datei (Fehler in " + place_of(text, *builder.error_byte) + ").");
  if (builder.repeated_key)
    damaged("Der Eintrag " + in_quotes(shown_text(*builder.repeated_key)) + " steht zweimal in einem Objekt.");
  return std::move(builder.document);
}

Friction_Law read_friction_law(Object_Reader& top) {
  const Json* j = top.optional_member(Friction_Member);
  if (!j) return Friction_Law::program;
  return friction_law_named(*j, std::string(Friction_Member));
}

// The system curve's range and the pump's points, as the curve window takes them.
Curve_Settings read_curve(Object_Reader r) {
  Curve_Settings curve;
  curve.range.q_max = r.number("q_max");
  if (curve.range.q_max < 0)
    damaged("Der größte Volumenstrom in " + in_quotes(r.path_of("q_max")) + " ist kleiner als Null.");
  const std::int64_t points = r.whole("points");
  if (points < 2 || points > Max_Curve_Points)
    damaged("Die Zahl der Punkte " + std::to_string(points) + " in " + in_quotes(r.path_of("points")) +
            " liegt nicht zwischen 2 und " + std::to_string(Max_Curve_Points) + ".");
  curve.range.points = static_cast<int>(points);
  const Json& pump = r.list("pump");
  if (pump.size() > static_cast<std::size_t>(Max_Pump_Points))
    damaged("Die Pumpenkennlinie in " + in_quotes(r.path_of("pump")) + " hat " + std::to_string(pump.size()) +
            " Punkte; sie fasst höchstens " + std::to_string(Max_Pump_Points) + ".");
  for (std::size_t i = 0; i < pump.size(); ++i) {
    Object_Reader point(pump[i], r.path_of("pump") + "[" + std::to_string(i) + "]");
    Pump_Point p;
    p.flow = point.number("flow");
    if (p.flow < 0) damaged("Der Volumenstrom in " + in_quotes(point.path_of("flow")) + " ist kleiner als Null.");
    p.head = point.number("head");
    point.finish();
    curve.pump.push_back(p);
  }
  r.finish();
  return curve;
}

Calculation_Case parse_case(std::string_view text) {
  if (text.empty()) damaged("Sie ist leer.");
  if (const std::optional<std::size_t> bad = first_invalid_byte(text))
    damaged("Sie ist kein Text in UTF-8 (ungültiges Byte in " + place_of(text, *bad) + ").");
  const Json json = parse_json(text);
  if (!json.is_object()) damaged("Sie ist kein Zavrolin-Fall.");
  auto format = json.find("format");
  if (format == json.end() || !format->is_string() || format->get<std::string>() != Case_Format)
    damaged("Sie ist kein Zavrolin-Fall.");

  Object_Reader top(json, "");
  top.member("format");
  const std::int64_t version = top.whole("version");
  if (version > Case_Version)
    damaged("Sie ist ein Zavrolin-Fall der Version " + std::to_string(version) +
            " aus einem neueren Programm; dieses liest Fälle bis Version " + std::to_string(Case_Version) + ".");
  if (version < 1) damaged("Eine Version " + std::to_string(version) + " eines Zavrolin-Falls gibt es nicht.");

  Calculation_Case c;
  read_element(top.object("element"), c);
  read_medium_texts(top.object("medium"), c);
  c.friction = read_friction_law(top);
  read_windows(top.list("output_windows"), c, version);
  if (version >= 2 && top.optional_member("curve")) c.curve = read_curve(top.object("curve"));
  top.finish();
  return c;
}

}  // namespace

std::string case_text(const Calculation_Case& c) {
  Json j = Json::object();
  j["format"] = Case_Format;
  j["version"] = needs_version_2(c) ? Case_Version : 1;
  Json element = element_json(c.selection, c.first_option);
  element["fields"] = c.field_texts;
  j["element"] = std::move(element);
  Json medium = Json::object();
  for (const Medium_Field_Definition& d : Medium_Fields)
    medium[std::string(medium_member_name(d.field))] = c.medium_texts[static_cast<std::size_t>(d.field)];
  j["medium"] = std::move(medium);
  if (c.friction == Friction_Law::colebrook_white) j[std::string(Friction_Member)] = Colebrook_White_Name;
  Json windows = Json::array();
  for (const Case_Window& w : c.windows) windows.push_back(window_json(w));
  j["output_windows"] = std::move(windows);
  if (c.curve) j["curve"] = curve_json(*c.curve);
  // A byte that is no UTF-8 cannot come from the screen; were there one, it
  // would be written as U+FFFD rather than stop the save.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Case_Reading read_case_text(std::string_view text) {
  try {
    return {parse_case(text), {}};
  } catch (const Damage& d) {
    return {std::nullopt, d.problem};
  }
}

Case_Reading read_case_file(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return {std::nullopt, "Es gibt sie nicht."};
  if (fs::is_directory(status)) return {std::nullopt, "Sie ist ein Ordner."};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {std::nullopt, "Sie kann nicht gelesen werden."};
  std::string text;
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (text.size() > Max_Case_File_Size)
      return {std::nullopt, "Sie ist größer als " + std::to_string(Max_Case_File_Size >> 20) + " MB."};
  }
  if (file.bad()) return {std::nullopt, "Sie kann nicht gelesen werden."};
  return read_case_text(text);
}

Message case_problem_message(std::string_view shown_name, std::string_view problem) {
  return {Message_Kind::data_error,
          "Die Datei " + in_quotes(shown_name) + " kann nicht geöffnet werden:\r" + std::string(problem)};
}
