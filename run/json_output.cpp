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

std::string document_text(const Json& object) {
  std::string text = "{";
  for (auto it = object.begin(); it != object.end(); ++it)
    text += (it == object.begin() ? "\n  " : ",\n  ") + scalar_text(it.key()) + ": " + inline_text(*it);
  return text + "\n}\n";
}

}  // namespace

std::string result_json(const Loss_Result& result, const Zeta_Results& zeta, std::string_view report) {
  Json j = Json::object();
  for (const Result_Member& m : Result_Members)
    std::visit([&](const auto& value) { j[std::string(m.name)] = value; }, member_value(m, result, zeta));
  j["report"] = report;
  return document_text(j);
}

std::string calculator_json(const Calculator_Outcome& o) {
  Json j = Json::object();
  j["result"] = o.result ? Json(*o.result) : Json(nullptr);
  j["message"] = o.message ? Json{{"caption", std::string(message_caption(o.message->kind))}, {"text", o.message->text}}
                           : Json(nullptr);
  j["field"] = o.field ? Json(o.field) : Json(nullptr);
  j["selection"] = o.selection ? Json::array({o.selection->start, o.selection->end}) : Json(nullptr);
  return document_text(j);
}
