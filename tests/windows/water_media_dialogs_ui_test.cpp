// SPDX-License-Identifier: MIT
// The water and media dialogs on screen: lists, display fields, take-over,
// the no-data refusal and the data files that cannot be read.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <array>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "fluid/data_files.h"
#include "model/session.h"
#include "windows/commands.h"
#include "windows/media_dialog.h"
#include "windows/medium_window.h"
#include "windows/water_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"
#include "support/modal_watch_ui.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the water and media dialogs against data files built byte by byte in a temporary folder,
// then checks the lists, the display fields, the return value and what reaches the session or the
// medium window. The path repeats: write the file, tell the watch which box to expect, then start
// the dialog or command, which returns only after that box has been answered. The first fixture
// calls the dialogs directly with a session of its own, the second goes through the frame's
// commands. A last test opens the delivered tables. Expected texts come from the same records as
// the file bytes.
const std::string Water_Caption = "Datenbank Wasser";
const std::string Media_Caption = "Datenbank Sonstige Medien";
const std::string Water_Message =
    "Die Datei \"WASSER.DAT\" kann nicht gelesen werden. Funktion kann daher nicht ausgeführt werden!";
const std::string Media_Message =
    "Die Datei \"STOFFE.DAT\" kann nicht gelesen werden. Funktion kann daher nicht ausgeführt werden!";
const std::string No_Data_Message =
    "Für die gewählte Temperatur sind leider keine Daten vorhanden. Bitte andere Temperatur wählen!";
// A medium's text at a temperature for which the table has no value. It is no number, yet the
// record still counts as readable: the dialog shows the blanks and refuses only the take-over.
const std::string Blanks = "     ";

// ---- Data files as the dialogs find them -------------------------------------

// A text field in Windows ANSI: the bytes, a zero, zeros up to size.
std::string field(std::string_view utf8, std::size_t size = Text_Field_Size) {
  // The size counts ANSI bytes, not UTF-8 ones: "Rüböl" takes seven bytes in UTF-8 but five here.
  // A text that cannot be converted becomes "?".
  std::string f = utf8_to_cp1252(utf8).value_or("?");
  // Pads a short text with zeros and cuts a long one. A text that fills size exactly ends up
  // without a closing zero.
  f.resize(size, '\0');
  return f;
}

// Record i of the water fixture: i · 5 °C, each text different.
Water_Record fixture_water(std::size_t i) {
  // Record 2 gives " 10", "988,2" and "1720". The temperature is padded to three characters, so 5
  // * i must not exceed three digits: beyond that 3 - t.size() would wrap around to a huge count.
  std::string t = std::to_string(5 * i);
  t.insert(0, 3 - t.size(), ' ');
  return {t, std::to_string(990 - i) + "," + std::to_string(i % 10), std::to_string(1800 - 40 * i)};
}

// Gives the whole table by default. A smaller count makes a table that is too short, and a second
// call appended to the first makes one that is too long.
std::string water_bytes(std::size_t count = Water_Record_Count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    const Water_Record r = fixture_water(i);
    bytes += field(r.temperature_text) + field(r.density_text) + field(r.viscosity_text);
  }
  return bytes;
}

// The order is the record's layout in the file: the name, then the densities from 0 to 100 °C,
// then the viscosities in the same order. Swapping the two loops would make the dialog show each
// value in the wrong field.
std::string medium_bytes(const Medium_Record& m) {
  std::string bytes = field(m.name, Medium_Name_Size);
  for (const std::string& d : m.density_texts) bytes += field(d);
  for (const std::string& v : m.viscosity_texts) bytes += field(v);
  return bytes;
}

// Three media; Ethanol has no viscosity at 100 °C, Glycerin no density.
const std::array<Medium_Record, 3> Fixture_Media{{
    {"Rüböl", {"921", "915", "902", "889", "876", "863"}, {"2500", "1200", "620", "330", "190", "120"}},
    {"Ethanol", {"806,3", "789,3", "772,1", "754,1", "735,2", "715,0"}, {"1786", "1189", "834", "592", "435", Blanks}},
    {"Glycerin", {"1273", "1261", "1249", "1237", "1225", Blanks}, {"99999", "1410", "284", "81", "32", "15"}},
}};

