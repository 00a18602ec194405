// SPDX-License-Identifier: MIT
// The medium window: its controls, their limits, their names, and the texts
// a table delivers.
#include <QAccessible>

#include "core/text.h"
#include "widgets/field_filter.h"
#include "windows/medium_window.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

using Medium_Window_Test = Frame_Test;

// One row per field, checked against the widget, its label and its accessible name.
TEST_F(Medium_Window_Test, FieldsHaveTheirControlsPlacesTextsAndLimits) {
  struct Case {
    Medium_Field field;
    int id, label_id;
    QRect place;
    const char* text;
    int limit;
    // Holds no "&": the mnemonic mark of a label must not reach the spoken name.
    const char* name;  // as a screen reader reads it
  };
  // The limit counts characters and is wider than the starting text: "1,0" takes 3 of the 5
  // places.
  const Case cases[] = {
      {Medium_Field::name, 508, 1205, {150, 2, 150, 25}, "Wasser", 21, "Fördermedium"},
      {Medium_Field::volume_flow, 509, 1206, {510, 2, 50, 25}, "1,0", 5, "Volumenstrom V in m^3/h"},
      {Medium_Field::density, 510, 1207, {150, 30, 50, 25}, "999,8", 6, "Dichte in kg/m^3"},
      {Medium_Field::viscosity, 511, 1208, {510, 30, 50, 25}, "1000", 6, "Dyn.Viskos. in 10^-6 kg/ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QLineEdit* field = medium_field(c.field);
    ASSERT_NE(field, nullptr);
    // The lookup by number and the lookup by field must lead to the same widget, so the pointers
    // are compared.
    EXPECT_EQ(frame->medium_window()->control(c.id), field);
    EXPECT_EQ(frame->medium_window()->control(c.label_id), frame->medium_window()->field_label(c.field));
    EXPECT_EQ(field->geometry(), c.place);
    EXPECT_EQ(field->text().toStdString(), c.text);
    EXPECT_EQ(field_capacity(*field), c.limit);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name).toStdString(), c.name);
    const QLabel* label = frame->medium_window()->field_label(c.field);
    // The cast is needed because queryAccessibleInterface() takes a pointer to a non-const object.
    // Nothing is changed through it.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))
                     ->text(QAccessible::Name)
                     .contains(QLatin1Char('&')));
    // A QLabel with a buddy claims the Alt key of its mnemonic for itself, which would clash with
    // the frame's own key.
    EXPECT_EQ(label->buddy(), nullptr) << "Alt+6 to Alt+9 are the frame's";
  }
  EXPECT_EQ(frame->medium_window()->windowTitle().toStdString(), "Fördermedium");
  EXPECT_EQ(frame->medium_window()->field_label(Medium_Field::viscosity)->geometry(), QRect(310, 35, 250, 20));
}

// Of the 26 letters the last five, V to Z, find no room.
TEST_F(Medium_Window_Test, TheNameTakes21CharactersAndNoMore) {
  QLineEdit* name = medium_field(Medium_Field::name);
  name->clear();
  type_text(name, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  EXPECT_EQ(name->text().size(), 21);
}

// QString counts UTF-16 units, and an emoji takes two of them. Twenty letters and an emoji are 21
// characters but 22 units, so a limit counted in units would refuse a name that fits.
TEST_F(Medium_Window_Test, TheNameCountsCharactersNotUtf16Units) {
  // What is inserted (typed or pasted) at the cursor in a name holding
  // `start`, and what the name then holds.
  struct Insertion {
    std::string start;
    // Counted in characters; the loop turns it into Qt's position.
    int cursor;
    std::string inserted;
    std::string result;
    const char* why;
  };
  const std::string x20(20, 'x');
  // In the last row "ab" leaves room for 19 characters. Of the 25 z and the emoji, 19 z go in
  // between "a" and "b", which makes 21.
  const Insertion cases[] = {
      {x20, 20, "😀", x20 + "😀", "an emoji as the 21st character"},
      {x20 + "😀", 21, "y", x20 + "😀", "a 22nd character at the end is refused"},
      {x20 + "😀", 3, "y", x20 + "😀", "and in the middle"},
      {"", 0, "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", "a paste keeps the 21 characters that fit"},
      {"ab", 1, std::string(25, 'z') + "😀", "a" + std::string(19, 'z') + "b",
       "its end is left out, not the text after it"},
  };
  QLineEdit* name = medium_field(Medium_Field::name);
  for (const Insertion& c : cases) {
    SCOPED_TRACE(c.why);
    name->setText(QString::fromStdString(c.start));
    // Qt wants the cursor in UTF-16 units. Cursor 21 after twenty letters and an emoji becomes
    // position 22; passing 21 would point into the middle of the emoji.
    name->setCursorPosition(
        static_cast<int>(QString::fromStdString(text_left(c.start, static_cast<std::size_t>(c.cursor))).size()));
    name->insert(QString::fromStdString(c.inserted));
    EXPECT_EQ(name->text().toStdString(), c.result);
  }
}

// A table delivers name, density and viscosity, but the flow is the user's own entry and has to
// stay.
TEST_F(Medium_Window_Test, ShowMediumTextsLeavesTheVolumeFlowAlone) {
  medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("2,5"));
  frame->session().medium.medium_name = "Ethanol";
  frame->session().medium.density_text = "789,0";
  frame->session().medium.viscosity_text = "1200";
  // Differs from the 2,5 in the field, so that copying it by mistake would show.
  frame->session().medium.volume_flow_text = "9,9";
  frame->show_medium_texts();
  EXPECT_EQ(medium_field(Medium_Field::name)->text().toStdString(), "Ethanol");
  EXPECT_EQ(medium_field(Medium_Field::density)->text().toStdString(), "789,0");
  EXPECT_EQ(medium_field(Medium_Field::viscosity)->text().toStdString(), "1200");
  EXPECT_EQ(medium_field(Medium_Field::volume_flow)->text().toStdString(), "2,5");
}

}  // namespace
