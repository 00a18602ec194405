// SPDX-License-Identifier: MIT
#include "fluid/data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Checks the readers of two fixed-size record files, a water table and a media table, along with
// the search for those files, the messages about them and the CP1252 conversion. The helpers below
// build file images in memory, the fixture writes them to a temporary folder, and the tests read
// them back, comparing texts or the reported problem and byte offset. Other tests read the
// committed files in the source tree and compare them with each other, with the CSV and with what
// the Python generators compute. Offsets in the damaged images are worked out by hand from the
// record layout, so a change of layout has to be carried through here too.
const fs::path Source_Data = fs::path(ZAVROLIN_SOURCE_DIR) / "data";

// A text field: the bytes, a zero, and zeros up to `size`.
std::string field(std::string_view bytes, std::size_t size = Text_Field_Size) {
  // The resize also cuts: a text of `size` bytes or more comes out without a closing zero. "999,8"
  // is five bytes and just fits a six-byte field with its zero.
  std::string f(bytes);
  f.resize(size, '\0');
  return f;
}

// Temperature at byte 0, density at 6, viscosity at 12, 18 bytes in all. The offsets in the
// damaged cases count on this order.
std::string water_record(std::string_view t, std::string_view rho, std::string_view eta) {
  return field(t) + field(rho) + field(eta);
}

// `count` plausible water records: 0, 5, 10 ... °C.
std::string water_bytes(std::size_t count) {
  std::string bytes;
  // Record i gets 5 * i as its temperature, so 21 records end at "100". The texts are not padded
  // to three characters as in the committed file, and density and viscosity are the same in each
  // record.
  for (std::size_t i = 0; i < count; ++i) bytes += water_record(std::to_string(5 * i), "999,8", "1002");
  return bytes;
}

// Lays out 94 bytes: the name in bytes 0 to 21, six densities from 22, six viscosities from 58.
// One text fills all six cells of a quantity, so a bad `density` damages the record six times over
// and the first one is at byte 22.
std::string medium_bytes(std::string_view name, std::string_view density = "1000",
                         std::string_view viscosity = "1000") {
  std::string bytes = field(name, Medium_Name_Size);
  for (std::size_t t = 0; t < Medium_Temperature_Count; ++t) bytes += field(density);
  for (std::size_t t = 0; t < Medium_Temperature_Count; ++t) bytes += field(viscosity);
  return bytes;
}

// Places a text at `offset` of a file image, without its zero byte.
std::string with_bytes_at(std::string bytes, std::size_t offset, std::string_view text) {
  // Replaces as many bytes as it inserts, so the file size and all other offsets stay. What the
  // old text held beyond the new one stays too: "abc" over "999,8" leaves "abc,8". A six-byte text
  // covers the closing zero of a number field.
  bytes.replace(offset, text.size(), text);
  return bytes;
}

// The fixed seed gives the same bytes on each run, since the standard prescribes the output of
// mt19937.
std::string random_bytes(std::size_t size) {
  std::mt19937 gen(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
  return bytes;
}

// A PNG signature and header chunk, then random bytes.
std::string png_bytes() {
  // The length comes from the array because the header holds zero bytes that would end a C string;
  // the 1 taken off is the literal's own zero. The first zero is at byte 8. A six-byte water field
  // therefore finds no end, while the 22-byte medium name ends there and fails on its control
  // characters instead.
  static constexpr char header[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0";
  return std::string(header, sizeof header - 1) + random_bytes(2000);
}

// Binary mode keeps each byte in place, which the offsets into WASSER.DAT need. A file that cannot
// be opened gives an empty string, so callers must check what they got.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cells of one CSV line; quoted cells may hold commas.
std::vector<std::string> csv_cells(const std::string& line) {
  // Starts with one cell, so a line always has at least one and n commas outside quotes give n + 1
  // cells. A trailing comma gives an empty last cell, which is how a missing value at the end of a
  // row survives.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (char c : line) {
    // Quote marks switch the state and are themselves dropped, so `"a,b",1` gives the cells a,b
    // and 1. The carriage return is dropped as well, or it would stick to the last cell of a CRLF
    // file.
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) cells.emplace_back();
    else if (c != '\r') cells.back() += c;
  }
  return cells;
}

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
struct Data_Files : ::testing::Test {
  Temp_Folder folder{"zavrolin-data"};
  // Has to stay below `folder`: members are initialised in the order of declaration, and this one
  // reads the folder's path.
  const fs::path dir = folder.path();

  // Several tests write the same name again and again and count on the new bytes replacing the old
  // ones.
  fs::path write(const fs::path& name, std::string_view bytes) { return folder.write(name, bytes); }
};

}  // namespace

// --- The committed files -------------------------------------------------------

