// SPDX-License-Identifier: MIT
// The element menu: the nine selection dialogs built from their templates,
// what they preselect, what OK and Abbruch do, and the rebuilt element window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <set>
#include <string>
#include <vector>

#include "element/catalogue.h"
#include "model/session.h"
#include "widgets/picture.h"
#include "windows/element_window.h"
#include "windows/selection_dialogs.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Returns the text with its & marks, as the templates write it. A null pointer or another kind of
// widget gives an empty string, because qobject_cast then yields null.
std::string text_of(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().toStdString();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().toStdString();
  return {};
}

// The ids of the checked radio buttons of a dialog.
std::vector<int> checked_radios(const Selection_Dialog& dialog) {
  // A list instead of a single id, so that no checked button or two of them show up as a mismatch.
  std::vector<int> ids;
  for (const QRadioButton* r : dialog.findChildren<QRadioButton*>())
    if (r->isChecked()) ids.push_back(r->property("control_id").toInt());
  return ids;
}

// A dialog as run_dialog builds it, set up but not run.
struct Built_Dialog {
  // setup checks the radio button that fits session.selection, so a test sets the selection before
  // it builds this. The dialog writes its choice into the same session on OK, so the session has
  // to outlive it.
  Built_Dialog(Session& session, Element_Group group) : dialog(nullptr, selection_template(group), session, group) {
    dialog.frame_3d = true;
    dialog.setup();
  }
  Selection_Dialog dialog;
};

// ---- Templates ----------------------------------------------------------------

struct Dialog_Case {
  Element_Group group;
  const char* name;
  const char* caption;
  // Sizes and positions are in dialog units; the tests turn them into pixels with the dialog's own
  // Dialog_Units.
  int width, height;  // dialog units
  // Top left corners only, since both buttons measure 40 by 14 units in all nine dialogs.
  int ok_x, ok_y, cancel_x, cancel_y;
};

// One row for each of the groups 1 to 9. Group 10, the height difference, has no dialog.
const Dialog_Case Dialog_Cases[] = {
    {1, "GERADE", "Gerade Rohre", 237, 172, 68, 150, 140, 150},
    {2, "EINLAUF", "Rohreinläufe", 168, 182, 20, 160, 100, 160},
    {3, "QUERSCHNITT", "Querschnittsveränderungen", 160, 171, 20, 155, 100, 155},
    {4, "UMLENKUNGEN", "Rohrumlenkungen", 237, 172, 68, 150, 140, 150},
    {5, "VERZWEIGUNG", "Rohrverzweigungen", 285, 185, 85, 165, 160, 165},
    {6, "DEHNUNG", "Dehnungsausgleicher", 168, 167, 20, 150, 100, 150},
    {7, "ABSPERRUNGEN", "Absperr- und Regelarmaturen", 237, 172, 68, 150, 140, 150},
    {8, "RUECKSCHLAG", "Rückschlagarmaturen", 168, 172, 20, 150, 100, 150},
    {9, "DROSSEL", "Drosselgeräte", 168, 155, 20, 140, 100, 140},
};

TEST(Selection_Dialog_Template, CaptionSizeAndButtonsOfEveryDialog) {
  Session session;
  for (const Dialog_Case& c : Dialog_Cases) {
    SCOPED_TRACE(c.name);
    const Dialog_Template& t = selection_template(c.group);
    EXPECT_EQ(t.name, c.name);
    // Name and caption are compared with the literal and with the catalogue, so a change to just
    // one of the two places fails.
    EXPECT_EQ(t.name, group_entry(c.group).dialog_resource);
    EXPECT_EQ(t.look, Dialog_Look::three_d);
    EXPECT_TRUE(t.title_bar);

    Built_Dialog built(session, c.group);
    const Selection_Dialog& d = built.dialog;
    const Dialog_Units& u = d.units();
    // Stops early if the units were never worked out, as the sizes and rectangles below are
    // converted with them.
    ASSERT_GT(u.base_width, 0);
    EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(d.windowTitle().toStdString(), group_entry(c.group).dialog_caption);
    EXPECT_EQ(d.size(), QSize(u.x(c.width), u.y(c.height)));
    EXPECT_EQ(d.group(), c.group);
    EXPECT_EQ(d.radio_base(), group_entry(c.group).radio_base);
    EXPECT_EQ(d.kind_count(), kind_count(c.group));

    ASSERT_NE(d.button(Ok_Id), nullptr);
    ASSERT_NE(d.button(Cancel_Id), nullptr);
    // The & belongs to the text and marks the letter that works with Alt.
    EXPECT_EQ(text_of(d.button(Ok_Id)), "&OK");
    EXPECT_EQ(text_of(d.button(Cancel_Id)), "&Abbruch");
    EXPECT_EQ(d.button(Ok_Id)->geometry(), u.rect(c.ok_x, c.ok_y, 40, 14));
    EXPECT_EQ(d.button(Cancel_Id)->geometry(), u.rect(c.cancel_x, c.cancel_y, 40, 14));
  }
}

