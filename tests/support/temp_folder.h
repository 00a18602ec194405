// SPDX-License-Identifier: MIT
// A folder of its own for one test in the system's temporary folder,
// removed with all it holds when the test is done with it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class Temp_Folder {
 public:
  // A new empty folder "<prefix>-XXXXXX"; throws when none can be made.
  explicit Temp_Folder(const std::string& prefix = "zavrolin");
  ~Temp_Folder();
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes bytes to the file name in the folder (its folders made too),
  // replacing what was there; the file's path.
  std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const;
  // Removes name, a file or a folder; nothing when it is not there.
  void remove(const std::filesystem::path& name) const;

 private:
  std::filesystem::path path_;
};