TEST(Committed_Data_Files, WaterTableHoldsTwentyOneTemperaturesFrom0To100) {
  const auto table = read_water_table(Source_Data / "WASSER.DAT");
  // An ASSERT, because the lines below dereference the table. The problem is cast to a number so
  // that the failure text can show it.
  ASSERT_TRUE(table.ok()) << static_cast<int>(table.error().problem) << " at " << table.error().offset;
  ASSERT_EQ(table->size(), 21u);
  for (std::size_t i = 0; i < table->size(); ++i) {
    const Water_Record& r = (*table)[i];
    SCOPED_TRACE(r.temperature_text);
    EXPECT_EQ(r.temperature_text.size(), 3u) << "right-aligned in three characters";
    // Ties the index to the temperature: record 4 is 20 °C, record 20 is 100 °C. Other tests pick
    // records by that index.
    EXPECT_DOUBLE_EQ(parse_real(r.temperature_text).value, 5.0 * static_cast<double>(i));
    const Parsed_Real density = parse_real(r.density_text);
    const Parsed_Real viscosity = parse_real(r.viscosity_text);
    ASSERT_TRUE(density.ok() && viscosity.ok());
    // The bounds enclose the table's range, from 958,3 at 100 °C to 1000 at 5 °C. Density is not
    // tested for falling from record to record, because it rises from 999,8 to 1000 between the
    // first two.
    EXPECT_GT(density.value, 958);
    EXPECT_LE(density.value, 1000);
    // Viscosity must fall strictly with temperature. The first record has no predecessor to
    // compare with.
    if (i > 0) {
      EXPECT_LT(viscosity.value, parse_real((*table)[i - 1].viscosity_text).value);
    }
  }
  const auto& first = table->front();
  EXPECT_EQ(first.temperature_text, "  0");
  EXPECT_EQ(first.density_text, "999,8");
  EXPECT_EQ(first.viscosity_text, "1792");
  EXPECT_EQ((*table)[1].density_text, "1000") << "999,966 rounded to four digits";
  EXPECT_EQ((*table)[4].viscosity_text, "1002");
  EXPECT_EQ((*table)[5].viscosity_text, "890,0");
  EXPECT_EQ(table->back().temperature_text, "100");
  EXPECT_EQ(table->back().density_text, "958,3") << "saturated liquid";
  EXPECT_EQ(table->back().viscosity_text, "281,6");
}

TEST(Committed_Data_Files, WaterAgreesWithTheWaterOfTheMediaTable) {
  const auto water = read_water_table(Source_Data / "WASSER.DAT");
  const auto medium = read_medium_record(Source_Data / "STOFFE.DAT", 0);
  ASSERT_TRUE(water.ok());
  ASSERT_TRUE(medium.ok());
  ASSERT_EQ(medium->name, "Wasser");
  for (std::size_t t = 0; t < Medium_Temperature_Count; ++t) {
    SCOPED_TRACE(Medium_Temperature_Texts[t]);
    // The water table steps by 5 °C and the media table by 20 °C, so medium column t matches water
    // record 4 * t: t = 3 is record 12, 60 °C. The texts are compared, not the values, so both
    // files must write a number with the same digits and padding.
    EXPECT_EQ((*water)[4 * t].temperature_text, Medium_Temperature_Texts[t]);
    EXPECT_EQ((*water)[4 * t].density_text, medium->density_texts[t]);
    EXPECT_EQ((*water)[4 * t].viscosity_text, medium->viscosity_texts[t]);
  }
}

TEST(Committed_Data_Files, MediaTableHoldsEveryCellOfTheCsv) {
  std::istringstream csv(read_text(Source_Data / "media.csv"));
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));  // header
  std::vector<std::vector<std::string>> rows;
  while (std::getline(csv, line))
    if (!line.empty()) rows.push_back(csv_cells(line));
  // Must hold before the loop, as must the equal number of names, since the loop indexes both
  // lists with i.
  ASSERT_EQ(rows.size(), 20u);

  const auto names = read_medium_names(Source_Data / "STOFFE.DAT");
  ASSERT_TRUE(names.ok());
  ASSERT_EQ(names->size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row[0]);
    // One name, six densities in cells 1 to 6 and six viscosities in cells 7 to 12. The cells for
    // 40 °C, t = 2, are 3 and 9.
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ((*names)[i], row[0]);
    const auto record = read_medium_record(Source_Data / "STOFFE.DAT", i);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(record->name, row[0]);
    for (std::size_t t = 0; t < Medium_Temperature_Count; ++t) {
      // An empty CSV cell means that there is no value; the binary table holds No_Value_Text in
      // its place, not an empty field.
      const std::string density = row[1 + t].empty() ? std::string(No_Value_Text) : row[1 + t];
      const std::string viscosity = row[7 + t].empty() ? std::string(No_Value_Text) : row[7 + t];
      EXPECT_EQ(record->density_texts[t], density) << "density at " << Medium_Temperature_Texts[t];
      EXPECT_EQ(record->viscosity_texts[t], viscosity) << "viscosity at " << Medium_Temperature_Texts[t];
    }
  }
}

TEST(Committed_Data_Files, UmlautsAndMissingValuesAsTheyStand) {
  const auto names = read_medium_names(Source_Data / "STOFFE.DAT");
  ASSERT_TRUE(names.ok());
  const auto it = std::find(names->begin(), names->end(), "Essigsäure (100 %)");
  ASSERT_NE(it, names->end()) << "the ä decoded from CP1252";
  // The distance from the start of the list is the record number, because names are listed in
  // record order.
  const auto acid = read_medium_record(Source_Data / "STOFFE.DAT", static_cast<std::size_t>(it - names->begin()));
  ASSERT_TRUE(acid.ok());
  EXPECT_TRUE(is_no_value(acid->density_texts[0])) << "solid at 0 °C";
  EXPECT_EQ(acid->density_texts[0], "     ");
  EXPECT_EQ(acid->density_texts[1], "1048");
  EXPECT_EQ(acid->viscosity_texts[5], "452");
}

