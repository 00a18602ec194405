// SPDX-License-Identifier: MIT
// Cases on the screen: saving and reopening five output windows, the title
// and its mark, the unsaved-changes question and each way out of it,
// damaged files, saves that cannot be written, and a case of many windows.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "element/catalogue.h"
#include "model/output_window_list.h"
#include "run/pipe_run_total.h"
#include "widgets/screen_fonts.h"
#include "windows/case_commands.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "windows/total_dialog.h"
#include "support/file_size_limit_ui.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// A file that cannot be opened gives a marker text instead of failing here, so a comparison with
// the expected bytes fails and shows the reason.
std::string read_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "(unreadable)";
  return file.readAll().toStdString();
}

// Opened without the text flag, so line ends are written exactly as given. The file is closed when
// the function returns, which puts the bytes on disk before a test opens it.
void write_bytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Drives the case commands through the real frame with files in a temporary folder. Expected boxes
// are announced to watch first, then a command runs, and the screen is compared with the file by
// way of case_text.
class Case_Files_Test : public Frame_Test {
 protected:
  // The settings path is set before the frame exists, because QSettings objects created earlier
  // would keep the old one. The case commands come last, as they need the frame.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // The last folder goes to a settings file of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("einstellungen")));
    Frame_Test::SetUp();
    files = &register_case_commands(*frame);
  }

  QString path(const QString& name) const { return folder.filePath(name); }
  QString title() const { return frame->windowTitle(); }
  // The case on screen written exactly as a file would hold it, so one comparison with a file's
  // bytes covers windows, fields and choices together.
  std::string screen() const { return case_text(screen_case(*frame)); }

  // One calculation of s with its defaults, field 1 as given, 10 m^3/h.
  void calculate(Element_Selection s, const QString& field_1 = {}) {
    // Without field_1 the element keeps its default text, so a field typed earlier has to be typed
    // again or passed in after a calculation.
    Typed_Run run;
    run.fields = {field_1};
    calculate_typed(s, run);
  }

  // A pipe, a dividing branch piece at 90 Grad, a height difference
  // downwards, a bend whose report is typed into, an inlet; the element
  // window left on the inlet with its second option and typed texts.
  void five_windows() {
    calculate({1, 1});
    // The branch piece is selected by hand and not through calculate, because its second option
    // must be set before the calculation starts.
    select_element(frame->session(), {5, 5});
    frame->rebuild_element_window();
    frame->element_window()->second_option()->setChecked(true);
    calculate_current();
    calculate({10, 1}, QStringLiteral("-3"));
    calculate({4, 1});
    // The bend is the fourth calculation and so has window number 4.
    Report_Edit* edit = frame->output_window(4)->report_edit();
    edit->moveCursor(QTextCursor::End);
    type_text(edit, QStringLiteral("Geprüft: Ventil \"DN 100\""));
    // Tab must go into the report as a character and not move the focus; the saved text is later
    // searched for it.
    press_key(edit, Qt::Key_Tab);
    type_text(edit, QStringLiteral("ok"));
    calculate({2, 1});
    // Changed after the last calculation, so the element window no longer matches the report in
    // window 5. The file has to keep the two apart.
    frame->element_window()->second_option()->setChecked(true);
    element_field(1)->setText(QStringLiteral("125"));
    medium_field(Medium_Field::name)->setText(QStringLiteral("Wasser 20 °C"));
    ASSERT_EQ(frame->output_window_count(), 5);
  }

  // The branch piece as it stands, with its branch flow 4.
  void calculate_current() {
    medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("10"));
    // The piece asks for its branch flow after F3, so the answer is prepared before the key is
    // pressed.
    watch->expect_dialog("Achtung!", [](QDialog& d) { fill_and_click(d, "4", "OK"); });
    press_f3();
  }

  // The file dialog with that caption accepted on target, as typed.
  void expect_file_dialog(const std::string& caption, const QString& target, QString* folder_shown = nullptr,
                          QString* filter_shown = nullptr) {
    watch->expect_dialog(caption, [target, folder_shown, filter_shown](QDialog& d) {
      // Valid only for Qt's own file dialog, whose name field is found below by its object name.
      // The pointers handed in are written when the dialog appears, so they must live until then.
      auto& dialog = static_cast<QFileDialog&>(d);
      if (folder_shown) *folder_shown = dialog.directory().absolutePath();
      if (filter_shown) *filter_shown = dialog.nameFilters().join(QStringLiteral(";;"));
      if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(target);
      else ADD_FAILURE() << "no file name field";
      // QFileDialog declares accept as protected, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(&dialog, "accept");
    });
  }
  void expect_dialog_cancelled(const std::string& caption) {
    watch->expect_dialog(caption, [](QDialog& d) { d.reject(); });
  }
  // A command whose boxes are all expected.
  void run(int command) {
    // All boxes the command may show have to be announced before this call, as modal ones are
    // answered while it runs.
    frame->command(command);
    EXPECT_TRUE(watch->wait_until_done()) << watch->pending() << " boxes did not appear";
    settle();
  }
  void save_as(const QString& target) {
    expect_file_dialog("Speichern unter", target);
    run(Command::save_case_as);
  }
  void open(const QString& target) {
    expect_file_dialog("Öffnen", target);
    run(Command::open_case);
  }
  // Closing the frame as its close button does; true when it closed.
  bool close_frame() {
    // The result is kept before the wait, because close returns false when the question or a
    // failed save keeps the frame open.
    const bool closed = frame->close();
    EXPECT_TRUE(watch->wait_until_done()) << watch->pending() << " boxes did not appear";
    return closed;
  }
  void expect_question(const std::string& name, const std::string& button) {
    watch->expect_message("Zavrolin", "Die Änderungen an " + name + " speichern?", button);
  }

  // The total a pipe run of the open windows has, as its dialog writes it.
  std::string screen_total() const {
    // Works from the results the windows have kept, not from their texts, so windows without a
    // result do not need to be parsed.
    const std::vector<Numbered_Result> windows = numbered_results(*frame);
    const std::vector<Total_Row> rows = pipe_run_rows(windows);
    return total_report(rows, pipe_run_total(rows));
  }

  // Belongs to the fixture object and not to SetUp. A test that calls TearDown and SetUp again
  // gets a new frame but the same folder, with the files of earlier rounds still in it.
  QTemporaryDir folder;
  // Not owned, and tied to the current frame: it has to be fetched again whenever the frame is
  // replaced.
  Case_Files* files = nullptr;
};