// The three media and ten bytes of a fourth, cut off.
std::string media_bytes() {
  std::string bytes;
  for (const Medium_Record& m : Fixture_Media) bytes += medium_bytes(m);
  return bytes + medium_bytes(Fixture_Media[0]).substr(0, 10);
}

// The fixed seed gives the same garbage on every run, so a failure can be repeated.
std::string random_bytes(std::size_t size) {
  std::mt19937 gen(99);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
  return bytes;
}

// ---- Reaching into a running dialog -------------------------------------------

QListWidget* list_of(QDialog& d, int id) { return d.findChild<QListWidget*>(QStringLiteral("control_%1").arg(id)); }
// Controls are found by object name, "control_" and the id. The result is null when no line edit
// has that name, also when the id belongs to another kind of control.
QLineEdit* field_of(QDialog& d, int id) { return d.findChild<QLineEdit*>(QStringLiteral("control_%1").arg(id)); }
// A missing field gives a text of its own, so a comparison fails with a readable message and is
// not mistaken for an empty field.
std::string text_of(QDialog& d, int id) {
  QLineEdit* f = field_of(d, id);
  return f ? f->text().toStdString() : "(no field)";
}

// A null list gives no entries, so comparing with a non-empty expectation fails without a crash.
std::vector<std::string> entries(QListWidget* list) {
  std::vector<std::string> texts;
  if (!list) return texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

// Compares the texts exactly, with their decimal commas and blanks. The volume flow must still be
// the default one, as neither table has a value for it.
void expect_medium(const Medium_Data& medium, const std::string& name, const std::string& density,
                   const std::string& viscosity) {
  EXPECT_EQ(medium.medium_name, name);
  EXPECT_EQ(medium.density_text, density);
  EXPECT_EQ(medium.viscosity_text, viscosity);
  EXPECT_EQ(medium.volume_flow_text, Medium_Data{}.volume_flow_text);
}

// Holds only for a session that started out fresh: it compares with a default Medium_Data, not
// with a copy taken before the dialog ran.
void expect_unchanged(const Session& session) {
  const Medium_Data initial;
  expect_medium(session.medium, initial.medium_name, initial.density_text, initial.viscosity_text);
  EXPECT_FALSE(session.selection_changed);
}

// ---- The dialogs run on their own -----------------------------------------------

class Medium_Table_Dialog_Test : public testing::Test {
 protected:
  // An expected box that never came would otherwise go unnoticed, so whatever is still pending at
  // the end fails the test.
  void TearDown() override {
    EXPECT_EQ(watch.pending(), 0u) << "boxes that did not appear";
    settle();
  }

  // Runs a dialog; action works on it once it shows.
  int water(std::function<void(QDialog&)> action) {
    // The expectation has to stand before the dialog runs, because the call below does not return
    // until the dialog is closed. An empty action registers nothing, which suits files that must
    // not open a dialog at all.
    if (action) watch.expect_dialog(Water_Caption, std::move(action));
    return run_water_dialog(nullptr, session, {dir.path()});
  }
  // Works as water does, with the other caption. The file is looked for in dir, so a test must
  // write it first.
  int media(std::function<void(QDialog&)> action) {
    if (action) watch.expect_dialog(Media_Caption, std::move(action));
    return run_media_dialog(nullptr, session, {dir.path()});
  }

  Temp_Folder dir{"zavrolin-media"};
  // GoogleTest builds a new fixture for each test, but not for each round of a loop inside one.
  // Tests that take data over in a loop therefore reset the session themselves.
  Session session;
  Modal_Watch watch;
};

TEST_F(Medium_Table_Dialog_Test, WaterListsTheTemperaturesAndShowsTheSelectedRecord) {
  dir.write(Water_File_Name, water_bytes() + water_bytes(2));  // records after the 21st are not read
  const int result = water([](QDialog& d) {
    QListWidget* temperatures = list_of(d, Water_Temperature_List);
    ASSERT_NE(temperatures, nullptr);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < Water_Record_Count; ++i) expected.push_back(fixture_water(i).temperature_text);
    EXPECT_EQ(entries(temperatures), expected);
    EXPECT_EQ(temperatures->currentRow(), 0);
    EXPECT_EQ(text_of(d, Water_Density_Field), fixture_water(0).density_text);
    EXPECT_EQ(text_of(d, Water_Viscosity_Field), fixture_water(0).viscosity_text);
    EXPECT_FALSE(field_of(d, Water_Density_Field)->isEnabled());

    // Jumps to the last row, the middle and back to the first, so the fields have to follow the
    // selection in both directions. Row 7, for example, must show "983,7" and "1520".
    for (int row : {20, 7, 0}) {
      SCOPED_TRACE(row);
      temperatures->setCurrentRow(row);
      EXPECT_EQ(text_of(d, Water_Density_Field), fixture_water(static_cast<std::size_t>(row)).density_text);
      EXPECT_EQ(text_of(d, Water_Viscosity_Field), fixture_water(static_cast<std::size_t>(row)).viscosity_text);
    }
    // Leaves a row other than the first selected, so that Abbrechen is tested after a real choice.
    // The session must still hold its initial values.
    temperatures->setCurrentRow(7);
    click_button(d, "Abbrechen");
  });
  EXPECT_EQ(result, Cancel_Id);
  expect_unchanged(session);
}