// --- Record counts ---------------------------------------------------------

TEST_F(Data_Files, MediaFileOfThreeRecordsAndAPartOneListsThree) {
  const std::string bytes = medium_bytes("Eins") + medium_bytes("Zwei") + medium_bytes("Drei") + std::string(10, 'x');
  // The record size is written out as 94 here, so that a changed layout fails at this line and not
  // in some later comparison.
  ASSERT_EQ(bytes.size(), 3 * 94u + 10);
  const fs::path file = write("STOFFE.DAT", bytes);
  const auto names = read_medium_names(file);
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(*names, (std::vector<std::string>{"Eins", "Zwei", "Drei"}));
  const auto third = read_medium_record(file, 2);
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(third->name, "Drei");
  // Record 3 would begin at byte 282 of a 292-byte file, so only ten of its 94 bytes are there.
  const auto fourth = read_medium_record(file, 3);
  ASSERT_FALSE(fourth.ok()) << "the partial record is no record";
  EXPECT_EQ(fourth.error().problem, Data_File_Problem::too_short);
}

TEST_F(Data_Files, WaterFileReadsTheFirstTwentyOneRecordsOnly) {
  // The 22nd record holds no numbers, so the read succeeds only if nothing after byte 378 is
  // parsed.
  const fs::path file = write("WASSER.DAT", water_bytes(21) + water_record("x", "y", "z") + "Rest");
  const auto table = read_water_table(file);
  ASSERT_TRUE(table.ok());
  ASSERT_EQ(table->size(), 21u);
  EXPECT_EQ(table->back().temperature_text, "100");
}

TEST_F(Data_Files, FieldsAreReadAtTheirOffsets) {
  // 0xD6 is Ö in CP1252, and the reader returns names as UTF-8.
  std::string medium = field("\xD6l", Medium_Name_Size);
  for (const char* d : {"d0", "d20", "d40", "d60", "d80", "d100"}) medium += field(d);
  for (const char* v : {"v0", "v20", "v40", "v60", "v80", "v100"}) medium += field(v);
  // Letters to see each text land in its place; then as numbers to read.
  for (std::size_t t = 0; t < Medium_Temperature_Count; ++t) {
    // The offsets are plain numbers so that the test does not lean on the constants the reader
    // uses. Each field gets its own number, from "1" to "6" here and from "10,5" to "60,5" in the
    // viscosities, so two swapped columns would show.
    medium.replace(22 + 6 * t, 6, field(std::to_string(t + 1)));
    medium.replace(58 + 6 * t, 6, field(std::to_string(t + 1) + "0,5"));
  }
  // Byte 52 is the density at 100 °C, 22 + 6 * 5. Five blanks mark a missing value and must come
  // back as they stand.
  medium.replace(52, 6, field("     "));
  // The record under test comes second, so its offsets count only if the reader first skips 94
  // bytes.
  const fs::path file = write("STOFFE.DAT", medium_bytes("Erster") + medium);
  const auto record = read_medium_record(file, 1);
  ASSERT_TRUE(record.ok());
  EXPECT_EQ(record->name, "Öl");
  EXPECT_EQ(record->density_texts, (std::array<std::string, 6>{"1", "2", "3", "4", "5", "     "}));
  EXPECT_EQ(record->viscosity_texts, (std::array<std::string, 6>{"10,5", "20,5", "30,5", "40,5", "50,5", "60,5"}));

  std::string water = water_bytes(21);
  // Record 2 takes bytes 36 to 53. The leading blank of " 10" must survive, since texts are
  // returned as stored.
  water.replace(2 * 18, 18, water_record(" 10", "999,7", "1306"));
  const auto table = read_water_table(write("WASSER.DAT", water));
  ASSERT_TRUE(table.ok());
  EXPECT_EQ((*table)[2].temperature_text, " 10");
  EXPECT_EQ((*table)[2].density_text, "999,7");
  EXPECT_EQ((*table)[2].viscosity_text, "1306");
}

TEST_F(Data_Files, BytesAfterTheZeroAreIgnored) {
  std::string water = water_bytes(21);
  // The length is passed because the literal has a zero in the middle. Bytes 6 to 11 are the first
  // density, which ends at that zero; the letters behind it must be neither checked nor returned.
  water.replace(6, 6, std::string("12\0xyz", 6));
  const auto table = read_water_table(write("WASSER.DAT", water));
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(table->front().density_text, "12");
}

// --- Damaged files -----------------------------------------------------------

struct Damaged_Case {
  const char* why;
  std::string bytes;
  Data_File_Problem problem;
  std::size_t offset;
};