TEST_F(Case_Files_Test, FiveWindowsSavedAndReopenedShowTheSameWindowsTextsNumbersAndTotal) {
  five_windows();
  const QString file = path(QStringLiteral("Leitung 3.zavrolin"));
  save_as(path(QStringLiteral("Leitung 3")));  // the suffix is added
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(files->file(), file);
  EXPECT_EQ(title(), QStringLiteral("Zavrolin - Leitung 3.zavrolin[*]"));
  EXPECT_FALSE(frame->isWindowModified());
  const std::string saved = read_bytes(file);
  EXPECT_EQ(saved, screen());
  // The total and the reports are copied now, because the windows they come from go away with the
  // frame.
  const std::string total = screen_total();
  std::vector<std::string> reports;
  for (Output_Window* w : frame->output_windows()) reports.push_back(w->report_text());
  EXPECT_NE(reports[3].find("Geprüft: Ventil \"DN 100\"\tok"), std::string::npos);

  // A program started afresh opens it.
  watch.reset();
  // The old frame is gone before the new one is made, so nothing on the new screen can stem from
  // memory; the file is the only source.
  frame.reset();
  settle();
  frame = std::make_unique<Main_Frame>(Main_Frame::Options{false});
  frame->show();
  settle();
  watch = std::make_unique<Modal_Watch>();
  // A new frame has no commands of its own accord. Both sets are registered again, and files now
  // points to the new frame's object.
  files = &register_case_commands(*frame);
  register_total_command(*frame);
  open(file);

  EXPECT_EQ(title(), QStringLiteral("Zavrolin - Leitung 3.zavrolin[*]"));
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_EQ(screen(), saved);
  EXPECT_EQ(frame->element_window()->selection(), (Element_Selection{2, 1}));
  EXPECT_TRUE(frame->element_window()->second_option()->isChecked());
  EXPECT_EQ(element_field(1)->text(), QStringLiteral("125"));
  EXPECT_EQ(medium_field(Medium_Field::name)->text(), QStringLiteral("Wasser 20 °C"));
  EXPECT_EQ(frame->output_window_list().numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  const int excess = screen_fonts().caption_excess;
  for (Output_Window* w : frame->output_windows()) {
    SCOPED_TRACE(w->number());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Wertausgabe: %1").arg(w->number()));
    // Window numbers start at 1 and the list at 0, so window 4 is compared with reports[3].
    EXPECT_EQ(w->report_text(), reports[static_cast<std::size_t>(w->number() - 1)]);
    const Window_Rect place = Window_Places::new_output_window(w->number(), excess);
    EXPECT_EQ(w->geometry(), QRect(place.x, place.y, place.width, place.height));
    // The kept result is checked here because the branch piece's is read through it just after the
    // loop.
    ASSERT_TRUE(w->kept());
  }
  EXPECT_NE(frame->output_window(2)->kept()->result.loss_2, 0) << "the branch piece keeps both losses";
  EXPECT_EQ(screen_total(), total);

  // Saved again unchanged: the same bytes.
  run(Command::save_case);
  EXPECT_EQ(read_bytes(file), saved);

  // The command line prints what the screen shows.
  std::string shown;
  // The expected output is built from the screen: a caption for each window, then its report. A
  // line end is added only where the report lacks one, as window 4 does, whose typed text ends in
  // "ok".
  for (Output_Window* w : frame->output_windows())
    shown += "Wertausgabe: " + std::to_string(w->number()) + "\r\n" + w->report_text() +
             (w->report_text().ends_with("\r\n") ? "" : "\r\n");
  EXPECT_EQ(calc_report({"--case", file.toStdString()}), shown);
  EXPECT_EQ(calc_report({"--case", file.toStdString(), "--total"}), total);

  // The total's window goes into the case too, and reopens without a result.
  watch->expect_dialog("Gesamtdruckverlust", [](QDialog& d) { click_button(d, "Ausgabefenster"); });
  run(Command::total);
  ASSERT_EQ(frame->output_window_count(), 6);
  EXPECT_TRUE(frame->isWindowModified());
  // Saved first, so that opening the same file brings no question that nobody has announced.
  run(Command::save_case);
  open(file);
  ASSERT_NE(frame->output_window(6), nullptr);
  // The total's window has a text but no result behind it, so a later total cannot count it as a
  // part of the pipe run.
  EXPECT_FALSE(frame->output_window(6)->kept());
  EXPECT_EQ(frame->output_window(6)->report_text(), total);
}

TEST_F(Case_Files_Test, AReopenedCaseNumbersTheNextWindowAfterItsHighest) {
  calculate({2, 1});
  calculate({2, 1});
  calculate({2, 1});
  // Windows 1 and 3 go and 2 remains, which tells the highest number still open from the highest
  // ever given.
  frame->output_window(1)->close();
  frame->output_window(3)->close();
  settle();
  const QString file = path(QStringLiteral("zwei.zavrolin"));
  save_as(file);
  // In the running program the count stays at 3 although that window is closed. The reopened case
  // knows only window 2, so its next window is 3 and not 4.
  EXPECT_EQ(frame->output_window_number(), 3);
  open(file);
  EXPECT_EQ(frame->output_window_list().numbers(), std::vector<int>{2});
  calculate({2, 1});
  EXPECT_EQ(frame->output_window_list().numbers(), (std::vector<int>{2, 3}));
  EXPECT_EQ(frame->current_output_window(), frame->output_window(3));
}

TEST_F(Case_Files_Test, ALargeCaseOpensWithEveryWindowAtItsNumberPlaceAndCaption) {
  // Numbers with gaps, each report its own; the last window current.
  calculate({2, 1});
  // The screen's own case serves as a pattern with valid fields; its windows are replaced by made
  // ones.
  Calculation_Case c = screen_case(*frame);
  c.windows.clear();
  constexpr int Windows = 300;
  // The numbers run 3, 5, 7 up to 601, so a window's number never equals its position in the list.
  for (int i = 1; i <= Windows; ++i) c.windows.push_back({2 * i + 1, "Bericht " + std::to_string(i) + "\r\n", {}, {}});
  const QString file = path(QStringLiteral("gross.zavrolin"));
  write_bytes(file, case_text(c));
  // The window calculated above was never saved, so opening asks about it; "Nein" lets it go.
  watch->expect_message("Zavrolin", "Die Änderungen an Unbenannt speichern?", "Nein");
  ASSERT_TRUE(files->open(file));
  EXPECT_TRUE(watch->wait_until_done());
  Output_Window* last = frame->output_window(2 * Windows + 1);
  ASSERT_NE(last, nullptr);
  // Looked at before events are handled, because settling moves the focus back to the element
  // window.
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), last) << "the last one activated";
  settle();

  EXPECT_EQ(screen(), case_text(c));
  EXPECT_EQ(title(), QStringLiteral("Zavrolin - gross.zavrolin[*]"));
  EXPECT_FALSE(frame->isWindowModified());
  const std::vector<Output_Window*> windows = frame->output_windows();
  ASSERT_EQ(windows.size(), std::size_t{Windows});
  const int excess = screen_fonts().caption_excess;
  // Icons that share their data have the same cache key, so equal keys show that 300 windows do
  // not hold 300 icons.
  const qint64 icon = windows.front()->windowIcon().cacheKey();
  EXPECT_FALSE(windows.front()->windowIcon().isNull());
  for (Output_Window* w : windows) {
    SCOPED_TRACE(w->number());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Wertausgabe: %1").arg(w->number()));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    const Window_Rect place = Window_Places::new_output_window(w->number(), excess);
    EXPECT_EQ(w->geometry(), QRect(place.x, place.y, place.width, place.height));
    EXPECT_EQ(w->windowIcon().cacheKey(), icon) << "one icon for every output window";
  }
  EXPECT_EQ(frame->current_output_window(), last);
  EXPECT_TRUE(frame->mdi_area()->isEnabled());
  // Then the focus goes back to the element window's first field, as after any closing.
  EXPECT_EQ(frame->focused_control(), element_field(1));

  // The next window follows the highest number and is current.
  calculate({2, 1});
  // The highest number in the file is 601, so the new window is 602.
  EXPECT_EQ(frame->current_output_window(), frame->output_window(2 * Windows + 2));
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->output_window(2 * Windows + 2));
}

