// SPDX-License-Identifier: MIT
#include "fluid/data_files.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "core/numbers.h"
#include "core/text.h"

namespace fs = std::filesystem;

namespace {

// Unicode of the CP1252 bytes 0x80 to 0x9F; 0 where the code page defines
// nothing. The bytes 0xA0 to 0xFF are the Latin-1 code points.
constexpr std::array<char32_t, 32> Cp1252_High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// Bytes outside 0x80 to 0x9F are their own code point: 0xE4 stays U+00E4, while 0x80 becomes
// U+20AC through the table. A byte the code page leaves undefined, such as 0x81, gives no value.
std::optional<char32_t> cp1252_code_point(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char32_t c = Cp1252_High[byte - 0x80];
  if (c == 0) return std::nullopt;
  return c;
}

// The reverse of `cp1252_code_point`. U+0080 to U+009F fall through to the table and are not found
// there, so they give no value, like any other character the code page lacks.
std::optional<unsigned char> cp1252_byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  const auto it = std::find(Cp1252_High.begin(), Cp1252_High.end(), c);
  if (c == 0 || it == Cp1252_High.end()) return std::nullopt;
  // The position in the table is the distance from 0x80: U+20AC at index 0 gives 0x80, U+0178 at
  // index 31 gives 0x9F.
  return static_cast<unsigned char>(0x80 + (it - Cp1252_High.begin()));
}

// Writes one to three bytes. U+00E4 becomes C3 A4 and U+20AC becomes E2 82 AC. There is no
// four-byte form, so the function must not be given code points above U+FFFF.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // CP1252 reaches no further than U+2122.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// --- Reading fields ---------------------------------------------------------

// A text field of `bytes`, which starts at `offset` of the file: the text
// up to its zero byte, as UTF-8. Control characters never belong in these
// texts; finding one means the file is not what it claims to be.
Data_Result<std::string> field_text(std::string_view bytes, std::size_t offset) {
  const std::size_t end = bytes.find('\0');
  if (end == std::string_view::npos) return Data_File_Error{Data_File_Problem::unterminated_field, offset};
  // Only the part before the zero byte is converted; whatever fills the rest of the field is
  // ignored. The error carries the start of the field, not the place of the bad character.
  std::optional<std::string> text = cp1252_to_utf8(bytes.substr(0, end));
  if (!text || has_control_character(*text)) return Data_File_Error{Data_File_Problem::bad_character, offset};
  return std::move(*text);
}

// True when a blank stands between two other characters: "1 2", which the
// number input would read as 12. Blanks that pad the field are none.
bool has_inner_blank(std::string_view text) {
  // A field of blanks only has no inner blank; whether it is acceptable is left to the caller's
  // other tests.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  // Looks from the first non-blank up to, but not including, the last one. " 1 2 " leaves "1 " and
  // is caught; " 12 " leaves "1" and passes.
  return text.substr(first, last - first).find(' ') != std::string_view::npos;
}

// A field that must hold a number the medium window can convert; with
// `may_be_missing`, five blanks for "no value" pass too.
Data_Result<std::string> number_text(std::string_view bytes, std::size_t offset, bool may_be_missing) {
  Data_Result<std::string> text = field_text(bytes, offset);
  if (!text) return text;
  // Must come before the number test, so that the mark for a missing value is accepted as such and
  // not judged as a number.
  if (may_be_missing && is_no_value(*text)) return text;
  // Both tests are needed: the conversion alone would accept "1 2". The text is returned as read,
  // with its padding; the converted number is dropped.
  if (has_inner_blank(*text) || !parse_real(*text).ok()) return Data_File_Error{Data_File_Problem::bad_number, offset};
  return text;
}

// Limits the view to one field, so that a missing zero byte is noticed instead of the search
// running on into the next field.
std::string_view text_field_at(std::string_view record, std::size_t start) {
  return record.substr(start, Text_Field_Size);
}

// The three texts lie one after another and all must hold a number. `offset` is the record's place
// in the file; adding `start` makes an error point at the field itself.
Data_Result<Water_Record> water_record(std::string_view record, std::size_t offset) {
  Water_Record w;
  // The order here is the order of the fields in the record; changing it would put values into the
  // wrong member.
  std::string* const texts[] = {&w.temperature_text, &w.density_text, &w.viscosity_text};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t start = k * Text_Field_Size;
    Data_Result<std::string> text = number_text(text_field_at(record, start), offset + start, false);
    if (!text) return text.error();
    *texts[k] = std::move(text.value());
  }
  return w;
}