TEST_F(Data_Files, DamagedWaterFilesFailWithTheirProblem) {
  const std::string good = water_bytes(21);
  // Record index 5 is the sixth record, called "record 6" in the texts below. It begins at byte
  // 90, its density at 96 and its viscosity at 102.
  const std::size_t r5 = 5 * Water_Record_Size;
  // Apart from the picture and the short files, each case damages one field of a good image, so
  // problem and offset are unambiguous. Twenty records make 360 bytes of the 378 needed, and the
  // cut file has 377.
  const std::vector<Damaged_Case> cases{
      {"empty", "", Data_File_Problem::empty, 0},
      {"twenty records", water_bytes(20), Data_File_Problem::too_short, 0},
      {"cut inside the last record", good.substr(0, good.size() - 1), Data_File_Problem::too_short, 0},
      {"density of record 6 without its zero", with_bytes_at(good, r5 + 6, "999,81"),
       Data_File_Problem::unterminated_field, r5 + 6},
      {"temperature of record 1 without its zero", with_bytes_at(good, 0, "123456"),
       Data_File_Problem::unterminated_field, 0},
      {"tab in a viscosity", with_bytes_at(good, r5 + 12, "10\t2"), Data_File_Problem::bad_character, r5 + 12},
      {"undefined byte 0x81", with_bytes_at(good, r5 + 6, "99\x81"), Data_File_Problem::bad_character, r5 + 6},
      {"undefined byte 0x9D", with_bytes_at(good, r5 + 12, "\x9D"), Data_File_Problem::bad_character, r5 + 12},
      {"number with two commas", with_bytes_at(good, r5 + 12, "1,0,2"), Data_File_Problem::bad_number, r5 + 12},
      {"letters for a density", with_bytes_at(good, r5 + 6, "abc"), Data_File_Problem::bad_number, r5 + 6},
      {"five blanks: water has no missing values", with_bytes_at(good, r5 + 6, "     "), Data_File_Problem::bad_number,
       r5 + 6},
      {"empty viscosity", with_bytes_at(good, 20 * 18 + 12, std::string(1, '\0')), Data_File_Problem::bad_number,
       20 * 18 + 12},
      {"temperature that is no number", with_bytes_at(good, r5, "warm"), Data_File_Problem::bad_number, r5},
      {"a picture", png_bytes(), Data_File_Problem::unterminated_field, 0},
  };
  for (const Damaged_Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto table = read_water_table(write("WASSER.DAT", c.bytes));
    ASSERT_FALSE(table.ok());
    EXPECT_EQ(table.error().problem, c.problem);
    EXPECT_EQ(table.error().offset, c.offset);
  }
}

TEST_F(Data_Files, DamagedMediaFilesFailWithTheirProblem) {
  const std::string good = medium_bytes("Wasser") + medium_bytes("\xD6l") + medium_bytes("Sole");
  // The second record begins at byte 94. Within a record the density at column t is at 22 + 6 * t
  // and the viscosity at 58 + 6 * t, so r2 + 88 is the viscosity at 100 °C and 2 * r2 + 34 the
  // density at 40 °C in the third.
  const std::size_t r2 = Medium_Record_Size;
  const std::vector<Damaged_Case> cases{
      {"empty", "", Data_File_Problem::empty, 0},
      {"less than one record", good.substr(0, 93), Data_File_Problem::too_short, 0},
      {"name filling all 22 bytes", with_bytes_at(good, r2, "Ein Name von 22 Zeiche"),
       Data_File_Problem::unterminated_field, r2},
      {"viscosity at 100 °C without its zero", with_bytes_at(good, r2 + 88, "123456"),
       Data_File_Problem::unterminated_field, r2 + 88},
      {"no name", with_bytes_at(good, r2, std::string(1, '\0')), Data_File_Problem::missing_text, r2},
      {"name of blanks", with_bytes_at(good, r2, "   "), Data_File_Problem::missing_text, r2},
      {"undefined byte 0x8D in a name", with_bytes_at(good, r2, "\x8D"), Data_File_Problem::bad_character, r2},
      {"undefined byte 0x8F in a name", with_bytes_at(good, r2 + 1, "\x8F"), Data_File_Problem::bad_character, r2},
      {"undefined byte 0x90 in a density", with_bytes_at(good, r2 + 28, "\x90"), Data_File_Problem::bad_character,
       r2 + 28},
      {"line break in a name", with_bytes_at(good, 0, "Was\r\n"), Data_File_Problem::bad_character, 0},
      {"DEL in a density", with_bytes_at(good, r2 + 22, "1\x7F"), Data_File_Problem::bad_character, r2 + 22},
      {"letters for the density at 40 °C of the third", with_bytes_at(good, 2 * r2 + 34, "abc"),
       Data_File_Problem::bad_number, 2 * r2 + 34},
      {"four blanks are not five", with_bytes_at(good, r2 + 64, std::string("    \0", 5)),
       Data_File_Problem::bad_number, r2 + 64},
      {"empty viscosity", with_bytes_at(good, r2 + 58, std::string(1, '\0')), Data_File_Problem::bad_number, r2 + 58},
      {"a picture", png_bytes(), Data_File_Problem::bad_character, 0},
  };
  for (const Damaged_Case& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path file = write("STOFFE.DAT", c.bytes);
    // Listing the names checks the number fields as well, so a bad viscosity makes the whole list
    // fail.
    const auto names = read_medium_names(file);
    ASSERT_FALSE(names.ok());
    EXPECT_EQ(names.error().problem, c.problem);
    EXPECT_EQ(names.error().offset, c.offset);
    // The record at fault fails alone, too.
    const auto record = read_medium_record(file, c.offset / Medium_Record_Size);
    // The record number comes from the offset by integer division: 2 * 94 + 34 = 222, and 222 / 94
    // = 2, the third record. Empty and short files have offset 0 and so ask for record 0, which
    // fails with the same problem.
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.error().problem, c.problem);
  }
}

