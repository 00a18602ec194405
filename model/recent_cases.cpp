// SPDX-License-Identifier: MIT
#include "model/recent_cases.h"

#include <algorithm>
#include <filesystem>

// A repeat is skipped before it counts, so four distinct paths can still come from a longer list.
Recent_Cases::Recent_Cases(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (paths_.size() == Recent_Case_Count) break;
    if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
  }
}

void Recent_Cases::add(const std::string& path) {
  if (path.empty()) return;
  // Taking the path out first keeps it listed once; the match is on the exact string, so two
  // spellings of one file count as two.
  remove(path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > Recent_Case_Count) paths_.resize(Recent_Case_Count);
}

void Recent_Cases::remove(const std::string& path) { std::erase(paths_, path); }

std::string recent_case_item_text(std::size_t position, const std::string& path) {
  std::string text = "&" + std::to_string(position) + " ";
  for (char c : std::filesystem::path(path).filename().string()) {
    if (c == '&') text += '&';
    text += c;
  }
  return text;
}
