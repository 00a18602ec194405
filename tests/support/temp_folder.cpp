// SPDX-License-Identifier: MIT
#include "support/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

// Makes a uniquely named folder when built and deletes the whole tree when destroyed; names given
// in between are taken relative to it.
Temp_Folder::Temp_Folder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so pattern itself holds the folder's real name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder " + pattern);
  path_ = pattern;
}

Temp_Folder::~Temp_Folder() {
  std::error_code ec;
  // With an error code remove_all reports a file system failure there instead of throwing out of
  // the destructor.
  fs::remove_all(path_, ec);
}

fs::path Temp_Folder::write(const fs::path& name, std::string_view bytes) const {
  const fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

void Temp_Folder::remove(const fs::path& name) const {
  std::error_code ec;
  fs::remove_all(path_ / name, ec);
}