TEST_F(Case_Files_Test, FieldsAsFullAsTheyGoInCharactersOpenWhole) {
  // A character beyond U+FFFF is one character, as the case file counts it.
  Calculation_Case c = screen_case(*frame);
  // The name field takes 21 characters. This text has 20 letters and one emoji, which makes 21
  // characters but 22 UTF-16 units, so a limit counted in QChar would cut it.
  c.medium_texts[static_cast<std::size_t>(Medium_Field::name)] = std::string(20, 'x') + "😀";
  c.medium_texts[static_cast<std::size_t>(Medium_Field::density)] = "😀😀😀😀😀😀";
  c.field_texts[0] = "ä😀€😀x";
  const QString file = path(QStringLiteral("voll.zavrolin"));
  write_bytes(file, case_text(c));
  // Nothing has been calculated on this frame, so the file opens without a question.
  open(file);
  EXPECT_EQ(screen(), case_text(c));
  EXPECT_EQ(medium_field(Medium_Field::name)->text().toStdString(), std::string(20, 'x') + "😀");
}

TEST_F(Case_Files_Test, TheTitleNamesTheCaseAndMarksUnsavedWork) {
  EXPECT_EQ(title(), QStringLiteral("Zavrolin[*]"));
  EXPECT_FALSE(frame->isWindowModified()) << "nothing calculated, nothing to lose";
  element_field(1)->setText(QStringLiteral("80"));
  EXPECT_FALSE(frame->isWindowModified()) << "typed texts alone are not asked about without a case";
  calculate({2, 1});
  EXPECT_TRUE(frame->isWindowModified());
  // The calculation has put the default back into the field. It is set to 80 again so that the
  // undo steps below return to exactly what is saved.
  element_field(1)->setText(QStringLiteral("80"));
  save_as(path(QStringLiteral("Leitung 3.zavrolin")));
  EXPECT_EQ(title(), QStringLiteral("Zavrolin - Leitung 3.zavrolin[*]"));
  EXPECT_FALSE(frame->isWindowModified());

  // A change and the step that takes it back. The mark has to follow the content: an undo made by
  // a second edit must clear it just as a save does.
  struct Change {
    const char* why;
    std::function<void()> make, undo;
  };
  // Stays valid through the loop, since window 1 is not closed by any of the changes.
  Report_Edit* report = frame->output_window(1)->report_edit();
  const Change changes[] = {
      {"an element field", [&] { element_field(1)->setText(QStringLiteral("81")); },
       [&] { element_field(1)->setText(QStringLiteral("80")); }},
      {"a medium field", [&] { medium_field(Medium_Field::density)->setText(QStringLiteral("1000")); },
       [&] { medium_field(Medium_Field::density)->setText(QStringLiteral("999,8")); }},
      {"the choice", [&] { frame->element_window()->second_option()->setChecked(true); },
       [&] { frame->element_window()->first_option()->setChecked(true); }},
      {"a report typed into",
       [&] {
         report->moveCursor(QTextCursor::End);
         type_text(report, QStringLiteral("x"));
       },
       [&] { press_key(report, Qt::Key_Backspace); }},
      {"the system curve's pump",
       [&] {
         frame->set_curve_settings(Curve_Settings{{20, 41}, {{0, 12}, {7.5, 11}, {15, 9}}});
       },
       [&] { frame->set_curve_settings(std::nullopt); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.why);
    c.make();
    EXPECT_TRUE(frame->isWindowModified());
    c.undo();
    EXPECT_FALSE(frame->isWindowModified()) << "back as saved, nothing to lose";
  }
  // Field 1 as saved: only the new window differs.
  calculate({2, 1}, QStringLiteral("80"));
  EXPECT_TRUE(frame->isWindowModified()) << "a new window";
  frame->output_window(2)->close();
  settle();
  EXPECT_FALSE(frame->isWindowModified()) << "closed again";
  // No window is left, yet the mark is set: with a case open, a missing window is itself a
  // difference from the file.
  frame->close_all_output_windows();
  EXPECT_TRUE(frame->isWindowModified()) << "the saved window is gone";
}

// Closing one window of several, by Strg+F4 or by a cancelled prompt,
// leaves work to lose: the mark stays, and quitting asks.
TEST_F(Case_Files_Test, TheMarkStaysWhileWindowsAreLeftToLose) {
  struct Case {
    const char* why;
    bool named;
    // Run after the starting state is built. The functions hold the fixture and not the frame, so
    // they reach the frame made for their round.
    std::function<void()> close_one;
  };
  const Case cases[] = {
      {"Strg+F4 of one of two", false,
       [this] {
         frame->activateWindow();
         press_key(nullptr, Qt::Key_F4, Qt::ControlModifier);
       }},
      {"a cancelled roughness prompt", false,
       [this] {
         expect_roughness_prompt_cancelled();
         press_f3();
       }},
      {"Strg+F4 of a window calculated after the save", true,
       [this] {
         calculate({1, 1});
         frame->activateWindow();
         press_key(nullptr, Qt::Key_F4, Qt::ControlModifier);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh frame for each case; otherwise windows and the open file of the round before would
    // still count.
    TearDown();
    SetUp();
    calculate({1, 1});
    if (c.named) {
      // The named case is saved with one window and then changed in a field. Closing the later
      // window therefore does not bring it back to its saved state.
      save_as(path(QStringLiteral("zwei.zavrolin")));
      element_field(1)->setText(QStringLiteral("90"));
    } else {
      // A second window, so that one is still unsaved after the other has been closed.
      calculate({1, 1});
    }
    ASSERT_TRUE(frame->isWindowModified());
    c.close_one();
    settle();
    EXPECT_TRUE(frame->isWindowModified()) << frame->output_window_count() << " windows left";
    // The mark and the question must agree, so quitting is tried as well; "Nein" then lets the
    // frame close.
    expect_question(c.named ? "zwei.zavrolin" : "Unbenannt", "Nein");
    EXPECT_TRUE(close_frame());
  }
}

TEST_F(Case_Files_Test, TheDesktopShowsTheFileNameAsItIsAndTheMarkAtTheEnd) {
  // The title as the window manager gets it, with Qt's placeholder resolved.
  auto shown = [this] { return frame->windowHandle()->title().toStdString(); };
  EXPECT_EQ(shown(), "Zavrolin");
  calculate({2, 1});
  EXPECT_EQ(shown(), "Zavrolin*");
  // Qt reads "[*]" in a title as the place of the mark.
  for (const std::string name : {"Leitung 3.zavrolin", "Strang [*] 2.zavrolin", "[*][*].zavrolin", "a[*]"}) {
    SCOPED_TRACE(name);
    // Straight to the file: the dialog would add the suffix to "a[*]".
    ASSERT_TRUE(files->save_to(path(QString::fromStdString(name))));
    // Qt shows a doubled "[*]" as a literal one and takes a single one as the mark's place. A name
    // containing it must therefore appear unchanged, with no star while the case is saved.
    EXPECT_EQ(shown(), "Zavrolin - " + name);
    element_field(1)->setText(QStringLiteral("81"));
    EXPECT_EQ(shown(), "Zavrolin - " + name + "*");
    // Back to the default text, so the next name is saved from the same content.
    element_field(1)->setText(QStringLiteral("100"));
  }
}

// What the screen holds when a question comes, and how it is answered.
struct Way_Out {
  const char* why;
  bool named_case;     // saved once, then changed; else never saved
  std::string button;  // of the question
  bool save_dialog;    // "Ja" on an unnamed case asks for a file
  bool dialog_cancelled;
  bool closes;
  bool saved;
};

TEST_F(Case_Files_Test, ClosingAsksExactlyWhenWorkWouldBeLostAndEachAnswerDoesWhatItSays) {
  // The table pairs both kinds of case with the three answers, and for "Ja" on unnamed work also
  // with a cancelled file dialog. Such a cancel has to count as a refusal to close, as the work
  // would otherwise be lost.
  const Way_Out ways[] = {
      {"Abbrechen keeps the frame and its windows", false, "Abbrechen", false, false, false, false},
      {"Nein closes without saving", false, "Nein", false, false, true, false},
      {"Ja on an unnamed case asks for a file and saves there", false, "Ja", true, false, true, true},
      {"Ja, then the file dialog cancelled, keeps the frame", false, "Ja", true, true, false, false},
      {"Ja on a named case saves to its file", true, "Ja", false, false, true, true},
      {"Nein on a named case leaves its file as it was", true, "Nein", false, false, true, false},
      {"Abbrechen on a named case", true, "Abbrechen", false, false, false, false},
  };
  int round = 0;
  for (const Way_Out& w : ways) {
    SCOPED_TRACE(w.why);
    TearDown();
    SetUp();
    // Numbered because the folder outlasts the rounds: a file left by an earlier round would
    // otherwise bring the question about replacing it, or hide a missing save.
    const QString file = path(QStringLiteral("fall%1.zavrolin").arg(++round));
    calculate({2, 1});
    std::string before;
    if (w.named_case) {
      save_as(file);
      before = read_bytes(file);
      // Makes the saved case differ from its file, so that closing has something to ask about.
      element_field(1)->setText(QStringLiteral("70"));
    }
    // The question comes before any file dialog, and the boxes are announced in that order.
    expect_question(w.named_case ? QFileInfo(file).fileName().toStdString() : "Unbenannt", w.button);
    if (w.save_dialog && w.dialog_cancelled) expect_dialog_cancelled("Speichern unter");
    else if (w.save_dialog) expect_file_dialog("Speichern unter", file);
    EXPECT_EQ(close_frame(), w.closes);
    EXPECT_EQ(frame->isVisible(), !w.closes);
    if (!w.closes) {
      EXPECT_EQ(frame->output_window_count(), 1) << "nothing lost";
    }
    if (w.saved) {
      const Case_Reading back = read_case_file(file.toStdString());
      ASSERT_TRUE(back.value) << back.problem;
      // A named case was changed to 70 after its first save, so finding 70 proves a second save.
      // The unnamed one still has its default of 100.
      EXPECT_EQ(back.value->field_texts[0], w.named_case ? "70" : "100");
      EXPECT_EQ(back.value->windows.size(), 1u);
    } else if (w.named_case) {
      // After "Nein" or "Abbrechen" the file must keep the bytes of the first save, without the
      // 70.
      EXPECT_EQ(read_bytes(file), before);
    } else {
      EXPECT_FALSE(QFileInfo::exists(file));
    }
  }
}

TEST_F(Case_Files_Test, NothingToLoseClosesWithoutAQuestion) {
  struct Situation {
    const char* why;
    std::function<void()> make;
  };
  // The typed-only case matters most here: without an open case, a typed field alone does not
  // count as work to lose.
  const Situation situations[] = {
      {"nothing calculated", [] {}},
      {"only typed, no case open", [this] { element_field(1)->setText(QStringLiteral("70")); }},
      {"calculated, then every window closed",
       [this] {
         calculate({2, 1});
         frame->close_all_output_windows();
       }},
      {"a case just saved",
       [this] {
         calculate({2, 1});
         save_as(path(QStringLiteral("gespeichert.zavrolin")));
       }},
      {"a case just opened",
       [this] {
         calculate({2, 1});
         save_as(path(QStringLiteral("offen.zavrolin")));
         open(path(QStringLiteral("offen.zavrolin")));
       }},
  };
  for (const Situation& s : situations) {
    SCOPED_TRACE(s.why);
    TearDown();
    SetUp();
    s.make();
    // Taken after the preparation, as its file dialogs have been seen by the watch already; only a
    // box that comes from closing would raise the count.
    const std::size_t boxes = watch->seen().size();
    EXPECT_TRUE(close_frame());
    EXPECT_EQ(watch->seen().size(), boxes) << "no question";
  }
}

TEST_F(Case_Files_Test, QuitAsksAsClosingDoes) {
  calculate({2, 1});
  // Both answers are tried on the same frame: "Abbrechen" has to leave it usable, so that the
  // second quit can ask again.
  expect_question("Unbenannt", "Abbrechen");
  run(Command::quit);
  EXPECT_TRUE(frame->isVisible());
  expect_question("Unbenannt", "Nein");
  run(Command::quit);
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(Case_Files_Test, OpeningAnotherCaseAsksOnlyOnceItIsReadAndWorkWouldBeLost) {
  calculate({2, 1});
  const QString other = path(QStringLiteral("andere.zavrolin"));
  save_as(other);
  // Two more windows after the save, so the screen holds three and the file one; the counts below
  // tell which is shown.
  calculate({2, 1});
  calculate({2, 1});
  const std::string screen_before = screen();

  // The file is chosen before the question comes, so cancelling the dialog can never cost any
  // work.
  expect_file_dialog("Öffnen", other);
  expect_question("andere.zavrolin", "Abbrechen");
  run(Command::open_case);
  EXPECT_EQ(screen(), screen_before) << "Abbrechen leaves the screen";

  expect_file_dialog("Öffnen", other);
  expect_question("andere.zavrolin", "Nein");
  run(Command::open_case);
  EXPECT_EQ(frame->output_window_count(), 1) << "the file's one window";
  EXPECT_FALSE(frame->isWindowModified());

  // Unchanged: opened without a question.
  open(other);
  EXPECT_EQ(frame->output_window_count(), 1);

  // Ja saves the work first, then opens.
  calculate({2, 1});
  const QString work = path(QStringLiteral("arbeit.zavrolin"));
  save_as(work);
  calculate({2, 1});
  expect_file_dialog("Öffnen", other);
  expect_question("arbeit.zavrolin", "Ja");
  run(Command::open_case);
  EXPECT_EQ(files->file(), other);
  // The screen shows the other case by now, so the saved work is read from its file.
  const Case_Reading saved = read_case_file(work.toStdString());
  ASSERT_TRUE(saved.value);
  // One window came from the opened file, a second was in arbeit.zavrolin when it was first saved,
  // and "Ja" added the third.
  EXPECT_EQ(saved.value->windows.size(), 3u);

  // The dialog cancelled: nothing happens.
  expect_dialog_cancelled("Öffnen");
  run(Command::open_case);
  EXPECT_EQ(files->file(), other);
}

TEST_F(Case_Files_Test, JaSavingOverTheFileBeingOpenedShowsWhatWasJustSaved) {
  struct Way {
    const char* why;
    bool named;  // the file opened is the case's own; else the work is unnamed and saved over it
  };
  const Way ways[] = {
      {"the case's own file opened again", true},
      {"unnamed work saved over the file being opened", false},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.why);
    TearDown();
    SetUp();
    const std::string name = w.named ? "eigene.zavrolin" : "andere.zavrolin";
    const QString file = path(QString::fromStdString(name));
    calculate({2, 1});
    save_as(file);
    if (!w.named) {
      // The new frame knows no case, while the file stays on disk in the shared folder. The work
      // that follows is thus unnamed and can be saved over it.
      TearDown();
      SetUp();
      calculate({2, 1});
    }
    // Both ways now have two windows on screen and one in the file.
    calculate({2, 1});
    expect_file_dialog("Öffnen", file);
    expect_question(w.named ? name : "Unbenannt", "Ja");
    if (!w.named) {
      expect_file_dialog("Speichern unter", file);
      // Saving over an existing file asks once more, and this box follows the save dialog.
      watch->expect_message("Achtung", "Die Datei „" + name + "“ gibt es schon.\nSoll sie ersetzt werden?", "Ja");
    }
    run(Command::open_case);
    // The file is read before the question, when it still has one window. Once "Ja" has written to
    // it, that reading is out of date, and two windows show that the new content was used.
    EXPECT_EQ(frame->output_window_count(), 2) << "the work just saved, not the file as it was before";
    EXPECT_TRUE(read_bytes(file) == screen()) << "the screen shows the file";
    EXPECT_FALSE(frame->isWindowModified());
  }
}

TEST_F(Case_Files_Test, DamagedFilesGiveTheirMessageAndLeaveTheScreenAsItWas) {
  calculate({2, 1});
  calculate({5, 5});
  const QString good_file = path(QStringLiteral("gut.zavrolin"));
  save_as(good_file);
  const std::string good = read_bytes(good_file);
  // Leaves unsaved work on the screen. No question is announced below, so a damaged file has to be
  // refused before anybody is asked about that work.
  element_field(1)->setText(QStringLiteral("90"));
  const std::string screen_before = screen();
  const QString title_before = title();
  // Changes the first place where from occurs in the good file. If the text is not there, the
  // check fails and the file stays undamaged, which shows that the format has moved on and the
  // table has to follow.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // An empty problem means that just the first line of the message is compared. Where a half file
  // breaks off depends on its length, so the place of its error is not fixed.
  struct Damage {
    std::string text;
    std::string problem;
    const char* why;
  };
  // The positions in the messages count from 0, so window number 2 is output_windows[1]. The long
  // name has 28 characters against the field's 21, and group 12 with kind 5 makes the element
  // 12.5.
  const Damage damages[] = {
      {"kein JSON", "Sie ist keine JSON-Datei (Fehler in Zeile 1, Spalte 1).", "not JSON"},
      {good.substr(0, good.size() / 2), "", "cut in half"},
      {replaced("zavrolin-case", "zavrolin-batch"), "Sie ist kein Zavrolin-Fall.", "another format"},
      {replaced("\"version\": 2", "\"version\": 3"),
       "Sie ist ein Zavrolin-Fall der Version 3 aus einem neueren Programm; dieses liest Fälle bis Version 2.",
       "a newer version"},
      {replaced("\"kind\": 5,", ""), "Der Eintrag „element.kind“ fehlt.", "a missing member"},
      {replaced("\"number\": 2", "\"number\": \"2\""), "Der Eintrag „output_windows[1].number“ ist keine ganze Zahl.",
       "a wrong type"},
      {replaced("\"name\": \"Wasser\"", "\"name\": \"Wasser mit Frostschutzmittel\""),
       "Der Text in „medium.name“ hat 28 Zeichen; das Feld fasst höchstens 21.", "a field text longer than its field"},
      {replaced("\"number\": 2", "\"number\": 0"),
       "Die Fensternummer 0 in „output_windows[1].number“ liegt nicht zwischen 1 und 1000000.",
       "a window number out of range"},
      {replaced("\"group\": 5", "\"group\": 12"), "Ein Element 12.5 gibt es nicht („element“).",
       "a kind outside the catalogue"},
  };
  int n = 0;
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.why);
    const QString name = QStringLiteral("kaputt%1.zavrolin").arg(++n);
    write_bytes(path(name), d.text);
    const std::string head = "Die Datei „" + name.toStdString() + "“ kann nicht geöffnet werden:\n";
    expect_file_dialog("Öffnen", path(name));
    if (d.problem.empty()) watch->expect_message_containing("Fehler", head);
    else watch->expect_message("Fehler", head + d.problem);
    run(Command::open_case);
    EXPECT_EQ(screen(), screen_before);
    EXPECT_EQ(title(), title_before);
    // A refused file must not replace the case on screen, nor clear its mark or change the file it
    // belongs to.
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_EQ(files->file(), good_file);
  }
}

// Starts from a case that was saved once and then changed. The name and bytes of that first save
// are kept, so each failed attempt can be checked for leaving them alone.
class Save_Failure_Test : public Case_Files_Test {
 protected:
  void SetUp() override {
    Case_Files_Test::SetUp();
    calculate({2, 1});
    old_file = path(QStringLiteral("alt.zavrolin"));
    save_as(old_file);
    old_bytes = read_bytes(old_file);
    element_field(1)->setText(QStringLiteral("70"));
  }

  // A save that fails: its message, the case still unsaved, the old file intact.
  void expect_failed_save(const QString& target, const std::string& reason) {
    expect_file_dialog("Speichern unter", target);
    watch->expect_message("Fehler", "Die Datei „" + target.toStdString() + "“ läßt sich nicht schreiben.\n" + reason);
    run(Command::save_case_as);
    EXPECT_TRUE(frame->isWindowModified());
    // The case must keep its old file and not take the target that failed, or the next plain save
    // would go to the wrong place.
    EXPECT_EQ(files->file(), old_file);
    EXPECT_EQ(read_bytes(old_file), old_bytes);
  }

  QString old_file;
  std::string old_bytes;
};

TEST_F(Save_Failure_Test, APathThatCannotBeWrittenGivesItsMessageAndKeepsTheCaseUnsaved) {
  // Paths nobody can write, root included.
  write_bytes(path(QStringLiteral("datei")), "x");
  // The folder has another inside it, so the check at the end can tell that the refused save did
  // not remove or replace it.
  ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ordner.zavrolin/inhalt")));
  expect_failed_save(path(QStringLiteral("datei/fall.zavrolin")),
                     "„" + path(QStringLiteral("datei")).toStdString() + "“ ist kein Ordner.");
  expect_failed_save(path(QStringLiteral("fehlt/fall.zavrolin")),
                     "Den Ordner „" + path(QStringLiteral("fehlt")).toStdString() + "“ gibt es nicht.");
  // A folder where the file should go (the dialog itself would step into it).
  const QString taken = path(QStringLiteral("ordner.zavrolin"));
  watch->expect_message("Fehler", "Die Datei „" + taken.toStdString() + "“ läßt sich nicht schreiben.\n„" +
                                      taken.toStdString() + "“ ist ein Ordner.");
  EXPECT_FALSE(files->save_to(taken));
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("ordner.zavrolin/inhalt"))).isDir());
  EXPECT_TRUE(frame->isWindowModified());
  EXPECT_EQ(files->file(), old_file);
}