TEST(Selection_Dialog_Template, TemplatesAreFoundByNameWhateverTheCase) {
  // The templates are registered first, as the lookup by name searches the registered ones. The
  // results are compared by address: find must return the very object that selection_template
  // returns.
  add_selection_templates();
  EXPECT_EQ(Dialog_Templates::find("Gerade"), &selection_template(1));
  EXPECT_EQ(Dialog_Templates::find("ruecksCHLAG"), &selection_template(8));
  EXPECT_EQ(Dialog_Templates::find("DROSSEL"), &selection_template(9));
}

// Every kind has its picture showing its element and its radio button with
// the catalogue's text; nothing else takes part.
TEST(Selection_Dialog_Template, PictureAndRadioButtonOfEveryKind) {
  Session session;
  // Height_Group is 10, so the loop covers groups 1 to 9, those with a dialog.
  for (Element_Group g = 1; g < Height_Group; ++g) {
    SCOPED_TRACE(group_entry(g).dialog_resource);
    Built_Dialog built(session, g);
    const Selection_Dialog& d = built.dialog;
    const QRect client = d.rect();
    QButtonGroup* radio_group = nullptr;
    for (int k = 1; k <= kind_count(g); ++k) {
      SCOPED_TRACE(k);
      const Kind_Entry& kind = kind_entry(g, static_cast<Element_Kind>(k));
      // The dialog works out the ids for a kind itself; they must agree with those the catalogue
      // lists.
      EXPECT_EQ(d.radio_id(k), kind.radio_id);
      EXPECT_EQ(d.picture_id(k), kind.picture_id);

      QRadioButton* r = d.radio(kind.radio_id);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(text_of(r), kind.radio_text);
      EXPECT_TRUE(client.contains(r->geometry())) << "radio button outside the dialog";
      if (!radio_group) radio_group = r->group();
      // Needed beside the comparison that follows: if no button had a group, null would equal null
      // there and pass.
      EXPECT_NE(r->group(), nullptr);
      EXPECT_EQ(r->group(), radio_group) << "all radio buttons form one group";

      auto* p = dynamic_cast<Picture_Button*>(d.control(kind.picture_id));
      ASSERT_NE(p, nullptr);
      // Control and bitmap ids are 1000 apart: picture 601 shows bitmap 1601. The catalogue must
      // hold the same number.
      EXPECT_EQ(p->bitmap_id(), kind.picture_id + 1000);
      EXPECT_EQ(p->bitmap_id(), kind.bitmap_id);
      EXPECT_TRUE(client.contains(p->geometry())) << "picture outside the dialog";
      EXPECT_LT(p->geometry().top(), r->geometry().top()) << "the picture stands above its radio button";
    }
    // Also fails for a group without kinds, where the loop above would have checked nothing.
    ASSERT_NE(radio_group, nullptr);
    EXPECT_TRUE(radio_group->exclusive());
    // The loop looked up the expected buttons by id; the count shows that the dialog holds no
    // further ones.
    EXPECT_EQ(static_cast<int>(d.findChildren<QRadioButton*>().size()), kind_count(g));
    // Picture_Button has no meta-object of its own, so count by type.
    int pictures = 0;
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
      pictures += dynamic_cast<Picture_Button*>(b) != nullptr;
    EXPECT_EQ(pictures, kind_count(g));
  }
}

