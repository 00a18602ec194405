// SPDX-License-Identifier: MIT
// Cases that come from outside the case on the screen: a new one ("&Neu",
// Strg+N), the last four in the "&Datei" menu, a file dropped on the frame
// and one named on the command line.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include "element/catalogue.h"
#include "fluid/medium.h"
#include "shell/app.h"
#include "shell/menu.h"
#include "widgets/qt_text.h"
#include "windows/case_commands.h"
#include "windows/commands.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "windows/recent_case_commands.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Runs the ways in which another case replaces the one on the screen, with settings kept in a
// temporary folder. Helpers calculate and save cases, announce the question about unsaved changes
// and imitate a drag from a file manager. Expected boxes have to be announced before the action
// that raises them. The tests then compare the window title, the fields, the output windows and
// the recent items with the case that should be showing.
class Cases_From_Outside_Test : public Frame_Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // The list of last cases goes to a settings file of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("einstellungen")));
    // QSettings::setPath counts only for settings objects made after it, so the frame and the
    // commands are set up once the path is in place.
    Frame_Test::SetUp();
    register_commands();
  }

  // Kept apart from SetUp so that a test can register again on a second frame. The case commands
  // come first because the recent ones are given a reference to them.
  void register_commands() {
    files = &register_case_commands(*frame);
    recent = &register_recent_case_commands(*frame, *files);
  }

  QString path(const QString& name) const { return folder.filePath(name); }

  // A pipe with field 1 as given, calculated once: one output window.
  void calculate_pipe(const QString& diameter) {
    // The diameter and the volume flow are typed before F3, and the roughness prompt is announced
    // before it too. settle() then lets the window catch up before a test looks at it.
    element_field(1)->setText(diameter);
    medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("10"));
    expect_roughness_prompt("0,1");
    press_f3();
    settle();
  }

  // A saved case of one window whose pipe has that diameter.
  QString saved_case(const QString& name, const QString& diameter) {
    // Works on the case already on the screen and does not start a new one. Called again, it
    // calculates once more and saves that same case under the next name.
    calculate_pipe(diameter);
    const QString file = path(name);
    EXPECT_TRUE(files->save_to(file));
    return file;
  }

  // Only announces the box, so it has to come before the command, key or drop that raises it. The
  // name is the one the message shows: the file name with its ending, or "Unbenannt" before the
  // first save.
  void expect_question(const std::string& name, const std::string& button) {
    watch->expect_message("Zavrolin", "Die Änderungen an " + name + " speichern?", button);
  }

  // Boxes are announced beforehand; this waits until they have been answered, so checks made after
  // it see the finished state.
  void run(int command) {
    frame->command(command);
    EXPECT_TRUE(watch->wait_until_done()) << watch->pending() << " boxes did not appear";
    settle();
  }

  // The visible texts of the recent items, in menu order.
  QStringList recent_items() const {
    QStringList texts;
    // The four actions exist even when the list is shorter; unused ones are hidden, so visibility
    // decides what counts as an entry.
    for (int n = 1; n <= 4; ++n)
      if (QAction* item = frame->action(Command::recent_case(n)); item->isVisible()) texts << item->text();
    return texts;
  }

  // What a file manager sends when a file is dragged onto target.
  bool drop_on(QWidget* target, const QString& file) {
    // The events only point to this data and do not own it, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    data.setText(file);  // as file managers add it; a field would type it
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Qt delivers a drop only where the drag was accepted on entering, and the same rule is kept
    // here: a refused drag ends without a drop event.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // A drop may raise the question about unsaved changes, so the boxes are waited for before the
    // result is read.
    EXPECT_TRUE(watch->wait_until_done()) << watch->pending() << " boxes did not appear";
    settle();
    return drop.isAccepted();
  }

  QTemporaryDir folder;
  // Both pointers refer to objects they do not own and are set again by register_commands() when
  // the frame is replaced.
  Case_Files* files = nullptr;
  Recent_Case_Commands* recent = nullptr;
};

// --- New -----------------------------------------------------------------

TEST_F(Cases_From_Outside_Test, NewAsksAboutUnsavedWorkAndCancelKeepsEverything) {
  calculate_pipe(QStringLiteral("80"));
  expect_question("Unbenannt", "Abbrechen");
  run(Command::new_case);
  EXPECT_EQ(frame->output_window_count(), 1);
  EXPECT_EQ(element_field(1)->text(), QStringLiteral("80"));
}