TEST_F(Save_Failure_Test, AFullDiskLeavesTheOldFileAsItWas) {
  // The file size limit holds for root too: the temporary file cannot grow
  // past it, as on a full disk, and the old file must survive the attempt.
  for (int i = 0; i < 4; ++i) calculate({2, 1});
  // The sizes have to enclose the limit of 4096 bytes: the old file lies below it, and the new
  // content is more than twice as long and must hit it.
  ASSERT_GT(screen().size(), 8192u);
  ASSERT_LT(old_bytes.size(), 4096u);
  {
    // The limit applies to this block alone. The calculations come before it and the saving that
    // must succeed comes after it.
    File_Size_Limit full_disk(4096);
    watch->expect_message("Fehler", "Die Datei „" + old_file.toStdString() +
                                        "“ läßt sich nicht schreiben.\nBeim Schreiben trat ein Fehler auf; "
                                        "vielleicht ist der Datenträger voll.");
    run(Command::save_case);
  }
  EXPECT_EQ(read_bytes(old_file), old_bytes);
  EXPECT_TRUE(frame->isWindowModified());
  // The settings live in a subfolder and are not listed as a file, so the case is the one entry
  // expected.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.zavrolin")})
      << "no temporary file stays behind";
  // With room again the same command saves.
  run(Command::save_case);
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_EQ(read_bytes(old_file), screen());
}