// Places where a slip of the pen would move a control, in dialog units.
TEST(Selection_Dialog_Template, ControlsSitWhereTheTemplateSays) {
  // Samples from every group, pictures and radio buttons mixed, with position and size in dialog
  // units.
  struct Case {
    Element_Group group;
    int id, x, y, width, height;
  };
  const Case cases[] = {
      {1, 601, 10, 10, 50, 50},    {1, 625, 85, 130, 60, 10}, {2, 704, 95, 80, 56, 52},    {2, 723, 7, 130, 70, 10},
      {3, 803, 15, 90, 51, 50},    {4, 1105, 90, 80, 56, 52}, {4, 1125, 80, 130, 70, 10},  {5, 1208, 230, 100, 51, 51},
      {5, 1228, 235, 150, 45, 10}, {6, 1321, 5, 60, 85, 10},  {7, 1426, 175, 130, 45, 10}, {8, 1503, 15, 85, 51, 50},
      {9, 1623, 5, 125, 70, 10},
  };
  Session session;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Built_Dialog built(session, c.group);
    QWidget* w = built.dialog.control(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), built.dialog.units().rect(c.x, c.y, c.width, c.height));
  }
}

TEST(Selection_Dialog_Template, StaticTextsLabelRowsAndColumns) {
  struct Case {
    Element_Group group;
    // Static texts have negative ids that start again at -1 in each dialog, so an id means
    // something only together with its group.
    int id;
    const char* text;
    int x, y, width, height;
    bool centred;
  };
  const Case cases[] = {
      {2, -1, "unter &Winkel", 15, 140, 55, 8, false},
      {2, -2, "weit &vorstehend", 100, 140, 60, 8, false},
      {3, -1, "Rohrerweiterungen:", 5, 1, 150, 8, false},
      {3, -2, "Rohrverengungen:", 5, 80, 150, 8, false},
      {5, -1, "T-Stücke", 5, 0, 275, 8, true},
      {5, -2, "Boden gerade", 155, 75, 55, 8, false},
      {5, -3, "Hals abgerundet", 230, 74, 55, 8, false},
      {5, -4, "Abzweigstücke", 6, 90, 125, 8, true},
      {5, -5, "Hosenrohre", 156, 90, 125, 8, true},
      {8, -1, "Geradsitz", 13, 70, 50, 8, false},
      {8, -2, "Schrägsitz", 100, 70, 60, 8, false},
  };
  Session session;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Built_Dialog built(session, c.group);
    QLabel* label = built.dialog.label(c.id);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text_of(label), c.text);
    EXPECT_EQ(label->geometry(), built.dialog.units().rect(c.x, c.y, c.width, c.height));
    // The mask leaves the vertical flags out of the comparison.
    EXPECT_EQ((label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter, c.centred);
  }
  // Indexed by group less one. The eleven texts above are all there are: two each in groups 2, 3
  // and 8, and five in group 5. An extra label in any dialog fails here.
  const std::size_t label_counts[] = {0, 2, 2, 0, 5, 0, 0, 2, 0};
  for (Element_Group g = 1; g < Height_Group; ++g) {
    Built_Dialog built(session, g);
    EXPECT_EQ(built.dialog.findChildren<QLabel*>().size(), label_counts[g - 1]) << group_entry(g).dialog_resource;
  }
}

// Tab reaches the first picture, OK and Abbruch and nothing else.
TEST(Selection_Dialog_Template, OnlyTheFirstPictureOkAndAbbruchTakeTab) {
  Session session;
  for (Element_Group g = 1; g < Height_Group; ++g) {
    SCOPED_TRACE(group_entry(g).dialog_resource);
    Built_Dialog built(session, g);
    std::set<int> tab_stops;
    // Looks at widgets with a control_id, those made from the template, and passes over inner
    // helper widgets.
    for (QWidget* w : built.dialog.findChildren<QWidget*>())
      if (w->property("control_id").isValid() && (w->focusPolicy() & Qt::TabFocus))
        tab_stops.insert(w->property("control_id").toInt());
    // Comparing whole sets catches a radio button or later picture that takes Tab as well as a
    // missing stop.
    EXPECT_EQ(tab_stops, (std::set<int>{Ok_Id, Cancel_Id, built.dialog.picture_id(1)}));
  }
}

// ---- Preselection -------------------------------------------------------------