// The layout is the name, then all densities, then all viscosities. The first bad field ends the
// reading, so a caller gets a fully checked record or an error, never a partly filled one.
Data_Result<Medium_Record> medium_record(std::string_view record, std::size_t offset) {
  Medium_Record m;
  Data_Result<std::string> name = field_text(record.substr(0, Medium_Name_Size), offset);
  if (!name) return name.error();
  // A name of blanks only counts as missing, though the stored name keeps its blanks.
  if (strip_blanks(*name).empty()) return Data_File_Error{Data_File_Problem::missing_text, offset};
  m.name = std::move(name.value());
  for (std::size_t t = 0; t < Medium_Temperature_Count; ++t) {
    const std::size_t density_start = Medium_Name_Size + t * Text_Field_Size;
    // The viscosity for temperature t lies a whole block of densities behind its density, not
    // right next to it.
    const std::size_t viscosity_start = density_start + Medium_Temperature_Count * Text_Field_Size;
    Data_Result<std::string> density = number_text(text_field_at(record, density_start), offset + density_start, true);
    if (!density) return density.error();
    Data_Result<std::string> viscosity =
        number_text(text_field_at(record, viscosity_start), offset + viscosity_start, true);
    if (!viscosity) return viscosity.error();
    m.density_texts[t] = std::move(density.value());
    m.viscosity_texts[t] = std::move(viscosity.value());
  }
  return m;
}

// --- Reading files ----------------------------------------------------------

// Opens a data file for reading; its size in bytes.
Data_Result<std::uintmax_t> open_data_file(const fs::path& file, std::ifstream& stream) {
  std::error_code ec;
  // Sorts out directories and missing files before opening. The error code overloads report a
  // failure as a value instead of throwing.
  if (!fs::is_regular_file(file, ec)) return Data_File_Error{Data_File_Problem::cannot_open};
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return Data_File_Error{Data_File_Problem::cannot_open};
  stream.open(file, std::ios::binary);
  if (!stream) return Data_File_Error{Data_File_Problem::cannot_open};
  // Tested after opening, so an empty file that cannot be opened is reported as `cannot_open`, not
  // as `empty`.
  if (size == 0) return Data_File_Error{Data_File_Problem::empty};
  return size;
}

// `size` bytes from the stream's position, or read_failed at `offset`.
Data_Result<std::string> read_bytes(std::ifstream& stream, std::size_t size, std::size_t offset) {
  std::string bytes(size, '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(size));
  // Compares the bytes actually read with the number asked for, so a short read is never handed on
  // as a record padded with zero bytes.
  if (static_cast<std::size_t>(stream.gcount()) != size) return Data_File_Error{Data_File_Problem::read_failed, offset};
  return bytes;
}

// Follows the link that Linux keeps to the running program. Where it cannot be read there is no
// value, and the search goes on without the program's directory.
std::optional<fs::path> executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  return exe.parent_path();
}

}  // namespace

// A single undefined byte makes the whole text fail; nothing is replaced or left out.
std::optional<std::string> cp1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    // `char` may be signed, so the cast is needed to get 0x80 to 0xFF instead of negative values.
    const std::optional<char32_t> c = cp1252_code_point(static_cast<unsigned char>(ch));
    if (!c) return std::nullopt;
    append_utf8(out, *c);
  }
  return out;
}