// Goes by the keyboard where the other tests set the row directly. Two steps down from row 0 reach
// row 2, the record for 10 °C with "988,2" and "1720".
TEST_F(Medium_Table_Dialog_Test, WaterTakeOverOfTheThirdEntry) {
  dir.write(Water_File_Name, water_bytes());
  const int result = water([](QDialog& d) {
    QListWidget* temperatures = list_of(d, Water_Temperature_List);
    temperatures->setFocus();
    press_key(temperatures, Qt::Key_Down);
    press_key(temperatures, Qt::Key_Down);
    EXPECT_EQ(temperatures->currentRow(), 2);
    click_button(d, "Daten übernehmen");
  });
  EXPECT_EQ(result, Ok_Id);
  expect_medium(session.medium, "Wasser", fixture_water(2).density_text, fixture_water(2).viscosity_text);
  EXPECT_TRUE(session.selection_changed);
}

TEST_F(Medium_Table_Dialog_Test, MediaListsEveryWholeRecordAndTheSixTemperatures) {
  dir.write(Media_File_Name, media_bytes());
  // Checks the fixture itself before the dialog sees it. If the fields did not add up to
  // Medium_Record_Size, the records would be read shifted and the failures below would point at
  // the dialog.
  ASSERT_EQ(fs::file_size(dir.path() / Media_File_Name), 3 * Medium_Record_Size + 10);
  const int result = media([](QDialog& d) {
    QListWidget* media = list_of(d, Media_List);
    QListWidget* temperatures = list_of(d, Media_Temperature_List);
    ASSERT_TRUE(media && temperatures);
    // The ten bytes after the third record must neither appear as a fourth entry nor make the file
    // unreadable.
    EXPECT_EQ(entries(media), (std::vector<std::string>{"Rüböl", "Ethanol", "Glycerin"}));
    EXPECT_EQ(entries(temperatures), (std::vector<std::string>{"  0", " 20", " 40", " 60", " 80", "100"}));
    EXPECT_EQ(media->currentRow(), 0);
    EXPECT_EQ(temperatures->currentRow(), 0);
    EXPECT_EQ(text_of(d, Media_Density_Field), "921");
    EXPECT_EQ(text_of(d, Media_Viscosity_Field), "2500");

    // A change of temperature keeps the medium, a change of medium the
    // temperature.
    temperatures->setCurrentRow(2);
    EXPECT_EQ(text_of(d, Media_Density_Field), "902");
    EXPECT_EQ(text_of(d, Media_Viscosity_Field), "620");
    // The temperature stays on row 2, 40 °C, so Ethanol must show its third pair, "772,1" and
    // "834", and not the first.
    media->setCurrentRow(1);
    EXPECT_EQ(text_of(d, Media_Density_Field), "772,1");
    EXPECT_EQ(text_of(d, Media_Viscosity_Field), "834");
    click_button(d, "Abbrechen");
  });
  EXPECT_EQ(result, Cancel_Id);
  expect_unchanged(session);
}

