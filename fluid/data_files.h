// SPDX-License-Identifier: MIT
// The two data files of the medium dialogs: WASSER.DAT (water by
// temperature) and STOFFE.DAT (other media at six temperatures). Fixed-size
// records of Windows ANSI texts, each ended by a zero byte inside its field.
// Texts come back as UTF-8, exactly as they stand in the file.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/message.h"

inline constexpr std::string_view Water_File_Name = "WASSER.DAT";
inline constexpr std::string_view Media_File_Name = "STOFFE.DAT";

inline constexpr std::size_t Text_Field_Size = 6;  // at most 5 characters and the zero
inline constexpr std::size_t Water_Record_Size = 3 * Text_Field_Size;
inline constexpr std::size_t Water_Record_Count = 21;  // read, whatever follows
inline constexpr std::size_t Medium_Name_Size = 22;    // at most 21 characters
inline constexpr std::size_t Medium_Temperature_Count = 6;
inline constexpr std::size_t Medium_Record_Size = Medium_Name_Size + 2 * Medium_Temperature_Count * Text_Field_Size;

// A density or viscosity of STOFFE.DAT that is exactly this: the medium has
// no value at that temperature. It is kept as it stands so the dialog can
// show it and refuse to take it over.
inline constexpr std::string_view No_Value_Text = "     ";
inline bool is_no_value(std::string_view text) { return text == No_Value_Text; }

// The temperatures of the STOFFE.DAT columns, as the media dialog lists them.
inline constexpr std::array<std::string_view, Medium_Temperature_Count> Medium_Temperature_Texts{"  0", " 20", " 40",
                                                                                                 " 60", " 80", "100"};

struct Water_Record {
  std::string temperature_text;  // °C, shown unchanged in the list
  std::string density_text;      // kg/m^3
  std::string viscosity_text;    // 10^-6 Pa s
};

struct Medium_Record {
  std::string name;
  // Index t stands for Medium_Temperature_Texts[t]; a text may be No_Value_Text.
  std::array<std::string, Medium_Temperature_Count> density_texts;
  std::array<std::string, Medium_Temperature_Count> viscosity_texts;
};

// Why a data file could not be used. The screen shows the same "Fehler"
// message for each; the kind and offset say what was found.
enum class Data_File_Problem {
  cannot_open,         // missing, not a regular file, or not readable
  empty,               // no bytes at all
  too_short,           // fewer records than asked for
  read_failed,         // the file ended or failed while it was being read
  unterminated_field,  // a text field without its zero byte
  bad_character,       // a control character, or a byte CP1252 leaves undefined
  missing_text,        // a medium without a name
  bad_number,          // a text the number input cannot read, or blanks inside one
};

struct Data_File_Error {
  Data_File_Problem problem = Data_File_Problem::cannot_open;
  std::size_t offset = 0;  // of the field at fault; 0 for the whole file
};

// Either the value read or why it could not be.
template <class T>
class Data_Result {
 public:
  Data_Result(T value) : content_(std::move(value)) {}
  Data_Result(Data_File_Error error) : content_(error) {}

  bool ok() const { return std::holds_alternative<T>(content_); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<T>(content_); }
  T& value() { return std::get<T>(content_); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  // Only when !ok().
  Data_File_Error error() const { return std::get<Data_File_Error>(content_); }

 private:
  std::variant<T, Data_File_Error> content_;
};

// Where data files are looked for, in this order: the executable's
// directory; the data folder as seen from it (<exe>/../share/zavrolin), so
// a tree installed under any prefix or moved as a whole finds its files;
// the data folder of the configured prefix (ZAVROLIN_DATA_DIR); the current
// directory. A folder named twice is kept at its first place.
std::vector<std::filesystem::path> data_file_dirs();
// The same for an executable in `exe_dir` (nothing: not known) and the
// current directory `current`.
std::vector<std::filesystem::path> data_file_dirs(const std::optional<std::filesystem::path>& exe_dir,
                                                  const std::filesystem::path& current);
// The same with `installed` in place of the configured prefix's data folder
// (empty: none), so tests do not depend on what the machine has installed.
std::vector<std::filesystem::path> data_file_dirs(const std::optional<std::filesystem::path>& exe_dir,
                                                  const std::filesystem::path& current,
                                                  const std::filesystem::path& installed);

// The first `dir / name` that is a regular file, or nothing.
std::optional<std::filesystem::path> find_data_file(std::string_view name, std::span<const std::filesystem::path> dirs);

// The first 21 records of a WASSER.DAT.
Data_Result<std::vector<Water_Record>> read_water_table(const std::filesystem::path& file);

// The names of all media of a STOFFE.DAT, in file order; every record is
// checked on the way, so a damaged file is found before the list shows.
// A trailing partial record is ignored.
Data_Result<std::vector<std::string>> read_medium_names(const std::filesystem::path& file);

// Record `index` (from 0) of a STOFFE.DAT.
Data_Result<Medium_Record> read_medium_record(const std::filesystem::path& file, std::size_t index);

// The "Fehler" message for a data file that cannot be used.
Message data_file_message(std::string_view file_name);
Message water_file_message();
Message media_file_message();

// Take-over of a temperature whose value is No_Value_Text.
Message no_data_message();

// Windows ANSI (code page 1252) and UTF-8. The five bytes CP1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) and invalid UTF-8 or characters
// outside CP1252 give nothing.
std::optional<std::string> cp1252_to_utf8(std::string_view bytes);
std::optional<std::string> utf8_to_cp1252(std::string_view utf8);