TEST_F(Data_Files, BlanksPadANumberButNeverSplitIt) {
  // The number input drops every blank, so "1 2" would read as 12.
  struct Case {
    std::string text;
    bool damaged;
  };
  // Blanks before or after a number are padding. A blank between digits, after a sign, beside the
  // comma or inside an exponent makes the field a bad number.
  const Case cases[]{
      {"1 2", true},   {"1, 5", true},  {"1 ,5", true},   {"- 5", true},    {" 1 2 ", true}, {"1e 3", true},
      {"  12", false}, {"12  ", false}, {" 1,5 ", false}, {"    7", false}, {"-5", false},
  };
  const std::size_t water_at = 5 * Water_Record_Size + 6;  // a density
  const std::size_t media_at = Medium_Record_Size + 70;    // a viscosity at 40 °C
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // The text goes through field() so that all six bytes are replaced. Without the zeros, "-5"
    // over "999,8" would leave "-59,8" and test another number.
    const auto water = read_water_table(write("WASSER.DAT", with_bytes_at(water_bytes(21), water_at, field(c.text))));
    const fs::path media_file =
        write("STOFFE.DAT", with_bytes_at(medium_bytes("Wasser") + medium_bytes("Sole"), media_at, field(c.text)));
    // The good first record shows that the list fails because of the second one, at byte 164.
    const auto names = read_medium_names(media_file);
    const auto record = read_medium_record(media_file, 1);
    if (c.damaged) {
      ASSERT_FALSE(water.ok());
      EXPECT_EQ(water.error().problem, Data_File_Problem::bad_number);
      EXPECT_EQ(water.error().offset, water_at);
      ASSERT_FALSE(names.ok());
      EXPECT_EQ(names.error().problem, Data_File_Problem::bad_number);
      EXPECT_EQ(names.error().offset, media_at);
      ASSERT_FALSE(record.ok());
      EXPECT_EQ(record.error().problem, Data_File_Problem::bad_number);
    } else {
      ASSERT_TRUE(water.ok());
      // Index 5 is the record that `water_at` points into. The blanks are checked but not trimmed,
      // so callers get the padded text.
      EXPECT_EQ((*water)[5].density_text, c.text) << "kept as it stands";
      ASSERT_TRUE(names.ok());
      ASSERT_TRUE(record.ok());
      EXPECT_EQ(record->viscosity_texts[2], c.text);
    }
  }
}

TEST_F(Data_Files, RandomBytesNeverReadAsATable) {
  // The sizes sit on the limits: 17 is one byte short of a water record, 93 one short of a medium
  // record, 94 exactly one medium record and 378 exactly 21 water records. The larger ones pass
  // both size checks, so the contents must be refused.
  for (std::size_t size : {17u, 93u, 94u, 378u, 1000u, 20000u}) {
    SCOPED_TRACE(size);
    // Seeded once per size, outside the rounds, so that the twenty rounds differ from each other
    // yet repeat on each run.
    std::mt19937 gen(static_cast<unsigned>(size));
    for (int round = 0; round < 20; ++round) {
      std::string bytes(size, '\0');
      for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
      const fs::path file = write("GARBAGE.DAT", bytes);
      EXPECT_FALSE(read_water_table(file).ok());
      EXPECT_FALSE(read_medium_names(file).ok());
      EXPECT_FALSE(read_medium_record(file, 0).ok());
    }
  }
}

TEST_F(Data_Files, OtherRecordsReadWhenOneMediumIsDamaged) {
  // The "x" stands in all six densities of the second record. Reading one record checks that
  // record alone, so a damaged medium does not block the others.
  const fs::path file = write("STOFFE.DAT", medium_bytes("Gut") + medium_bytes("Schlecht", "x"));
  EXPECT_FALSE(read_medium_names(file).ok()) << "the list needs every record";
  ASSERT_TRUE(read_medium_record(file, 0).ok());
  EXPECT_EQ(read_medium_record(file, 0)->name, "Gut");
  EXPECT_EQ(read_medium_record(file, 1).error().problem, Data_File_Problem::bad_number);
}

TEST_F(Data_Files, MissingFilesAndDirectoriesCannotBeOpened) {
  const fs::path missing = dir / "WASSER.DAT";
  EXPECT_EQ(read_water_table(missing).error().problem, Data_File_Problem::cannot_open);
  EXPECT_EQ(read_medium_names(dir / "STOFFE.DAT").error().problem, Data_File_Problem::cannot_open);
  EXPECT_EQ(read_medium_record(dir / "STOFFE.DAT", 0).error().problem, Data_File_Problem::cannot_open);
  // Comes after the checks for the missing file, because it takes the same name. On Linux a
  // directory can be opened for reading and fails only when read, so it needs a check apart from
  // the missing file.
  fs::create_directory(dir / "STOFFE.DAT");
  EXPECT_EQ(read_medium_names(dir / "STOFFE.DAT").error().problem, Data_File_Problem::cannot_open);
  EXPECT_EQ(read_water_table(dir).error().problem, Data_File_Problem::cannot_open);
}