TEST_F(Medium_Table_Dialog_Test, MediaTakeOverWritesNameAndTextsOfTheRecord) {
  dir.write(Media_File_Name, media_bytes());
  const int result = media([](QDialog& d) {
    list_of(d, Media_List)->setCurrentRow(0);
    // Row 4 is 80 °C, the fifth text of each series: "876" and "190" for Rüböl.
    list_of(d, Media_Temperature_List)->setCurrentRow(4);
    click_button(d, "Daten übernehmen");
  });
  EXPECT_EQ(result, Ok_Id);
  expect_medium(session.medium, "Rüböl", "876", "190");
  EXPECT_TRUE(session.selection_changed);
}

// Five blanks in either field: the no-data message, and the dialog stays
// open for another choice.
TEST_F(Medium_Table_Dialog_Test, MediaWithoutValueAtTheTemperatureRefusesTheTakeOver) {
  struct Case {
    int medium;
    const char* why;
  };
  const Case cases[] = {{1, "no viscosity at 100 °C"}, {2, "no density at 100 °C"}};
  dir.write(Media_File_Name, media_bytes());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The round before ended with a take-over, which filled the medium and set selection_changed.
    // Without a fresh session expect_unchanged below would fail in the second round.
    session = Session{};
    const Medium_Record& record = Fixture_Media[static_cast<std::size_t>(c.medium)];
    const int result = media([this, &c, &record](QDialog& d) {
      list_of(d, Media_List)->setCurrentRow(c.medium);
      list_of(d, Media_Temperature_List)->setCurrentRow(5);
      EXPECT_EQ(text_of(d, Media_Density_Field), record.density_texts[5]);
      EXPECT_EQ(text_of(d, Media_Viscosity_Field), record.viscosity_texts[5]);
      // Must come before the click: the message box is modal, so click_button returns only once
      // the watch has answered it.
      watch.expect_message("Fehler", No_Data_Message);
      click_button(d, "Daten übernehmen");
      // Nothing pending means that the message did appear during the click. The session is checked
      // at this point as well, since the take-over further down would hide a value written too
      // early.
      EXPECT_EQ(watch.pending(), 0u);
      EXPECT_TRUE(d.isVisible()) << "the dialog closed after the no-data message";
      expect_unchanged(session);

      // At 80 °C both media have both values, "735,2" and "435" for Ethanol, "1225" and "32" for
      // Glycerin. The same dialog must accept them after its refusal.
      list_of(d, Media_Temperature_List)->setCurrentRow(4);
      click_button(d, "Daten übernehmen");
    });
    EXPECT_EQ(result, Ok_Id);
    expect_medium(session.medium, record.name, record.density_texts[4], record.viscosity_texts[4]);
  }
}