TEST_F(Save_Failure_Test, JaWhoseSaveFailsKeepsTheFrameOpen) {
  for (int i = 0; i < 4; ++i) calculate({2, 1});
  ASSERT_GT(screen().size(), 8192u);
  {
    // The failure is met on the way out: the question is answered with "Ja", the save breaks off,
    // and closing has to be given up.
    File_Size_Limit full_disk(4096);
    expect_question("alt.zavrolin", "Ja");
    watch->expect_message_containing("Fehler", "läßt sich nicht schreiben.");
    EXPECT_FALSE(close_frame());
  }
  EXPECT_TRUE(frame->isVisible());
  // One window from SetUp and four from the loop above.
  EXPECT_EQ(frame->output_window_count(), 5) << "nothing lost";
  EXPECT_TRUE(frame->isWindowModified());
  EXPECT_EQ(read_bytes(old_file), old_bytes);
}

TEST_F(Save_Failure_Test, AReadOnlyFolderRefusesTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a folder whatever its permission bits say";
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  expect_failed_save(path(QStringLiteral("neu.zavrolin")),
                     "In den Ordner „" + folder.path().toStdString() + "“ darf nicht geschrieben werden.");
  // Write permission is given back so that the temporary folder can be removed afterwards.
  QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The immutable flag on path for as long as it lives, where the file
// system and the user allow it (root on ext4, tmpfs, btrfs, xfs).
class Immutable_File {
 public:
  // Opened for reading, which is enough for the flag calls. A failed open leaves set false, and
  // the test can then skip.
  explicit Immutable_File(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY)) {
    set = fd_ >= 0 && flags(FS_IMMUTABLE_FL);
  }
  // The flag has to go before the descriptor is closed, and it must go at all, since an immutable
  // file cannot be deleted with its folder. A flag that was never set is not touched.
  ~Immutable_File() {
    if (set) flags(0);
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would clear the flag and close the same descriptor a second time.
  Immutable_File(const Immutable_File&) = delete;
  Immutable_File& operator=(const Immutable_File&) = delete;
  bool set = false;

 private:
  // Reads the flags, clears the immutable bit and adds wanted, so the file's other flags survive.
  // With 0 the bit is just removed; a false return means that reading or writing the flags was
  // refused.
  bool flags(int wanted) {
    int f = 0;
    if (ioctl(fd_, FS_IOC_GETFLAGS, &f) != 0) return false;
    f = (f & ~FS_IMMUTABLE_FL) | wanted;
    return ioctl(fd_, FS_IOC_SETFLAGS, &f) == 0;
  }
  int fd_;
};

// The case's own file refused in a folder that may be written to: the
// message names the file, and the file stays as it was.
class Refused_File_Test : public Save_Failure_Test {
 protected:
  // Uses the plain save, which goes to the case's own file without a dialog. The reason must name
  // the file, as its folder can be written to.
  void expect_file_refused() {
    watch->expect_message("Fehler", "Die Datei „" + old_file.toStdString() +
                                        "“ läßt sich nicht schreiben.\nIn die Datei „" + old_file.toStdString() +
                                        "“ darf nicht geschrieben werden.");
    run(Command::save_case);
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_EQ(read_bytes(old_file), old_bytes);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.zavrolin")})
        << "no temporary file stays behind";
  }
};

TEST_F(Refused_File_Test, AReadOnlyFileIsNamedAsTheOneRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes a file whatever its permission bits say";
  // Putting a new file in the place of an old one needs rights on the folder only. The refusal
  // expected here therefore has to come from the file's own permission.
  ASSERT_TRUE(QFile::setPermissions(old_file, QFileDevice::ReadOwner));
  expect_file_refused();
  QFile::setPermissions(old_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Refused_File_Test, AnImmutableFileIsNamedAsTheOneRefused) {
  // Refused to root too, so this runs where the read-only test cannot.
  Immutable_File immutable(old_file);
  if (!immutable.set) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
  // The flag is taken off when the test body ends, which is before the fixture removes its folder.
  expect_file_refused();
}

TEST_F(Case_Files_Test, TheDialogsFilterCasesAndStartInTheFolderLastUsed) {
  ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("projekt")));
  const QString project = path(QStringLiteral("projekt"));
  calculate({2, 1});
  QString shown_folder, shown_filter;
  expect_file_dialog("Speichern unter", project + QStringLiteral("/a.zavrolin"), nullptr, &shown_filter);
  run(Command::save_case_as);
  EXPECT_EQ(shown_filter, QStringLiteral("Zavrolin-Fälle (*.zavrolin)"));

  // The settings keep it for a program started later.
  EXPECT_EQ(Case_Files::last_folder(), project);
  expect_file_dialog("Öffnen", project + QStringLiteral("/a.zavrolin"), &shown_folder, &shown_filter);
  run(Command::open_case);
  EXPECT_EQ(shown_folder, project);
  EXPECT_EQ(shown_filter, QStringLiteral("Zavrolin-Fälle (*.zavrolin)"));

  // A case opened from another folder makes that the last one.
  ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("andere")));
  const QString other = path(QStringLiteral("andere"));
  // Saved by path and not through the dialog, so the folder chosen last must not change; opening
  // the same file through the dialog afterwards does change it.
  ASSERT_TRUE(files->save_to(other + QStringLiteral("/b.zavrolin")));
  EXPECT_EQ(Case_Files::last_folder(), project) << "a save without the dialog chooses no folder";
  open(other + QStringLiteral("/b.zavrolin"));
  EXPECT_EQ(Case_Files::last_folder(), other);
  // Removed since: the dialog starts in the working folder.
  ASSERT_TRUE(QDir(other).removeRecursively());
  // The target is typed with its full path, so the file is found although the dialog starts
  // somewhere else.
  expect_file_dialog("Öffnen", project + QStringLiteral("/a.zavrolin"), &shown_folder);
  run(Command::open_case);
  EXPECT_EQ(shown_folder, QDir::currentPath());
}

TEST_F(Case_Files_Test, CtrlSSavesAndCtrlOOpens) {
  calculate({2, 1});
  const QString file = path(QStringLiteral("tasten.zavrolin"));
  save_as(file);
  element_field(1)->setText(QStringLiteral("70"));
  // Offscreen, a closed dialog does not hand the activation back.
  frame->activateWindow();
  settle();
  press_key(element_field(1), Qt::Key_S, Qt::ControlModifier);
  settle();
  EXPECT_FALSE(frame->isWindowModified());
  // The new field text has to be in the file itself; a cleared mark alone would not show that the
  // shortcut wrote anything.
  EXPECT_NE(read_bytes(file).find("\"70\""), std::string::npos);
  // The case has just been saved, so Strg+O leads straight to the file dialog without a question.
  expect_file_dialog("Öffnen", file);
  press_key(element_field(1), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(watch->wait_until_done());
}

}  // namespace
