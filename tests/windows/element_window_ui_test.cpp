// SPDX-License-Identifier: MIT
// The element window built for a selection: places, limits, choice, picture,
// and the names a screen reader reads.
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>

#include "element/catalogue.h"
#include "model/session.h"
#include "widgets/field_filter.h"
#include "widgets/screen_fonts.h"
#include "widgets/window_3d.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Shows one element after another in the frame's element window and checks what appears there:
// positions, the choice frame, accessible names, default texts, heading widths and pictures. A
// test that needs a particular element calls select(), which writes the selection into the
// session, has the frame rebuild the window and lets pending events finish. The widgets are then
// read through the reference it returns. Session and window are shared within a test, so a later
// select() replaces what an earlier one showed. The free helpers read accessible names, swap the
// application font and measure labels against fields.
class Element_Window_Test : public Frame_Test {
 protected:
  Element_Window& select(Element_Selection selection) {
    frame->session().selection = selection;
    frame->rebuild_element_window();
    settle();
    // Fetched only after the rebuild, so the caller gets the window as it stands for the new
    // selection.
    return *frame->element_window();
  }
};

TEST_F(Element_Window_Test, FourFieldKindsStackTheirPairs30PixelsApart) {
  Element_Window& w = select({4, 4});
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    // Row n starts 30 * (n - 1) below row 1: for n = 4 the label is at y 100 and its field at y
    // 95. The field begins 5 higher because it is 25 high and the label 16.
    EXPECT_EQ(w.field_label(n)->geometry(), QRect(280, 10 + 30 * (n - 1), 210, 16));
    EXPECT_EQ(w.field(n)->geometry(), QRect(505, 5 + 30 * (n - 1), 50, 25));
    EXPECT_EQ(field_capacity(*w.field(n)), 5);
  }
  EXPECT_EQ(w.first_option(), nullptr) << "the surface question has no controls";
  EXPECT_EQ(w.heading()->text().toStdString(), element_title(4, 4));
}

TEST_F(Element_Window_Test, TheChoiceOf93SitsInTheLowerPlaceWithTheFirstOptionChecked) {
  Element_Window& w = select({9, 3});
  ASSERT_NE(w.choice_frame(), nullptr);
  EXPECT_EQ(w.choice_frame()->geometry(), QRect(280, 62, 200, 70));
  // The options lie 30 to the right of the frame's corner and 20 and 40 below it, so the second
  // starts where the first, 20 high, ends.
  EXPECT_EQ(w.first_option()->geometry(), QRect(310, 82, 150, 20));
  EXPECT_EQ(w.second_option()->geometry(), QRect(310, 102, 150, 20));
  EXPECT_TRUE(w.first_option()->isChecked());
  EXPECT_EQ(w.field(3), nullptr);
  // The upper place differs only in y, 50 instead of 62. w is not read again after this second
  // rebuild.
  Element_Window& upper = select({2, 1});
  EXPECT_EQ(upper.choice_frame()->geometry(), QRect(280, 50, 200, 70));
}

// What a screen reader reads for a widget.
std::string accessible_name(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  // A widget without an accessible interface gives "(none)", so a name comparison fails with a
  // readable text instead of dereferencing null.
  return face ? face->text(QAccessible::Name).toStdString() : "(none)";
}