TEST_F(Medium_Table_Dialog_Test, MediaChangeOfMediumAfterTheFileWentBadClosesTheDialog) {
  struct Case {
    std::function<void(const Temp_Folder&)> spoil;
    const char* why;
  };
  // Three ways to lose the second record while the dialog is open. The garbage is as long as three
  // whole records, so the length of the file does not give it away and the contents have to be
  // checked.
  const Case cases[] = {
      {[](const Temp_Folder& d) { d.remove(Media_File_Name); }, "removed"},
      {[](const Temp_Folder& d) { d.write(Media_File_Name, medium_bytes(Fixture_Media[0])); }, "one record left"},
      {[](const Temp_Folder& d) { d.write(Media_File_Name, random_bytes(3 * Medium_Record_Size)); }, "garbage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    session = Session{};
    // Each round spoils the file, so it is written whole again before the next dialog opens.
    dir.write(Media_File_Name, media_bytes());
    const int result = media([this, &c](QDialog& d) {
      c.spoil(dir);
      // A change of temperature works from the record in hand.
      list_of(d, Media_Temperature_List)->setCurrentRow(1);
      EXPECT_EQ(text_of(d, Media_Density_Field), "915");

      // Choosing another medium reads the file again, and that is where the damage shows. The
      // expectation comes first because the message appears inside setCurrentRow.
      watch.expect_message("Fehler", Media_Message);
      list_of(d, Media_List)->setCurrentRow(1);
      EXPECT_EQ(watch.pending(), 0u);
      // A dialog left open would keep media from returning and the test would hang, so it is
      // closed by hand after the failure is noted.
      if (d.isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        click_button(d, "Abbrechen");
      }
    });
    EXPECT_EQ(result, Cancel_Id);
    expect_unchanged(session);
  }
}

// Whatever is wrong with the file: its message, the dialog never shows,
// the medium stays as it was.
TEST_F(Medium_Table_Dialog_Test, UnreadableFilesGiveTheirMessageAndCancel) {
  struct Case {
    std::string_view file;
    std::function<void(const Temp_Folder&, std::string_view)> make;
    const char* why;
  };
  // Returns a function that keeps its own copy of the bytes, so the cases may be built from
  // temporaries and run later in the loop.
  const auto write = [](std::string bytes) {
    return [bytes](const Temp_Folder& d, std::string_view name) { d.write(name, bytes); };
  };
  const auto missing = [](const Temp_Folder&, std::string_view) {};
  const auto folder = [](const Temp_Folder& d, std::string_view name) { fs::create_directory(d.path() / name); };
  std::string bad_number = water_bytes();
  bad_number.replace(5 * Water_Record_Size + Text_Field_Size, 4, std::string("ab,c\0", 5));
  std::string media_bad_second = media_bytes();
  // The offset skips the first record and the second one's name, so the first density of Ethanol
  // is hit. The first record stays good: one damaged record further on is enough to refuse the
  // whole file.
  media_bad_second.replace(Medium_Record_Size + Medium_Name_Size, Text_Field_Size, "999999");  // no zero byte
  // The short water files differ in kind: 20 records end on a record boundary but miss the last
  // temperature, while the cut one ends inside record 21. Both must be refused, unlike the media
  // file, whose number of records is not fixed.
  const Case cases[] = {
      {Water_File_Name, missing, "water: missing"},
      {Water_File_Name, folder, "water: a folder of that name"},
      {Water_File_Name, write(""), "water: empty"},
      {Water_File_Name, write(water_bytes(20)), "water: 20 records"},
      {Water_File_Name, write(water_bytes().substr(0, 20 * Water_Record_Size + 9)), "water: cut inside record 21"},
      {Water_File_Name, write(bad_number), "water: a density that is no number"},
      {Water_File_Name, write(random_bytes(2000)), "water: garbage"},
      {Media_File_Name, missing, "media: missing"},
      {Media_File_Name, write(""), "media: empty"},
      {Media_File_Name, write(media_bytes().substr(0, Medium_Record_Size - 1)), "media: less than one record"},
      {Media_File_Name, write(media_bad_second), "media: the second record damaged"},
      {Media_File_Name, write(random_bytes(2000)), "media: garbage"},
      {Media_File_Name, write(water_bytes()), "media: a water table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Clears both names, so no case starts with the file or folder that the one before it left
    // behind.
    dir.remove(Water_File_Name);
    dir.remove(Media_File_Name);
    c.make(dir, c.file);
    const bool is_water = c.file == Water_File_Name;
    watch.expect_message("Fehler", is_water ? Water_Message : Media_Message);
    // No action: the dialog itself showing would be an unexpected box.
    const int result = is_water ? water(nullptr) : media(nullptr);
    EXPECT_EQ(result, Cancel_Id);
    EXPECT_EQ(watch.pending(), 0u);
    expect_unchanged(session);
  }
}

// The right end of the ink of each row of a list that is not selected.
std::vector<int> right_ends_of_rows(QListWidget& list) {
  // Grabs the viewport alone, so the coordinates of visualItemRect fit the picture and neither
  // frame nor scroll bar is taken for ink.
  const QImage image = list.viewport()->grab().toImage();
  const QColor background = list.palette().color(QPalette::Base);
  std::vector<int> ends;
  for (int r = 0; r < list.count(); ++r) {
    const QRect row = list.visualItemRect(list.item(r));
    // The selected row is filled with the highlight colour, which would count as ink across its
    // whole width. A row that is only partly visible is skipped too, as its pixels are not all in
    // the picture.
    if (r == list.currentRow() || !list.viewport()->rect().contains(row)) continue;
    // Stays -1 for a row without any ink.
    int end = -1;
    // The picture can have more pixels than the widget has units on a scaled screen. With a
    // viewport 100 wide and a picture of 200, x = 40 is looked up at pixel 80, while end stays in
    // widget units.
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x <= row.right(); ++x)
        if (image.pixelColor(x * image.width() / list.viewport()->width(),
                             y * image.height() / list.viewport()->height()) != background)
          end = std::max(end, x);
    ends.push_back(end);
  }
  return ends;
}

// Temperatures stand right-aligned, their digits in columns, in lists that
// show whole rows; the entries keep their texts with their blanks.
TEST_F(Medium_Table_Dialog_Test, TemperatureListsAlignTheirDigitsAndShowWholeRows) {
  dir.write(Water_File_Name, water_bytes());
  dir.write(Media_File_Name, media_bytes());
  const auto check = [](QDialog& d, int list_id) {
    QListWidget* temperatures = list_of(d, list_id);
    ASSERT_NE(temperatures, nullptr);
    const int row = temperatures->sizeHintForRow(0);
    // The viewport must be a whole multiple of the row height. With rows of 16, a height of 96
    // passes and one of 100 leaves 4 over.
    EXPECT_EQ(temperatures->viewport()->height() % row, 0) << "a row cut at the bottom";
    EXPECT_GE(temperatures->viewport()->height() / row, 2);
    const std::vector<int> ends = right_ends_of_rows(*temperatures);
    // One row would agree with itself, so two unselected ones are needed before the comparison
    // says anything.
    ASSERT_GE(ends.size(), 2u);
    for (int end : ends) EXPECT_EQ(end, ends.front());
    // Equal ends alone would also come from left-aligned texts of equal width, so the position in
    // the list is checked as well.
    EXPECT_GT(ends.front(), temperatures->viewport()->width() / 2) << "the numbers stand at the right";
  };
  water([&](QDialog& d) {
    EXPECT_EQ(list_of(d, Water_Temperature_List)->item(0)->text().toStdString(), fixture_water(0).temperature_text);
    check(d, Water_Temperature_List);
    click_button(d, "Abbrechen");
  });
  media([&](QDialog& d) {
    EXPECT_EQ(list_of(d, Media_Temperature_List)->item(0)->text().toStdString(), "  0");
    check(d, Media_Temperature_List);
    QListWidget* names = list_of(d, Media_List);
    EXPECT_EQ(names->viewport()->height() % names->sizeHintForRow(0), 0);
    click_button(d, "Abbrechen");
  });
}

// Every control inside the dialog and none on another, as built.
TEST_F(Medium_Table_Dialog_Test, ControlsDoNotOverlap) {
  // The dialogs are built from their templates but never run, so neither data files nor the watch
  // are needed.
  for (const Dialog_Template* t : {&Water_Dialog_Template, &Media_Dialog_Template}) {
    SCOPED_TRACE(std::string(t->name));
    Template_Dialog d(nullptr, *t);
    const QRect client = d.rect();
    std::vector<std::pair<int, QRect>> placed;
    for (const Control_Template& c : t->controls) {
      const QRect r = d.control(c.id)->geometry();
      EXPECT_TRUE(client.contains(r)) << "control " << c.id << " leaves the dialog";
      // Comparing each control with those placed before it covers every pair once. Controls that
      // merely touch pass, because QRect::intersects needs a shared pixel.
      for (const auto& [id, other] : placed)
        EXPECT_FALSE(r.intersects(other)) << "controls " << id << " and " << c.id << " overlap";
      placed.emplace_back(c.id, r);
    }
  }
}

// ---- Commands 301 and 302 from the frame ------------------------------------------

class Medium_Table_Command_Test : public Frame_Test {
 protected:
  void SetUp() override {
    Frame_Test::SetUp();
    dir.write(Water_File_Name, water_bytes());
    dir.write(Media_File_Name, media_bytes());
    // The commands get the folder, not the contents. The files are read when a command runs, which
    // is why a test may still change them after this set-up.
    register_medium_table_commands(*frame, {dir.path()});
    // The user's own volume flow, which no table touches.
    medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("2,5"));
  }

  // Reads the field on screen and not the session, so the tests see what the user would see.
  std::string window_text(Medium_Field field) const { return medium_field(field)->text().toStdString(); }

  Temp_Folder dir{"zavrolin-media"};
};