TEST_F(Cases_From_Outside_Test, NewStartsAnUntitledCaseAsTheProgramStarts) {
  // Another element, typed medium texts, two windows, a file.
  calculate_pipe(QStringLiteral("80"));
  // Saving after the second calculation leaves nothing unsaved, so it is the element and medium
  // changes below that bring up the question, now with the file's name in it.
  const QString file = saved_case(QStringLiteral("Alt.zavrolin"), QStringLiteral("65"));
  select_element(frame->session(), {4, 1});
  frame->rebuild_element_window();
  medium_field(Medium_Field::name)->setText(QStringLiteral("Sole"));
  medium_field(Medium_Field::density)->setText(QStringLiteral("1200"));
  settle();
  expect_question("Alt.zavrolin", "Nein");
  // Strg+N, as the menu shows it. Offscreen, a closed box does not hand the
  // activation back.
  frame->activateWindow();
  settle();
  // The key goes to a text field, which shows that the shortcut also works while the user is
  // typing.
  press_key(element_field(1), Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(watch->wait_until_done());
  settle();

  EXPECT_EQ(frame->output_window_count(), 0);
  EXPECT_TRUE(files->file().isEmpty());
  // "[*]" is Qt's placeholder for the mark of a modified window; windowTitle() returns it
  // unreplaced.
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Zavrolin[*]"));
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_EQ(frame->element_window()->selection(), (Element_Selection{1, 1}));
  // A fresh session supplies the expected start values, so the test follows the defaults instead
  // of repeating them. Fields count from 1 on the screen and from 0 in the array.
  Session start;
  select_element(start, {1, 1});
  for (int n = 1; n <= 2; ++n)
    EXPECT_EQ(element_field(n)->text(), qtext(start.inputs.fields[static_cast<std::size_t>(n - 1)].text)) << n;
  for (const Medium_Field_Definition& d : Medium_Fields)
    EXPECT_EQ(medium_field(d.field)->text(), qtext(d.initial_text)) << d.initial_text;
  // The file is as it was saved, and numbering starts again.
  EXPECT_TRUE(QFile::exists(file));
  calculate_pipe(QStringLiteral("100"));
  ASSERT_EQ(frame->output_window_count(), 1);
  EXPECT_EQ(frame->current_output_window()->number(), 1);
  EXPECT_TRUE(frame->isWindowModified());
}

TEST_F(Cases_From_Outside_Test, NewForgetsTheOldCasesCurve) {
  // Set before the case is saved, so the curve is part of the saved state and new_case() need not
  // ask.
  frame->set_curve_settings(Curve_Settings{{30, 7}, {{0, 12}, {15, 11}, {30, 8}}});
  saved_case(QStringLiteral("Pumpe.zavrolin"), QStringLiteral("80"));
  ASSERT_TRUE(files->new_case());  // saved: no question
  EXPECT_FALSE(frame->curve_settings().has_value());
  // Calculated again to see that the curve does not come back with the next window of the new
  // case.
  calculate_pipe(QStringLiteral("100"));
  EXPECT_FALSE(screen_case(*frame).curve.has_value());
}

// --- The last cases --------------------------------------------------------

TEST_F(Cases_From_Outside_Test, TheLastFourCasesOpenedOrSavedStandInTheMenuNewestFirst) {
  EXPECT_TRUE(recent_items().isEmpty());
  const QString one = saved_case(QStringLiteral("Leitung 1.zavrolin"), QStringLiteral("50"));
  // The fifth save pushes "Leitung 1" out of the four places, leaving 5, 4, 3, 2.
  for (int n = 2; n <= 5; ++n) saved_case(QStringLiteral("Leitung %1.zavrolin").arg(n), QStringLiteral("50"));
  EXPECT_EQ(recent_items(), (QStringList{"&1 Leitung 5.zavrolin", "&2 Leitung 4.zavrolin", "&3 Leitung 3.zavrolin",
                                         "&4 Leitung 2.zavrolin"}));
  // Opened from outside the list, a case joins it at the top.
  ASSERT_TRUE(files->open(one));
  EXPECT_EQ(recent_items().front(), QStringLiteral("&1 Leitung 1.zavrolin"));
  // "Leitung 1" takes the first place and "Leitung 2" drops out, leaving 1, 5, 4, 3.
  EXPECT_EQ(recent_items().size(), 4);

  // Item 3 opens its case, which moves to the top.
  run(Command::recent_case(3));
  EXPECT_EQ(files->file(), path(QStringLiteral("Leitung 4.zavrolin")));
  EXPECT_EQ(recent_items(), (QStringList{"&1 Leitung 4.zavrolin", "&2 Leitung 1.zavrolin", "&3 Leitung 5.zavrolin",
                                         "&4 Leitung 3.zavrolin"}));

  // Kept in the settings: the next start of the program lists the same.
  const QStringList before = recent_items();
  // The watch and then the frame are destroyed to imitate the end of the program. From here until
  // register_commands() runs, files and recent must not be used.
  watch.reset();
  frame.reset();
  settle();
  // Only the base part of SetUp is repeated: the settings path is still in force, so the new frame
  // reads the list the old one wrote.
  Frame_Test::SetUp();
  register_commands();
  EXPECT_EQ(recent_items(), before);
}

TEST_F(Cases_From_Outside_Test, ACaseThatHasGoneIsTakenOffTheListWithAMessage) {
  const QString gone = saved_case(QStringLiteral("Weg.zavrolin"), QStringLiteral("50"));
  // Saved second, this case stands first in the list and the missing one becomes item 2, which is
  // the one chosen below.
  saved_case(QStringLiteral("Da.zavrolin"), QStringLiteral("65"));
  ASSERT_TRUE(QFile::remove(gone));
  watch->expect_message("Fehler",
                        "Die Datei „Weg.zavrolin“ kann nicht geöffnet werden:\nEs gibt sie nicht mehr; sie wird aus "
                        "der Liste der letzten Fälle genommen.");
  run(Command::recent_case(2));
  EXPECT_EQ(recent_items(), QStringList{QStringLiteral("&1 Da.zavrolin")});
  EXPECT_EQ(files->file(), path(QStringLiteral("Da.zavrolin"))) << "the case on the screen stays";
  // The settings hold full paths where the menu shows file names, so the stored list is checked as
  // well as the visible one.
  EXPECT_EQ(QSettings(QStringLiteral("Zavrolin"), QStringLiteral("Zavrolin")).value("cases/recent").toStringList(),
            QStringList{path(QStringLiteral("Da.zavrolin"))});
}

TEST_F(Cases_From_Outside_Test, TheListStandsAboveBeendenBetweenSeparators) {
  saved_case(QStringLiteral("Pumpe & Ventil.zavrolin"), QStringLiteral("50"));
  const QList<QAction*> items = frame->popup(File_Popup)->actions();
  const qsizetype first = items.indexOf(frame->action(Command::recent_case(1)));
  // There has to be an item before the first entry, because items[first - 1] is read next.
  ASSERT_GT(first, 0);
  EXPECT_TRUE(items[first - 1]->isSeparator());
  // The four entries fill first to first + 3 even with a single case saved, because unused ones
  // are hidden and not removed. The separator is thus at first + 4 and "Beenden" at first + 5.
  EXPECT_TRUE(items[first + 4]->isSeparator());
  EXPECT_EQ(items[first + 5], frame->action(Command::quit));
  EXPECT_EQ(items[first]->text(), QStringLiteral("&1 Pumpe && Ventil.zavrolin")) << "the name's & is shown";
  EXPECT_FALSE(items[first + 1]->isVisible());
}

// --- Dropped on the frame ------------------------------------------------------

TEST_F(Cases_From_Outside_Test, ACaseDroppedOnAFieldOpensAfterTheQuestion) {
  const QString file = saved_case(QStringLiteral("Gezogen.zavrolin"), QStringLiteral("65"));
  ASSERT_TRUE(files->new_case());  // saved: no question
  // Gives the new case unsaved work, so that the drop has to ask before it replaces it. The
  // different diameters, 80 here and 65 in the file, show which case is on the screen afterwards.
  calculate_pipe(QStringLiteral("80"));
  expect_question("Unbenannt", "Nein");
  // The target is a text field, which would take the dropped text itself if the frame did not step
  // in first.
  EXPECT_TRUE(drop_on(medium_field(Medium_Field::name), file));
  EXPECT_EQ(files->file(), file);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Zavrolin - Gezogen.zavrolin[*]"));
  EXPECT_EQ(element_field(1)->text(), QStringLiteral("65"));
  EXPECT_EQ(medium_field(Medium_Field::name)->text().contains(QStringLiteral(".zavrolin")), false)
      << "the field did not take the file's name";
}

TEST_F(Cases_From_Outside_Test, OtherFilesDroppedAreNotTaken) {
  // The two refusals have different grounds: this is a real file with another ending, while the
  // folder made below has the right ending but is no file.
  QFile other(path(QStringLiteral("notiz.txt")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  QDir().mkdir(path(QStringLiteral("ordner.zavrolin")));
  for (const QString& name : {QStringLiteral("notiz.txt"), QStringLiteral("ordner.zavrolin")}) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(name))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag goes to the viewport, the widget that covers the visible part of the MDI area and
    // receives the events there.
    QApplication::sendEvent(frame->mdi_area()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << name.toStdString();
  }
  // The ending is recognised in capitals too.
  EXPECT_TRUE(is_case_file_name(saved_case(QStringLiteral("GROSS.ZAVROLIN"), QStringLiteral("50"))));
}

// --- Named on the command line -------------------------------------------------

TEST(Case_File_Argument, TheFirstArgumentThatIsNoOptionAsAnAbsolutePath) {
  // The first argument is the program's own name and never counts as the file. Options are skipped
  // until "--", after which a name may begin with a dash. Of several files the first wins, a
  // relative name is resolved against the current directory, and an empty argument gives no file.
  const struct {
    QStringList arguments;
    QString file;
  } cases[] = {
      {{"zavrolin"}, {}},
      {{"zavrolin", "/f/Leitung 3.zavrolin"}, "/f/Leitung 3.zavrolin"},
      {{"zavrolin", "--irgendwas", "/f/a.zavrolin", "/f/b.zavrolin"}, "/f/a.zavrolin"},
      {{"zavrolin", "relativ.zavrolin"}, QDir::current().absoluteFilePath("relativ.zavrolin")},
      {{"zavrolin", "--", "-bindestrich.zavrolin"}, QDir::current().absoluteFilePath("-bindestrich.zavrolin")},
      {{"zavrolin", ""}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(case_file_argument(c.arguments), c.file) << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Cases_From_Outside_Test, ACaseNamedOnTheCommandLineOpensAndABadOneGivesItsMessage) {
  const QString file = saved_case(QStringLiteral("Leitung 3.zavrolin"), QStringLiteral("65"));
  // Clears the screen first, so the title and the one window below can only come from the file
  // named in the arguments.
  ASSERT_TRUE(files->new_case());
  open_case_argument(*files, {QStringLiteral("zavrolin"), file});
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Zavrolin - Leitung 3.zavrolin[*]"));
  EXPECT_EQ(frame->output_window_count(), 1);

  ASSERT_TRUE(files->new_case());
  QFile bad(path(QStringLiteral("kaputt.zavrolin")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The JSON breaks off before its closing brace, so it cannot be parsed. Closing the file writes
  // the text out before it is opened as a case.
  bad.write("{\"format\": \"zavrolin-case\"");
  bad.close();
  watch->expect_message_containing("Fehler", "Die Datei „kaputt.zavrolin“ kann nicht geöffnet werden:\n");
  open_case_argument(*files, {QStringLiteral("zavrolin"), bad.fileName()});
  EXPECT_TRUE(watch->wait_until_done());
  // A file that was never there gets a shorter message than one that has vanished from the list of
  // recent cases, since there is no entry to take off.
  watch->expect_message("Fehler", "Die Datei „fehlt.zavrolin“ kann nicht geöffnet werden:\nEs gibt sie nicht.");
  open_case_argument(*files, {QStringLiteral("zavrolin"), path(QStringLiteral("fehlt.zavrolin"))});
  EXPECT_TRUE(watch->wait_until_done());
  // The program goes on with its new case.
  EXPECT_TRUE(frame->isVisible());
  // Neither failed opening leaves a file name or a window behind in the new case.
  EXPECT_TRUE(files->file().isEmpty());
  EXPECT_EQ(frame->output_window_count(), 0);
}

}  // namespace