TEST_F(Data_Files, UnreadableFileCannotBeOpened) {
  const fs::path file = write("WASSER.DAT", water_bytes(21));
  // The temporary folder can still be removed afterwards, since deleting a file needs rights on
  // its directory and not on the file.
  fs::permissions(file, fs::perms::none);
  // Permission bits do not stop root, so the test first tries whether they have any effect for
  // this user.
  if (std::ifstream(file).is_open()) GTEST_SKIP() << "this user reads files without permission (root)";
  EXPECT_EQ(read_water_table(file).error().problem, Data_File_Problem::cannot_open);
}

TEST_F(Data_Files, AFileThatGrowsOrShrinksBetweenReadsIsNoCrash) {
  const fs::path file = write("STOFFE.DAT", medium_bytes("A") + medium_bytes("B"));
  ASSERT_TRUE(read_medium_names(file).ok());
  // The caller now holds a record number from the old list. Reading goes by the file as it is at
  // that moment, so record 1 is too short and not a stale copy of "B".
  write("STOFFE.DAT", medium_bytes("A"));
  EXPECT_EQ(read_medium_record(file, 1).error().problem, Data_File_Problem::too_short);
  fs::remove(file);
  EXPECT_EQ(read_medium_record(file, 0).error().problem, Data_File_Problem::cannot_open);
}

// --- Finding the files -------------------------------------------------------

TEST_F(Data_Files, TheFirstDirectoryHoldingTheFileWins) {
  // The order of the list is the order of precedence. The files are created from the last
  // directory to the first, so each new one must take over from the one found before.
  const std::vector<fs::path> dirs{dir / "beside", dir / "installed", dir / "current"};
  for (const auto& d : dirs) fs::create_directories(d);
  EXPECT_FALSE(find_data_file("WASSER.DAT", dirs).has_value());

  // One letter is no valid table, yet the file is found: the search looks at names only and leaves
  // the contents to the readers.
  write("current/WASSER.DAT", "c");
  EXPECT_EQ(find_data_file("WASSER.DAT", dirs), dir / "current" / "WASSER.DAT");
  write("installed/WASSER.DAT", "i");
  EXPECT_EQ(find_data_file("WASSER.DAT", dirs), dir / "installed" / "WASSER.DAT");
  write("beside/WASSER.DAT", "b");
  EXPECT_EQ(find_data_file("WASSER.DAT", dirs), dir / "beside" / "WASSER.DAT");
  EXPECT_FALSE(find_data_file("STOFFE.DAT", dirs).has_value()) << "each name on its own";

  // A directory of the right name in the best place must be passed over, and must not end the
  // search.
  fs::remove(dir / "beside" / "WASSER.DAT");
  fs::create_directory(dir / "beside" / "WASSER.DAT");
  EXPECT_EQ(find_data_file("WASSER.DAT", dirs), dir / "installed" / "WASSER.DAT") << "a directory is no file";
}

TEST(Data_File_Dirs, BesideTheExecutableThenInstalledThenCurrent) {
  // On Linux this link names the running program, here the test itself, whatever directory it was
  // started from.
  const fs::path exe_dir = fs::read_symlink("/proc/self/exe").parent_path();
  // Started from elsewhere, so no two folders are the same.
  const fs::path started_in = fs::current_path();
  fs::current_path("/");
  const std::vector<fs::path> dirs = data_file_dirs();
  // The working directory belongs to the whole process. It is put back before the first ASSERT,
  // because a failed one returns at once and would leave later tests in "/".
  fs::current_path(started_in);
  ASSERT_EQ(dirs.size(), 4u);
  EXPECT_EQ(dirs[0], exe_dir);
  // Paths compare element by element, so a path with ".." in it differs from its shortened form.
  // The expected path is normalised because the returned one is.
  EXPECT_EQ(dirs[1], (exe_dir / ZAVROLIN_DATA_DIR_FROM_BIN).lexically_normal());
  EXPECT_EQ(dirs[2], fs::path(ZAVROLIN_DATA_DIR));
  EXPECT_EQ(dirs[3], fs::path("/"));
}