TEST_F(Medium_Table_Command_Test, WaterTakeOverOfTheThirdEntryFillsTheMediumWindow) {
  // A name typed beforehand shows that the take-over replaces text already in the window.
  medium_field(Medium_Field::name)->setText(QStringLiteral("Öl"));
  watch->expect_dialog(Water_Caption, [](QDialog& d) {
    list_of(d, Water_Temperature_List)->setCurrentRow(2);
    click_button(d, "Daten übernehmen");
  });
  frame->command(Command::water_table);
  EXPECT_EQ(watch->pending(), 0u);
  EXPECT_EQ(window_text(Medium_Field::name), "Wasser");
  EXPECT_EQ(window_text(Medium_Field::density), fixture_water(2).density_text);
  EXPECT_EQ(window_text(Medium_Field::viscosity), fixture_water(2).viscosity_text);
  EXPECT_EQ(window_text(Medium_Field::volume_flow), "2,5");
  // The dialog itself sets this flag on a take-over, as the tests of the first fixture show. When
  // the command returns, the texts are in the window and the flag must be down again.
  EXPECT_FALSE(frame->session().selection_changed);
}

TEST_F(Medium_Table_Command_Test, MediaTakeOverFillsTheMediumWindow) {
  watch->expect_dialog(Media_Caption, [](QDialog& d) {
    // Row 2 with row 1 is Glycerin at 20 °C, so the second text of each series is expected.
    list_of(d, Media_List)->setCurrentRow(2);
    list_of(d, Media_Temperature_List)->setCurrentRow(1);
    click_button(d, "Daten übernehmen");
  });
  frame->command(Command::media_table);
  EXPECT_EQ(watch->pending(), 0u);
  EXPECT_EQ(window_text(Medium_Field::name), "Glycerin");
  EXPECT_EQ(window_text(Medium_Field::density), "1261");
  EXPECT_EQ(window_text(Medium_Field::viscosity), "1410");
  EXPECT_EQ(window_text(Medium_Field::volume_flow), "2,5");
  EXPECT_FALSE(frame->session().selection_changed);
}