TEST(Selection_Dialog_Setup, PreselectsTheCurrentKindOfItsOwnGroupElseTheFirst) {
  struct Case {
    Element_Selection current;
    Element_Group dialog;
    int checked;
    const char* why;
  };
  // Each row gives the current kind, the dialog opened and the radio button expected. With 4.5
  // current, dialog 4 checks 1125, the fifth button counted from 1121, while dialog 1 falls back
  // to its first, 621.
  const Case cases[] = {
      {{4, 5}, 4, 1125, "the current bend"},
      {{4, 5}, 1, 621, "a bend is current, not a straight pipe"},
      {{4, 5}, 5, 1221, "a bend is current, not a branch"},
      {{4, 6}, 4, 1126, "the last bend"},
      {{5, 8}, 5, 1228, "the last kind of the largest group"},
      {{9, 3}, 9, 1623, "the venturi nozzle"},
      {{2, 4}, 2, 724, "the second of the two inlets with the same text"},
      {{10, 1}, 1, 621, "the height difference has no dialog"},
      {{10, 1}, 9, 1621, "the height difference has no dialog"},
      {{1, 1}, 1, 621, "the start selection"},
  };
  Session session;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Must come before the dialog is built, because setup reads the selection there.
    session.selection = c.current;
    // The rule is tested alone first and then through a built dialog, so a failure shows whether
    // the rule or setup is at fault.
    EXPECT_EQ(preselected_radio(c.dialog, c.current), c.checked);
    Built_Dialog built(session, c.dialog);
    EXPECT_EQ(checked_radios(built.dialog), std::vector<int>{c.checked});
  }
}

TEST(Selection_Dialog_Setup, BendsDialogWithTheCircularKneeCurrent) {
  Session session;
  select_element(session, {4, 5});
  Built_Dialog built(session, 4);
  QRadioButton* knee = built.dialog.radio(1125);
  ASSERT_NE(knee, nullptr);
  EXPECT_TRUE(knee->isChecked());
  // The & before the n makes Alt+N the key for this kind, which the test of the mnemonics relies
  // on.
  EXPECT_EQ(text_of(knee), "K&niestück, kreisfö.");
}

// Whatever is current, exactly one radio button is checked, also when setup
// runs again over another checked one.
TEST(Selection_Dialog_Setup, ExactlyOneRadioButtonIsChecked) {
  Session session;
  for (Element_Group dialog = 1; dialog < Height_Group; ++dialog) {
    Built_Dialog built(session, dialog);
    // Goes through the kinds of all ten groups, the height difference included, although that
    // group has no dialog of its own.
    for (Element_Group g = 1; g <= Group_Count; ++g)
      for (int k = 1; k <= kind_count(g); ++k) {
        session.selection = {g, static_cast<Element_Kind>(k)};
        // Checks the last kind by hand, in dialog 4 for example 1126, so that setup starts from a
        // state it did not make and has to move the mark.
        built.dialog.radio(built.dialog.radio_id(built.dialog.kind_count()))->setChecked(true);
        built.dialog.setup();
        EXPECT_EQ(checked_radios(built.dialog).size(), 1u)
            << group_entry(dialog).dialog_resource << " with " << g << "." << k << " current";
      }
  }
}

// ---- OK and Abbruch -------------------------------------------------------------

