// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cctype>
#include <vector>

#include "widgets/dialog_template.h"

namespace {

// Keeps the addresses of the known templates in one list, which add fills and find scans, both
// comparing names without case.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // toupper is undefined for negative char values.
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::vector<const Dialog_Template*>& table() {
  // Created on the first call, so add also works during static initialisation.
  static std::vector<const Dialog_Template*> templates;
  return templates;
}

}  // namespace

namespace Dialog_Templates {

void add(const Dialog_Template& dialog) {
  auto& templates = table();
  for (const Dialog_Template*& known : templates)
    if (same_name(known->name, dialog.name)) {
      // Reusing the slot keeps names unique, so find's first match is the only one.
      known = &dialog;
      return;
    }
  templates.push_back(&dialog);
}

const Dialog_Template* find(std::string_view name) {
  for (const Dialog_Template* known : table())
    if (same_name(known->name, name)) return known;
  return nullptr;
}

}  // namespace Dialog_Templates