TEST_F(Data_Files, AnInstallUnderAnotherPrefixFindsItsOwnDataFolder) {
  // <prefix>/bin/zavrolin finds <prefix>/share/zavrolin/WASSER.DAT, whatever
  // prefix was configured and wherever it is started from. The configured
  // prefix's folder is one of the test's own, holding both files as an
  // installed package does, so what this machine has installed plays no part.
  const fs::path bin = dir / "moved" / "prefix" / "bin";
  const fs::path data = (bin / ZAVROLIN_DATA_DIR_FROM_BIN).lexically_normal();
  // The test creates and deletes files in this folder, so it must lie inside the temporary one.
  // The two levels above `bin` leave room for the ".." in the configured relative path; one that
  // climbs out would give a path starting with ".." and stop the test here.
  ASSERT_FALSE(data.lexically_relative(dir).string().starts_with("..")) << data;
  fs::create_directories(bin);
  fs::create_directories(data);
  fs::create_directories(dir / "elsewhere");
  fs::create_directories(dir / "installed");
  write("installed/WASSER.DAT", "i");
  // write() takes names relative to the temporary folder, so the full path is turned back into a
  // relative one.
  write((data / "WASSER.DAT").lexically_relative(dir).string(), "w");
  // The arguments are the program's folder, the current directory and the configured folder. The
  // search order differs from that: the current directory is passed second but looked in last.
  const std::vector<fs::path> dirs = data_file_dirs(bin, dir / "elsewhere", dir / "installed");
  EXPECT_EQ(find_data_file("WASSER.DAT", dirs), data / "WASSER.DAT") << "its own folder before the configured one";
  fs::remove(data / "WASSER.DAT");
  EXPECT_EQ(find_data_file("WASSER.DAT", dirs), dir / "installed" / "WASSER.DAT") << "then the configured one";
  // Put back so that the next check has the program's own data folder to beat, not just the
  // configured one.
  write((data / "WASSER.DAT").lexically_relative(dir).string(), "w");

  write("moved/prefix/bin/WASSER.DAT", "b");
  EXPECT_EQ(find_data_file("WASSER.DAT", dirs), bin / "WASSER.DAT") << "beside the program comes first";
  // STOFFE.DAT is in none of the earlier folders yet, so the last one is reached. Adding it to the
  // configured folder two lines on must then take precedence.
  write("elsewhere/STOFFE.DAT", "c");
  EXPECT_EQ(find_data_file("STOFFE.DAT", dirs), dir / "elsewhere" / "STOFFE.DAT") << "the current directory is last";
  write("installed/STOFFE.DAT", "i");
  EXPECT_EQ(find_data_file("STOFFE.DAT", dirs), dir / "installed" / "STOFFE.DAT") << "after the configured folder";
}

TEST(Data_File_Dirs, AFolderNamedTwiceIsLookedInOnce) {
  const fs::path here = "/somewhere/bin";
  // The program's folder and the current directory are the same here. The duplicate is dropped and
  // the earlier place kept, so it still comes first.
  const std::vector<fs::path> dirs = data_file_dirs(here, here);
  EXPECT_EQ(std::count(dirs.begin(), dirs.end(), here), 1);
  EXPECT_EQ(dirs.front(), here);
  // Without a known program folder both entries derived from it fall away, leaving the configured
  // folder and the current directory, in that order.
  const std::vector<fs::path> unknown_exe = data_file_dirs(std::nullopt, "/somewhere");
  ASSERT_EQ(unknown_exe.size(), 2u);
  EXPECT_EQ(unknown_exe.front(), fs::path(ZAVROLIN_DATA_DIR));
}

// --- Messages ----------------------------------------------------------------

TEST(Data_File_Messages, OneFehlerMessagePerFile) {
  // The texts are compared whole, so any change of wording or punctuation has to be made here as
  // well.
  EXPECT_EQ(water_file_message().text,
            "Die Datei \"WASSER.DAT\" kann nicht gelesen werden. Funktion kann daher nicht ausgeführt werden!");
  EXPECT_EQ(media_file_message().text,
            "Die Datei \"STOFFE.DAT\" kann nicht gelesen werden. Funktion kann daher nicht ausgeführt werden!");
  EXPECT_EQ(no_data_message().text,
            "Für die gewählte Temperatur sind leider keine Daten vorhanden. Bitte andere Temperatur wählen!");
  for (const Message& m : {water_file_message(), media_file_message(), no_data_message()})
    EXPECT_EQ(message_caption(m.kind), "Fehler");
}

// --- Windows ANSI ------------------------------------------------------------

TEST(Cp1252, UmlautsRoundTrip) {
  EXPECT_EQ(utf8_to_cp1252("Essigsäure"), "Essigs\xE4ure");
  EXPECT_EQ(cp1252_to_utf8("Essigs\xE4ure"), "Essigsäure");
  EXPECT_EQ(utf8_to_cp1252("ÄÖÜßäöü°µ"), "\xC4\xD6\xDC\xDF\xE4\xF6\xFC\xB0\xB5");
  // Empty input is valid and gives an empty string, which differs from the missing result for text
  // that cannot be converted.
  EXPECT_EQ(cp1252_to_utf8(""), "");
}

TEST(Cp1252, TheBytes80To9FAreTheirWindowsCharacters) {
  // 0x80 to 0x9F; the blanks stand for the five undefined bytes.
  const std::vector<std::string> characters{"€", "",  "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š",
                                            "‹", "Œ", "",  "Ž", "",  "",  "‘", "’", "“", "”", "•",
                                            "–", "—", "˜", "™", "š", "›", "œ", "",  "ž", "Ÿ"};
  // Position i stands for byte 0x80 + i: the first entry is 0x80, "€", and the last 0x9F, "Ÿ". An
  // entry must not be left out, or all later ones would be tested against the wrong byte.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string byte(1, static_cast<char>(0x80 + i));
    SCOPED_TRACE(0x80 + i);
    if (characters[i].empty()) {
      EXPECT_FALSE(cp1252_to_utf8(byte).has_value()) << "undefined in CP1252";
      // One undefined byte makes the whole text fail; the good characters around it are not
      // returned.
      EXPECT_FALSE(cp1252_to_utf8("ab" + byte + "cd").has_value());
    } else {
      EXPECT_EQ(cp1252_to_utf8(byte), characters[i]);
      EXPECT_EQ(utf8_to_cp1252(characters[i]), byte);
    }
  }
  EXPECT_EQ(cp1252_to_utf8("\x84Wasser\x93 \x80"), "„Wasser“ €");
}