TEST(Selection_Dialog_Ok, ChoosesTheCheckedKindOfTheDialogsGroup) {
  struct Case {
    Element_Selection current;
    Element_Group dialog;
    // With 0 the test leaves the button that setup preselected, which is how a user presses OK
    // straight away.
    int check;  // kind whose radio button the user checks; 0: none
    Element_Selection chosen;
    const char* why;
  };
  const Case cases[] = {
      {{1, 1}, 4, 5, {4, 5}, "a knee from the bends dialog"},
      {{4, 5}, 2, 0, {2, 1}, "OK without a change in another group's dialog takes its first kind"},
      {{4, 5}, 4, 0, {4, 5}, "OK without a change keeps the current kind"},
      {{5, 3}, 5, 8, {5, 8}, "the last kind of the largest group"},
      {{5, 8}, 3, 4, {3, 4}, "from a group of eight kinds to one of four"},
      {{10, 1}, 9, 3, {9, 3}, "from the height difference to the venturi nozzle"},
      {{2, 1}, 2, 4, {2, 4}, "the second inlet with the text \"Kantiger Einlauf\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Session session;
    select_element(session, c.current);
    // 77 stands for a typed value. It is set after select_element so that nothing before the click
    // can overwrite it.
    session.inputs.field(1).text = "77";
    Built_Dialog built(session, c.dialog);
    if (c.check) built.dialog.radio(built.dialog.radio_id(c.check))->setChecked(true);
    // click works on a dialog that was never shown, so no event loop is needed here.
    built.dialog.button(Ok_Id)->click();
    EXPECT_EQ(session.selection, c.chosen);
    // The flag stays up because no frame picks it up here; in the frame tests further down it is
    // false again once the command is done.
    EXPECT_TRUE(session.selection_changed);
    EXPECT_EQ(built.dialog.result(), Ok_Id);
    EXPECT_EQ(session.inputs.field(1).text, "77") << "the rebuilt element window brings the defaults, not OK";
  }
}

TEST(Selection_Dialog_Ok, ChosenKindLastCheckedWinsNoneKeepsTheKind) {
  struct Case {
    Element_Group group;
    // Entry i stands for kind i + 1. In the second row entries 0 and 4 are set, which gives the
    // kinds 1 and 5, and the later one is chosen.
    std::vector<bool> checked;
    Element_Kind current, chosen;
    const char* why;
  };
  // The current kind counts only when nothing is checked, and only if the group has it: 3 stays 3
  // in group 4, but 8 becomes 1 in group 3 with its four kinds.
  const Case cases[] = {
      {4, {false, false, false, false, true, false}, 1, 5, "one checked"},
      {4, {true, false, false, false, true, false}, 1, 5, "the last checked wins"},
      {4, {false, false, false, false, false, false}, 3, 3, "none checked keeps the kind"},
      {3, {false, false, false, false}, 8, 1, "a kept kind the group lacks would name no element"},
      {5, {false, false, false, false, false, false, false, true}, 1, 8, "kind 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // vector<bool> packs its values into bits and offers no array of bool for a span, so they are
    // copied. Eight places are enough for the largest group.
    bool checked[8] = {};
    for (std::size_t i = 0; i < c.checked.size(); ++i) checked[i] = c.checked[i];
    // The span ends at the group's own number of kinds, so the unused places of the array are not
    // passed on.
    EXPECT_EQ(chosen_kind(c.group, std::span<const bool>(checked, c.checked.size()), c.current), c.chosen);
  }
}

// Abbruch, Escape and the close box leave selection and flag alone, even
// after another radio button was checked.
TEST(Selection_Dialog_Cancel, ChangesNothing) {
  struct Case {
    const char* way;
    // A plain function pointer is enough, since none of the lambdas captures anything.
    void (*end)(Selection_Dialog&);
  };
  const Case cases[] = {
      {"Abbruch", [](Selection_Dialog& d) { d.button(Cancel_Id)->click(); }},
      {"Escape", [](Selection_Dialog& d) { press_key(&d, Qt::Key_Escape); }},
      {"close box", [](Selection_Dialog& d) { d.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Session session;
    // 7.2 belongs to another group than dialog 4, so any write by the dialog would change the
    // selection visibly.
    select_element(session, {7, 2});
    Built_Dialog built(session, 4);
    // Escape and the close box act on a window that is open, and without show the later check for
    // invisibility would prove nothing.
    built.dialog.show();
    settle();
    built.dialog.radio(1125)->setChecked(true);
    c.end(built.dialog);
    settle();
    EXPECT_FALSE(built.dialog.isVisible());
    // All three ways end with the id of Abbruch, so a caller need not tell them apart.
    EXPECT_EQ(built.dialog.result(), Cancel_Id);
    EXPECT_EQ(session.selection, (Element_Selection{7, 2}));
    EXPECT_FALSE(session.selection_changed);
  }
}

TEST(Selection_Dialog_Pictures, ClickingAPictureDoesNothing) {
  Session session;
  Built_Dialog built(session, 1);
  built.dialog.show();
  settle();
  // Picture_Button has no meta-object of its own, but its base class does, so qobject_cast to
  // QAbstractButton still works.
  auto* picture = qobject_cast<QAbstractButton*>(built.dialog.control(603));
  ASSERT_NE(picture, nullptr);
  picture->click();
  settle();
  EXPECT_TRUE(built.dialog.isVisible());
  // The preselected first kind stays checked: a picture neither checks a radio button nor closes
  // the dialog.
  EXPECT_EQ(checked_radios(built.dialog), std::vector<int>{621});
  EXPECT_EQ(session.selection, (Element_Selection{1, 1}));
  EXPECT_FALSE(session.selection_changed);
  built.dialog.button(Cancel_Id)->click();
}

// Alt with the underlined letter checks the kind; the inlets 2.3 and 2.4
// take theirs from the second line under their radio button.
TEST(Selection_Dialog_Keys, MnemonicsCheckTheirKind) {
  struct Case {
    Element_Group group;
    Qt::Key key;
    int checked;
  };
  // For the inlets, W and V come from the labels "unter &Winkel" and "weit &vorstehend", not from
  // the radio buttons 723 and 724 that they check.
  const Case cases[] = {
      {2, Qt::Key_W, 723},  {2, Qt::Key_V, 724},  {2, Qt::Key_U, 722},
      {4, Qt::Key_N, 1125}, {4, Qt::Key_I, 1126}, {9, Qt::Key_V, 1623},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checked);
    Session session;
    Built_Dialog built(session, c.group);
    built.dialog.show();
    built.dialog.activateWindow();
    settle();
    // Qt handles shortcuts for the active window, so without activation the key press would reach
    // nothing and the test would fail for the wrong reason.
    ASSERT_EQ(QApplication::activeWindow(), &built.dialog);
    press_key(nullptr, c.key, Qt::AltModifier);
    // A mnemonic clicks its button as an animated click, released a moment later.
    QElapsedTimer clock;
    // The wait ends after two seconds, so a mnemonic that does not work gives a failed check
    // instead of a test that hangs.
    clock.start();
    while (!built.dialog.radio(c.checked)->isChecked() && clock.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(checked_radios(built.dialog), std::vector<int>{c.checked});
    built.dialog.button(Ok_Id)->click();
    // The last digit of a radio id is the kind: 1125 gives 5 and 723 gives 3. This holds because
    // no group has more than eight kinds.
    EXPECT_EQ(session.selection.kind, c.checked % 10);
  }
}

// ---- The element menu in the frame ----------------------------------------------

class Selection_Commands_Test : public Frame_Test {
 protected:
  // The frame must exist before the commands can be registered on it, so the base class comes
  // first.
  void SetUp() override {
    Frame_Test::SetUp();
    register_selection_commands(*frame);
  }

  // Types text into field n of the element window.
  void type_into_field(int n, const QString& text) {
    QLineEdit* field = element_field(n);
    // A failed ASSERT leaves just this helper; the test that called it runs on.
    ASSERT_NE(field, nullptr);
    field->setText(text);
  }

  // Runs a menu command the way the menu item does, and waits for its dialog.
  void run_command(int id) {
    QAction* item = frame->action(id);
    ASSERT_NE(item, nullptr) << "no menu item " << id;
    // trigger runs the command at once and comes back when its dialog has closed, so the dialog
    // must be announced on watch beforehand. With nothing announced, as for the height difference,
    // the wait has nothing to wait for.
    item->trigger();
    EXPECT_TRUE(watch->wait_until_done()) << watch->pending() << " dialogs did not appear";
    settle();
  }

  // Asks the frame for the element window each time, because a command may have replaced it.
  std::string heading() const { return frame->element_window()->heading()->text().toStdString(); }
};

TEST_F(Selection_Commands_Test, OkSelectsTheKindAndRebuildsTheElementWindow) {
  // A QPointer turns null when its object is deleted. A plain pointer would dangle, and a new
  // window could even get the same address.
  QPointer<Element_Window> old = frame->element_window();
  type_into_field(1, QStringLiteral("77"));
  watch->expect_dialog("Rohrumlenkungen", [](QDialog& d) {
    auto& dialog = dynamic_cast<Selection_Dialog&>(d);
    // The start selection 1.1 is not a bend, so the dialog offers its first kind.
    EXPECT_EQ(checked_radios(dialog), std::vector<int>{1121});
    dialog.radio(1125)->setChecked(true);
    click_button(d, "OK");
  });
  run_command(204);
  EXPECT_TRUE(old.isNull()) << "the old element window is gone";
  ASSERT_NE(frame->element_window(), nullptr);
  EXPECT_EQ(frame->session().selection, (Element_Selection{4, 5}));
  // The command has rebuilt the window and taken the flag down again, so the change is not handled
  // twice.
  EXPECT_FALSE(frame->session().selection_changed);
  EXPECT_EQ(frame->element_window()->selection(), (Element_Selection{4, 5}));
  EXPECT_EQ(heading(), "Rohrumlenkungen - Kniestück, kreisförmig");
  // 100 is the default and not the 77 typed above, so the new window did not carry the old value
  // over.
  EXPECT_EQ(element_field(1)->text().toStdString(), "100");
  EXPECT_EQ(element_field(2)->text().toStdString(), "45");
  // This kind has two fields, and asking for a third gives null.
  EXPECT_EQ(element_field(3), nullptr);
}

TEST_F(Selection_Commands_Test, OkOnTheCurrentKindRestoresTheDefaults) {
  type_into_field(1, QStringLiteral("77"));
  watch->expect_dialog("Gerade Rohre", [](QDialog& d) { click_button(d, "OK"); });
  run_command(201);
  EXPECT_EQ(frame->session().selection, (Element_Selection{1, 1}));
  EXPECT_EQ(element_field(1)->text().toStdString(), "100");
  // The defaults must be back in the session as well as on the screen.
  EXPECT_EQ(frame->session().inputs.field(1).text, "100");
  EXPECT_FALSE(frame->session().selection_changed);
}

TEST_F(Selection_Commands_Test, InletsDialogWithABendCurrentSelectsTheFirstInlet) {
  // Sets the selection directly and rebuilds the window to match, which spares the test a trip
  // through the bends dialog.
  frame->session().selection = {4, 5};
  frame->rebuild_element_window();
  settle();
  watch->expect_dialog("Rohreinläufe", [](QDialog& d) { click_button(d, "OK"); });
  run_command(202);
  EXPECT_EQ(frame->session().selection, (Element_Selection{2, 1}));
  EXPECT_EQ(heading(), "Rohreinläufe - Kantiger Einlauf");
  ASSERT_NE(frame->element_window()->first_option(), nullptr);
  EXPECT_TRUE(frame->element_window()->first_option()->isChecked());
}

TEST_F(Selection_Commands_Test, AbbruchKeepsTheElementWindowAndItsTypedValues) {
  QPointer<Element_Window> old = frame->element_window();
  type_into_field(1, QStringLiteral("77"));
  type_into_field(2, QStringLiteral("3,5"));
  watch->expect_dialog("Drosselgeräte", [](QDialog& d) {
    // Another kind is checked before Abbruch, so the test shows that the choice is dropped and not
    // merely that nothing was chosen.
    dynamic_cast<Selection_Dialog&>(d).radio(1623)->setChecked(true);
    click_button(d, "Abbruch");
  });
  run_command(209);
  EXPECT_FALSE(old.isNull());
  // The same object is still in place: Abbruch does not rebuild the window, which is why the typed
  // values survive.
  EXPECT_EQ(frame->element_window(), old.data());
  EXPECT_EQ(frame->session().selection, (Element_Selection{1, 1}));
  EXPECT_FALSE(frame->session().selection_changed);
  EXPECT_EQ(heading(), "Gerade Rohre - kreisförmig");
  EXPECT_EQ(element_field(1)->text().toStdString(), "77");
  EXPECT_EQ(element_field(2)->text().toStdString(), "3,5");
}

TEST_F(Selection_Commands_Test, EveryDialogOpensFromItsMenuItem) {
  for (Element_Group g = 1; g < Height_Group; ++g) {
    const Group_Entry& group = group_entry(g);
    SCOPED_TRACE(group.dialog_resource);
    watch->expect_dialog(std::string(group.dialog_caption), [](QDialog& d) { click_button(d, "Abbruch"); });
    // The command number comes from the catalogue, so this also checks that each menu item leads
    // to the dialog of its group.
    run_command(group.menu_command);
  }
  EXPECT_EQ(frame->session().selection, (Element_Selection{1, 1}));
}

TEST_F(Selection_Commands_Test, HeightDifferenceIsRebuiltEvenWhenCurrent) {
  // No dialog is announced, as this command selects 10.1 directly.
  run_command(210);
  EXPECT_EQ(frame->session().selection, (Element_Selection{Height_Group, 1}));
  // The single kind of this group has no name, so the heading ends after the dash and its blank.
  EXPECT_EQ(heading(), "Höhenunterschied - ");
  EXPECT_EQ(element_field(2), nullptr);

  QPointer<Element_Window> old = frame->element_window();
  // 25 differs from the default 10, so the value read at the end shows whether the second run
  // really rebuilt the window.
  type_into_field(1, QStringLiteral("25"));
  run_command(210);
  EXPECT_TRUE(old.isNull()) << "rebuilt although 10.1 was current";
  EXPECT_EQ(frame->session().selection, (Element_Selection{Height_Group, 1}));
  EXPECT_FALSE(frame->session().selection_changed);
  EXPECT_EQ(element_field(1)->text().toStdString(), "10");
  EXPECT_EQ(frame->session().inputs.field(1).label, "&1. Höhendifferenz H in Meter:");
}

}  // namespace