// Abbrechen, Escape, and a file that cannot be read: the typed texts stay.
TEST_F(Medium_Table_Command_Test, NothingTakenOverLeavesTheMediumWindowAlone) {
  struct Case {
    int command;
    std::function<void()> answer;
    const char* why;
  };
  // The order matters: the cases that remove or empty a file do not put it back, so they come
  // after the case that opens a dialog on the same file.
  const Case cases[] = {
      {Command::water_table,
       [this] {
         watch->expect_dialog(Water_Caption, [](QDialog& d) {
           list_of(d, Water_Temperature_List)->setCurrentRow(4);
           click_button(d, "Abbrechen");
         });
       },
       "water: Abbrechen"},
      {Command::media_table,
       [this] {
         watch->expect_dialog(Media_Caption, [](QDialog& d) {
           list_of(d, Media_List)->setCurrentRow(1);
           // The key goes to the list, where the focus would be, and still has to close the
           // dialog.
           press_key(list_of(d, Media_List), Qt::Key_Escape);
         });
       },
       "media: Escape"},
      {Command::water_table,
       [this] {
         dir.remove(Water_File_Name);
         watch->expect_message("Fehler", Water_Message);
       },
       "water: no file"},
      {Command::media_table,
       [this] {
         dir.write(Media_File_Name, "");
         watch->expect_message("Fehler", Media_Message);
       },
       "media: empty file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    medium_field(Medium_Field::name)->setText(QStringLiteral("Öl"));
    medium_field(Medium_Field::density)->setText(QStringLiteral("870"));
    medium_field(Medium_Field::viscosity)->setText(QStringLiteral("12000"));
    // Prepares the expected box and, in the last two cases, spoils the file. It has to run before
    // the command, which blocks until the box is answered.
    c.answer();
    frame->command(c.command);
    EXPECT_EQ(watch->pending(), 0u);
    EXPECT_EQ(window_text(Medium_Field::name), "Öl");
    EXPECT_EQ(window_text(Medium_Field::density), "870");
    EXPECT_EQ(window_text(Medium_Field::viscosity), "12000");
    EXPECT_EQ(window_text(Medium_Field::volume_flow), "2,5");
    EXPECT_FALSE(frame->session().selection_changed);
    const Medium_Data initial;
    // The name typed into the window must not have slipped into the session either, which still
    // holds its default.
    EXPECT_EQ(frame->session().medium.medium_name, initial.medium_name);
  }
}

// The tables delivered with the program, as the program finds them.
TEST(Medium_Table_Data, DeliveredFilesOpenInBothDialogs) {
  const std::vector<fs::path> dirs{fs::path(ZAVROLIN_SOURCE_DIR) / "data"};
  Session session;
  Modal_Watch watch;
  watch.expect_dialog(Water_Caption, [](QDialog& d) {
    EXPECT_EQ(list_of(d, Water_Temperature_List)->count(), 21);
    EXPECT_EQ(list_of(d, Water_Temperature_List)->item(0)->text().toStdString(), "  0");
    // Takes the last of the 21 rows, so a delivered table with a damaged end would show up here.
    list_of(d, Water_Temperature_List)->setCurrentRow(20);
    EXPECT_FALSE(text_of(d, Water_Density_Field).empty());
    click_button(d, "Daten übernehmen");
  });
  EXPECT_EQ(run_water_dialog(nullptr, session, dirs), Ok_Id);
  // The session holds texts, so being filled is not enough: they have to parse as numbers to be of
  // use.
  EXPECT_TRUE(parse_real(session.medium.density_text).ok());
  EXPECT_TRUE(parse_real(session.medium.viscosity_text).ok());

  watch.expect_dialog(Media_Caption, [](QDialog& d) {
    EXPECT_GT(list_of(d, Media_List)->count(), 1);
    click_button(d, "Abbrechen");
  });
  // Uses the same session as the water dialog, so it starts with a medium already taken over.
  EXPECT_EQ(run_media_dialog(nullptr, session, dirs), Cancel_Id);
  EXPECT_EQ(watch.pending(), 0u);
}

}  // namespace
