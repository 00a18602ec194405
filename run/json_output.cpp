// SPDX-License-Identifier: MIT
#include "run/json_output.h"

#include <nlohmann/json.hpp>

#include <variant>

#include "model/message.h"
#include "run/result_schema.h"

namespace {

// Members stay in the order they are written.
using Json = nlohmann::ordered_json;

// A byte that is no UTF-8 is written as U+FFFD rather than stop the output.
std::string scalar_text(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Recurses through arrays and objects and leaves strings, numbers, booleans and null to
// scalar_text. The key is asked for only on objects, since an array's iterator has none and the
// library throws. {"a":1,"b":[2,3]} comes out as {"a": 1, "b": [2, 3]}, an empty array as [].
std::string inline_text(const Json& j) {
  if (!j.is_structured()) return scalar_text(j);
  std::string text = j.is_object() ? "{" : "[";
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it != j.begin()) text += ", ";
    if (j.is_object()) text += scalar_text(it.key()) + ": ";
    text += inline_text(*it);
  }
  return text + (j.is_object() ? "}" : "]");
}

// Only the outermost object is broken into lines; inline_text puts each value on one line. The
// separator goes before a member, so no comma follows the last one.
std::string document_text(const Json& object) {
  std::string text = "{";
  for (auto it = object.begin(); it != object.end(); ++it)
    text += (it == object.begin() ? "\n  " : ",\n  ") + scalar_text(it.key()) + ": " + inline_text(*it);
  return text + "\n}\n";
}

}  // namespace

std::string result_json(const Loss_Result& result, const Zeta_Results& zeta, std::string_view report) {
  Json j = Json::object();
  // The order of Result_Members is the order in the document, because Json keeps insertion order.
  // The visit stores each value under its own type, so a number stays a JSON number.
  for (const Result_Member& m : Result_Members)
    std::visit([&](const auto& value) { j[std::string(m.name)] = value; }, member_value(m, result, zeta));
  j["report"] = report;
  return document_text(j);
}

std::string calculator_json(const Calculator_Outcome& o) {
  Json j = Json::object();
  j["result"] = o.result ? Json(*o.result) : Json(nullptr);
  // A braced list of pairs that each begin with a string becomes an object in this library, not an
  // array of arrays.
  j["message"] = o.message ? Json{{"caption", std::string(message_caption(o.message->kind))}, {"text", o.message->text}}
                           : Json(nullptr);
  j["field"] = o.field ? Json(o.field) : Json(nullptr);
  j["selection"] = o.selection ? Json::array({o.selection->start, o.selection->end}) : Json(nullptr);
  return document_text(j);
}

std::string curve_json(const Curve_Plan& plan, const System_Curve& curve, const std::optional<Pump_Fit>& pump,
                       std::span<const Operating_Point> points) {
  Json j = Json::object();
  j["design_flow"] = plan.design_flow;
  j["static_head"] = plan.static_head;
  Json heads = Json::array();
  for (const Curve_Head& h : curve.points) {
    Json point = Json::object();
    point["flow"] = h.flow;
    point["head"] = h.head ? Json(*h.head) : Json(nullptr);
    // Depends on the pump alone: a point where the curve is broken has null for head and loss but
    // still gets the pump's head at that flow.
    point["pump_head"] = pump ? Json(pump->head(h.flow)) : Json(nullptr);
    point["loss"] = h.head ? Json(h.loss) : Json(nullptr);
    heads.push_back(std::move(point));
  }
  j["points"] = std::move(heads);
  Json breaks = Json::array();
  for (const Curve_Break& b : curve.breaks)
    breaks.push_back(Json{{"flow", b.flow}, {"window", b.number}, {"element", b.element}, {"message", b.message}});
  j["breaks"] = std::move(breaks);
  Json unusable = Json::array();
  for (const Unusable_Row& u : plan.unusable)
    unusable.push_back(Json{{"window", u.number}, {"element", u.element}, {"reason", u.reason}});
  j["unusable"] = std::move(unusable);
  j["pump"] = pump
                  ? Json{{"a", pump->a}, {"b", pump->b}, {"c", pump->c}, {"largest_deviation", pump->largest_deviation}}
                  : Json(nullptr);
  Json found = Json::array();
  for (const Operating_Point& p : points) found.push_back(Json{{"flow", p.flow}, {"head", p.head}, {"loss", p.loss}});
  j["operating_points"] = std::move(found);
  // Without a pump the points may be empty too, but then there was nothing to meet, so the message
  // stays null.
  j["message"] = pump && points.empty() ? Json(No_Operating_Point_Text) : Json(nullptr);
  return document_text(j);
}