// Fails as a whole on malformed UTF-8 or on a character outside CP1252. The loop has no step of
// its own, because `next_code_point` moves `i` forward.
std::optional<std::string> utf8_to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = next_code_point(utf8, i);
    if (!c) return std::nullopt;
    const std::optional<unsigned char> byte = cp1252_byte(*c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

std::vector<fs::path> data_file_dirs(const std::optional<fs::path>& exe_dir, const fs::path& current) {
#ifdef ZAVROLIN_DATA_DIR
  return data_file_dirs(exe_dir, current, ZAVROLIN_DATA_DIR);
#else
  return data_file_dirs(exe_dir, current, fs::path());
#endif
}

// The order of the list is the order of the search: the program's directory, the one relative to
// it, the installed one and finally the current directory.
std::vector<fs::path> data_file_dirs(const std::optional<fs::path>& exe_dir, const fs::path& current,
                                     const fs::path& installed) {
  std::vector<fs::path> dirs;
  auto add = [&dirs](fs::path dir) {
    // Paths are compared in normal form, so "a/../b" and "b" count as one and the earlier place
    // wins. This works on the text alone and does not resolve links.
    dir = dir.lexically_normal();
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
  };
  if (exe_dir) {
    add(*exe_dir);
#ifdef ZAVROLIN_DATA_DIR_FROM_BIN
    add(*exe_dir / ZAVROLIN_DATA_DIR_FROM_BIN);
#endif
  }
  // An empty path joined with a file name would mean the current directory, which is added last
  // anyway.
  if (!installed.empty()) add(installed);
  add(current);
  return dirs;
}

std::vector<fs::path> data_file_dirs() {
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  // If the current directory cannot be determined, "." stands in for it, so the list is never
  // empty.
  return data_file_dirs(executable_dir(), ec ? fs::path(".") : current);
}

// The first directory holding a regular file of that name wins, even if its content later proves
// unreadable. A directory that cannot be examined is passed over without an exception.
std::optional<fs::path> find_data_file(std::string_view name, std::span<const fs::path> dirs) {
  for (const fs::path& dir : dirs) {
    fs::path candidate = dir / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// Reads the fixed number of records in one go and checks each. Bytes beyond them are ignored, a
// shorter file is refused, and one bad record makes the whole table fail.
Data_Result<std::vector<Water_Record>> read_water_table(const fs::path& file) {
  std::ifstream stream;
  const Data_Result<std::uintmax_t> size = open_data_file(file, stream);
  if (!size) return size.error();
  constexpr std::size_t needed = Water_Record_Count * Water_Record_Size;
  if (*size < needed) return Data_File_Error{Data_File_Problem::too_short};
  const Data_Result<std::string> bytes = read_bytes(stream, needed, 0);
  if (!bytes) return bytes.error();

  std::vector<Water_Record> records;
  records.reserve(Water_Record_Count);
  const std::string_view all = *bytes;
  for (std::size_t i = 0; i < Water_Record_Count; ++i) {
    const std::size_t offset = i * Water_Record_Size;
    Data_Result<Water_Record> record = water_record(all.substr(offset, Water_Record_Size), offset);
    if (!record) return record.error();
    records.push_back(std::move(record.value()));
  }
  return records;
}

// Checks every record in full although only the names are kept, so a bad density or viscosity
// anywhere makes the list fail.
Data_Result<std::vector<std::string>> read_medium_names(const fs::path& file) {
  std::ifstream stream;
  const Data_Result<std::uintmax_t> size = open_data_file(file, stream);
  if (!size) return size.error();
  // Whole records only: an incomplete record at the end is not counted and never read. Less than
  // one record counts as too short.
  const std::uintmax_t count = *size / Medium_Record_Size;
  if (count == 0) return Data_File_Error{Data_File_Problem::too_short};

  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t offset = i * Medium_Record_Size;
    // No seek is needed, since each read leaves the stream at the next record; `offset` serves
    // only the error report.
    const Data_Result<std::string> bytes = read_bytes(stream, Medium_Record_Size, offset);
    if (!bytes) return bytes.error();
    Data_Result<Medium_Record> record = medium_record(*bytes, offset);
    if (!record) return record.error();
    names.push_back(std::move(record.value().name));
  }
  return names;
}

// Reads a single record; `index` counts from 0, in the order of `read_medium_names`.
Data_Result<Medium_Record> read_medium_record(const fs::path& file, std::size_t index) {
  std::ifstream stream;
  const Data_Result<std::uintmax_t> size = open_data_file(file, stream);
  if (!size) return size.error();
  // Tested before the offset is computed, so the seek below lands on a complete record within the
  // size found on opening.
  if (index >= *size / Medium_Record_Size) return Data_File_Error{Data_File_Problem::too_short};
  const std::size_t offset = index * Medium_Record_Size;
  stream.seekg(static_cast<std::streamoff>(offset));
  const Data_Result<std::string> bytes = read_bytes(stream, Medium_Record_Size, offset);
  if (!bytes) return bytes.error();
  return medium_record(*bytes, offset);
}

// Shared wording for both data files. It names the file but not the cause, so the
// `Data_File_Error` must be used elsewhere if the details matter.
Message data_file_message(std::string_view file_name) {
  return {Message_Kind::data_error, "Die Datei \"" + std::string(file_name) +
                                        "\" kann nicht gelesen werden. Funktion kann daher nicht ausgeführt werden!"};
}

Message water_file_message() { return data_file_message(Water_File_Name); }
Message media_file_message() { return data_file_message(Media_File_Name); }

// For a readable file that holds no value at the chosen temperature, which is why it asks for
// another temperature and names no file.
Message no_data_message() {
  return {Message_Kind::data_error,
          "Für die gewählte Temperatur sind leider keine Daten vorhanden. Bitte andere Temperatur wählen!"};
}