TEST(Cp1252, EveryDefinedByteRoundTrips) {
  // Starts at 1 because a zero ends a text in the files. The counter is an int, since an unsigned
  // char would wrap to 0 and never reach 256.
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto utf8 = cp1252_to_utf8(byte);
    // Undefined bytes have no character to convert back; the test above covers them.
    if (!utf8) continue;
    SCOPED_TRACE(b);
    EXPECT_EQ(utf8_to_cp1252(*utf8), byte);
    // From 0xA0 on, a CP1252 byte equals its Unicode code point, which UTF-8 writes in two bytes:
    // 0xE4 becomes C3 A4. Below that the length varies, with "€" taking three.
    if (b >= 0xA0) {
      EXPECT_EQ(utf8->size(), 2u) << "Latin-1 range";
    }
  }
}

TEST(Cp1252, WhatItCannotHoldGivesNothing) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Two kinds of input: valid UTF-8 with a character that CP1252 lacks, and byte sequences that
  // are not valid UTF-8. Both must give no result and no substitute character. One such letter is
  // enough, since the ó in "Łódź" does exist in CP1252.
  const Case cases[]{
      {"Łódź", "letters outside CP1252"},   {"→", "arrow"},
      {"\xC2\x81", "U+0081, a C1 control"}, {"😀", "outside the BMP"},
      {"\xC3", "cut multibyte sequence"},   {"\xC3(", "bad continuation"},
      {"\xC0\xAF", "overlong form"},        {"\xED\xA0\x80", "surrogate"},
      {"\xFF", "no UTF-8 lead byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(utf8_to_cp1252(c.text).has_value());
  }
}

TEST_F(Data_Files, NamesAreDecodedFromCp1252) {
  // The bytes mix the range 0x80 to 0x9F with the Latin-1 range, so a reader that took the name
  // for plain Latin-1 would fail on the quotes, the euro sign and the dash.
  const fs::path file = write("STOFFE.DAT", medium_bytes("\x84\xD6l\x93 \x80 \x96 \xB0"));
  const auto names = read_medium_names(file);
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(names->front(), "„Öl“ € – °");
}

// --- The generators ----------------------------------------------------------

namespace {

// A fixed path, so that the system's interpreter runs and not whichever python3 comes first in
// PATH.
const char* const Debian_Python = "/usr/bin/python3";

// Tries the import in a process of its own; Python exits with a status other than 0 when a module
// cannot be imported. The path is checked first, so nothing is started where the interpreter is
// absent.
bool python_has_iapws() {
  if (!fs::exists(Debian_Python)) return false;
  return run_process(Debian_Python, {"-c", "import iapws"}).exit_status == 0;
}

}  // namespace

TEST_F(Data_Files, WaterFileAgreesWithIapws95) {
  if (!python_has_iapws()) GTEST_SKIP() << "needs /usr/bin/python3 with python3-iapws";
  const std::string script = std::string(ZAVROLIN_SOURCE_DIR) + "/tools/make_wasser_dat.py";
  const auto committed = run_process(Debian_Python, {script, "--check", (Source_Data / "WASSER.DAT").string()});
  EXPECT_EQ(committed.exit_status, 0) << committed.out << committed.err;

  // The check must notice a wrong digit: 5 °C density 999,966 shown as 998,9.
  std::string bytes = read_text(Source_Data / "WASSER.DAT");
  // Byte 24 is the density of record 1, 18 + 6, the one for 5 °C. This confirms the place before
  // it is overwritten, and also that the committed file was read at all.
  ASSERT_EQ(bytes.substr(24, 6), field("1000"));
  // Five bytes over "1000" and its first zero leave the sixth byte as the closing zero. The copy
  // is still well formed, so only the comparison of values can object to it.
  const fs::path wrong = write("WASSER.DAT", with_bytes_at(bytes, 24, "998,9"));
  const auto altered = run_process(Debian_Python, {script, "--check", wrong.string()});
  EXPECT_EQ(altered.exit_status, 1) << altered.out << altered.err;
  // Python also exits with status 1 on an uncaught exception, so the status alone would not show
  // that the wrong digit was found.
  EXPECT_NE(altered.out.find("5 degC: density '998,9'"), std::string::npos) << altered.out;
}

TEST(Generators, MediaFileIsWhatTheCsvGives) {
  // This generator is tested wherever the interpreter exists; the iapws module is asked for only
  // by the water test.
  if (!fs::exists(Debian_Python)) GTEST_SKIP() << "needs /usr/bin/python3";
  const auto result = run_process(Debian_Python, {std::string(ZAVROLIN_SOURCE_DIR) + "/tools/make_stoffe_dat.py",
                                                  "--check", (Source_Data / "STOFFE.DAT").string()});
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
}