TEST_F(Element_Window_Test, EveryFieldIsNamedAfterItsLabelAndTheNamesFollowARebuild) {
  struct Case {
    Element_Selection selection;
    std::vector<std::string> names;
  };
  // 1.1 comes before and after 1.2, so the third field must appear and vanish again, and the first
  // two names must change back.
  const Case cases[] = {
      {{1, 1}, {"Rohrdurchmesser D in mm", "Rohrlänge L in Meter"}},
      {{1, 2}, {"Rohrbreite B in mm", "Rohrhöhe H in mm", "Rohrlänge L in Meter"}},
      {{1, 1}, {"Rohrdurchmesser D in mm", "Rohrlänge L in Meter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(element_code_text(c.selection));
    Element_Window& w = select(c.selection);
    for (int n = 1; n <= Max_Fields; ++n) {
      SCOPED_TRACE(n);
      // Past the expected names there must be no field at all: for 1.1, with two names, field 3 is
      // null.
      if (static_cast<std::size_t>(n) > c.names.size()) {
        EXPECT_EQ(w.field(n), nullptr);
        continue;
      }
      EXPECT_EQ(accessible_name(w.field(n)), c.names[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(accessible_name(w.field_label(n)).find('&'), std::string::npos) << accessible_name(w.field_label(n));
      // A buddy would make Qt take the label's mnemonic as a shortcut into the field, competing
      // with the frame for the same Alt key.
      EXPECT_TRUE(w.field_label(n)->buddy() == nullptr) << "Alt+" << n << " is the frame's";
    }
  }
  // Every kind's fields, each with its label's words.
  for (Element_Group group = 1; group <= Group_Count; ++group)
    for (Element_Kind kind = 1; kind <= kind_count(group); ++kind) {
      SCOPED_TRACE(element_code_text({group, kind}));
      Element_Window& w = select({group, kind});
      // The loop relies on field(n) being null for the first number after the kind's last field.
      for (int n = 1; w.field(n); ++n) {
        const std::string name = accessible_name(w.field(n));
        ASSERT_FALSE(name.empty());
        // The name has to be a piece of the label's text, but without the mnemonic sign, colon,
        // tab or leading digit that the label itself may carry.
        EXPECT_NE(w.field_label(n)->text().toStdString().find(name), std::string::npos) << name;
        EXPECT_EQ(name.find_first_of("&:\t"), std::string::npos) << name;
        // The cast matters because names are UTF-8: a byte of an umlaut can be negative as char,
        // which std::isdigit does not accept.
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(name.front()))) << name;
      }
    }
}

TEST_F(Element_Window_Test, ASixthCharacterCannotBeTyped) {
  QLineEdit* field = element_field(1);
  field->clear();
  // Six characters are typed and the last is dropped, in line with the capacity of 5 that the
  // four-field test reads.
  type_text(field, QStringLiteral("123456"));
  EXPECT_EQ(field->text().toStdString(), "12345");
}

TEST_F(Element_Window_Test, RebuildingRestoresTheDefaultsAndTheWindowStaysPut) {
  const std::string default_text = element_field(1)->text().toStdString();
  element_field(1)->setText(QStringLiteral("77"));
  // Both the widget and the session's input are changed, so the rebuild has to restore both.
  // default_text was read before any select(), so the comparison also needs the fixture to start
  // with the same default in field 1 as 1.1.
  frame->session().inputs.field(1).text = "77";
  Element_Window& w = select({1, 1});
  EXPECT_EQ(w.field(1)->text().toStdString(), default_text);
  EXPECT_EQ(frame->session().inputs.field(1).text, default_text);
  EXPECT_EQ(w.windowTitle().toStdString(), "Rohrleitungselement");
  EXPECT_EQ(w.geometry().topLeft(), QPoint(0, 0));
}

TEST_F(Element_Window_Test, TheUserCannotCloseIt) {
  frame->element_window()->close();
  // Lets a deletion triggered by the close take effect before the window is looked for again.
  settle();
  ASSERT_NE(frame->element_window(), nullptr);
  EXPECT_TRUE(frame->element_window()->isVisible());
}

TEST_F(Element_Window_Test, EveryHeadingEndsBeforeLabel1InTitleFont) {
  for (Element_Group group = 1; group <= 10; ++group)
    for (Element_Kind kind = 1; kind <= kind_count(group); ++kind) {
      Element_Window& w = select({group, kind});
      SCOPED_TRACE(element_title(group, kind));
      const auto* heading = static_cast<const Static_3D*>(w.heading());
      EXPECT_EQ(heading->font(), screen_fonts().title_font);
      // The end is computed from the text's own width, since the widget may be wider than what it
      // shows.
      const int end = heading->x() + QFontMetrics(heading->font()).horizontalAdvance(heading->plain_text());
      // Label 1 starts at 280; the heading's last letter stays clear of it.
      EXPECT_LT(end, 280);
    }
}

// A desktop font above 16 pixels for one test: the fonts are measured again
// with it, and again without it at the end.
class Large_System_Font {
 public:
  // The old font is copied first. The screen fonts are measured after setFont(), because they have
  // to be derived from the new application font.
  Large_System_Font() : desktop_(QApplication::font()) {
    QFont large = desktop_;
    large.setPixelSize(20);
    QApplication::setFont(large);
    set_up_screen_fonts();
  }
  // Runs even when an ASSERT leaves the test early, so later tests in the process get the desktop
  // font back.
  ~Large_System_Font() {
    QApplication::setFont(desktop_);
    set_up_screen_fonts();
  }

 private:
  QFont desktop_;
};

// The label's whole text: its foot inside its place, its last letter before
// its field.
void expect_whole_before(const QLabel* label, const QWidget* field) {
  const QFontMetrics metrics(label->font());
  const QString text = static_cast<const Static_3D*>(label)->plain_text();
  SCOPED_TRACE(text.toStdString());
  EXPECT_LE(metrics.height(), label->height());
  // In the element window a label at x 280 with its field at 505 may have text up to 225 pixels
  // wide, 15 more than the label's own 210.
  EXPECT_LE(label->x() + metrics.horizontalAdvance(text), field->x());
}

TEST_F(Element_Window_Test, WithALargeSystemFontEveryLabelIsWholeBeforeItsField) {
  // Has to exist before the first select(), so that the windows below are built with the large
  // font, and it lasts to the end of the test.
  const Large_System_Font large;
  ASSERT_TRUE(screen_fonts().large_fonts);
  ASSERT_TRUE(screen_fonts().field_font.has_value());
  EXPECT_LE(QFontMetrics(*screen_fonts().field_font).height(), 15) << "\"Helv\" 15 pixels high, the whole cell";
  for (Element_Group group = 1; group <= 10; ++group)
    for (Element_Kind kind = 1; kind <= kind_count(group); ++kind) {
      Element_Window& w = select({group, kind});
      SCOPED_TRACE(element_title(group, kind));
      for (int n = 1; n <= Max_Fields && w.field(n); ++n) {
        EXPECT_EQ(w.field_label(n)->font(), *screen_fonts().field_font);
        expect_whole_before(w.field_label(n), w.field(n));
      }
    }
  Medium_Window& medium = *frame->medium_window();
  // Set up again after the font change, so that its labels are measured with the new field font.
  medium.set_up();
  for (int i = 0; i < Medium_Field_Count; ++i) {
    const auto field = static_cast<Medium_Field>(i);
    EXPECT_EQ(medium.field_label(field)->font(), *screen_fonts().field_font);
    expect_whole_before(medium.field_label(field), medium.field(field));
  }
}

TEST_F(Element_Window_Test, EveryStraightPipeFindsItsPicture) {
  for (Element_Kind kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(select({1, kind}).has_picture());
  }
}

}  // namespace
