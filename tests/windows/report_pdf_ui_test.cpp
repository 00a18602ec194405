// SPDX-License-Identifier: MIT
// "Als PDF speichern...": the report's page in a file, through a temporary
// file beside it, with a German message when the path cannot be written.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include "windows/output_window.h"
#include "windows/report_printing.h"
#include "support/file_size_limit_ui.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"
#include "support/pdf_text.h"

namespace {

// Gives each test a frame with one report already open and focused, plus an empty folder to save
// into. A test first queues the boxes it expects on watch, then runs the command through save or
// save_as, and finally reads the file back with the PDF helpers.
class Report_Pdf_Test : public Frame_Test {
 protected:
  // The base class goes first because frame and watch are used right after it. The roughness
  // prompt is announced before F3, since that key brings it up. A failed ASSERT in here makes
  // googletest skip the test body.
  void SetUp() override {
    Frame_Test::SetUp();
    ASSERT_TRUE(folder.isValid());
    register_print_commands(*frame);
    expect_roughness_prompt();
    press_f3();
    ASSERT_NE(frame->current_output_window(), nullptr);
    // The save command takes the report with the focus, so the focus is set here and not left to
    // chance.
    report()->setFocus();
  }

  // Looks the window up on each call: after a second F3 it returns the newer report, so a test
  // that needs the older one must keep its own pointer.
  Report_Edit* report() const { return frame->current_output_window()->report_edit(); }
  QString path(const QString& name) const { return folder.filePath(name); }

  // The dialog of the command: its proposal goes to *proposed, then it is
  // accepted on target.
  void expect_save_dialog(const QString& target, QString* proposed = nullptr) {
    // The lambda runs later, while save is under way. It therefore copies target, and the string
    // behind proposed must live until save has returned.
    watch->expect_dialog("Als PDF speichern", [target, proposed](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      // Read before the name field is overwritten; value(0) gives an empty string if the dialog
      // proposes nothing.
      if (proposed) *proposed = dialog.selectedFiles().value(0);
      // What the user types into the name field.
      if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(target);
      else ADD_FAILURE() << "no file name field";
      // accept is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(&dialog, "accept");
    });
  }
  // Runs the command; every expected box must have come.
  void save() {
    // The dialogs open while the command runs, so all expectations must be queued before this
    // call.
    frame->command(Command::save_pdf);
    EXPECT_TRUE(watch->wait_until_done());
  }
  void save_as(const QString& target, QString* proposed = nullptr) {
    expect_save_dialog(target, proposed);
    save();
  }

  // googletest builds a new fixture for each test, so each one starts with its own empty folder,
  // which is deleted with its contents afterwards.
  QTemporaryDir folder;
};

TEST_F(Report_Pdf_Test, TheSavedPageHoldsTheReportsLinesAndItsTitle) {
  const QString file = path(QStringLiteral("bericht.pdf"));
  save_as(file);
  ASSERT_TRUE(QFileInfo::exists(file));
  // Both sides go through ink_by_line, which drops the blanks, so the spacing of the PDF's text
  // layout does not matter here.
  EXPECT_EQ(ink_by_line(pdf_layout_lines(file.toStdString())), ink_by_line(report()->report_text()));
  EXPECT_EQ(pdf_info(file.toStdString(), "Pages"), "1");
  EXPECT_EQ(pdf_info(file.toStdString(), "Title"), "Zavrolin – Wertausgabe 1");
  EXPECT_EQ(pdf_info(file.toStdString(), "Creator"), "Zavrolin");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("bericht.pdf")})
      << "no temporary file stays behind";
}

TEST_F(Report_Pdf_Test, TheDialogProposesTheWindowsNumberInTheFolderLastUsed) {
  QString proposed;
  save_as(path(QStringLiteral("erste.pdf")), &proposed);
  EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Wertausgabe-1.pdf"));

  expect_roughness_prompt();
  press_f3();
  report()->setFocus();
  save_as(path(QStringLiteral("zweite.pdf")), &proposed);
  // The number comes from the second window and the folder from the save just before, as the whole
  // path is compared.
  EXPECT_EQ(proposed, path(QStringLiteral("Wertausgabe-2.pdf")));
}

TEST_F(Report_Pdf_Test, TheReportIsSetInTwelvePoints) {
  const QString file = path(QStringLiteral("gross.pdf"));
  save_as(file);
  // At 300 dpi a print unit is a pixel. The title is in capitals, which
  // stand about 0.72 of the font's 50 units high in Helvetica and its twins
  // (a little more where round letters overshoot).
  const std::vector<Ink_Band> lines = ink_bands(render_page(file.toStdString(), 1, 300));
  ASSERT_FALSE(lines.empty());
  // 12 points are 12/72 inch, at 300 dpi 50 pixels, and 0.72 of that is 36. The allowed 36 to 40
  // leaves room for the overshoot. The 1 is added because top and bottom are both rows with ink.
  EXPECT_NEAR(lines[0].bottom - lines[0].top + 1, 38, 2) << "the capitals of D R U C K ...";
  EXPECT_NEAR(lines[0].left, 300, 6) << "1 inch from the left";
}

TEST_F(Report_Pdf_Test, TheWindowWithTheFocusIsSavedNotTheCurrentOne) {
  // Kept now, because the next F3 makes another window the current one.
  Output_Window* first = frame->current_output_window();
  expect_roughness_prompt();
  press_f3();
  ASSERT_NE(frame->current_output_window(), first) << "the second window is the current one";
  // A line typed at the very top marks this report, so the first line of the PDF tells which
  // window was saved.
  first->report_edit()->moveCursor(QTextCursor::Start);
  type_text(first->report_edit(), QStringLiteral("Erstes Fenster"));
  press_key(first->report_edit(), Qt::Key_Return);
  first->report_edit()->setFocus();
  settle();

  QString proposed;
  const QString file = path(QStringLiteral("fokus.pdf"));
  save_as(file, &proposed);
  // The proposal carries the number of the focused window, 1, although window 2 is the current
  // one.
  EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Wertausgabe-1.pdf"));
  const std::vector<std::string> lines = ink_by_line(pdf_layout_lines(file.toStdString()));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "ErstesFenster");
  EXPECT_EQ(lines, ink_by_line(first->report_text()));
}

TEST_F(Report_Pdf_Test, TheFileHoldsTheReportAsEdited) {
  report()->moveCursor(QTextCursor::Start);
  type_text(report(), QStringLiteral("Geprüft am 1. März"));
  press_key(report(), Qt::Key_Return);
  const QString file = path(QStringLiteral("geprueft.pdf"));
  save_as(file);
  const std::vector<std::string> lines = ink_by_line(pdf_layout_lines(file.toStdString()));
  ASSERT_FALSE(lines.empty());
  // The umlauts must survive the way into the PDF and back, while the blanks are dropped by
  // ink_by_line.
  EXPECT_EQ(lines.front(), "Geprüftam1.März");
  EXPECT_EQ(lines, ink_by_line(report()->report_text()));
}

TEST_F(Report_Pdf_Test, AnUnwritablePathGivesTheMessageAndLeavesNoFile) {
  // Root writes everywhere, so these are paths nobody can write.
  QFile plain(path(QStringLiteral("datei")));
  // Creates an empty plain file, so that a target below datei/ has a file where its folder should
  // be.
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  struct Case {
    QString target;
    std::string reason;
  };
  // Two different reasons are told apart: the folder does not exist, or its name belongs to a
  // file.
  const Case cases[] = {
      {path(QStringLiteral("fehlt/bericht.pdf")),
       "Den Ordner „" + path(QStringLiteral("fehlt")).toStdString() + "“ gibt es nicht."},
      {path(QStringLiteral("datei/bericht.pdf")),
       "„" + path(QStringLiteral("datei")).toStdString() + "“ ist kein Ordner."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    const QString text = write_report_pdf(report()->report_text(), c.target, QStringLiteral("x"));
    EXPECT_EQ(text.toStdString(), c.reason);
    EXPECT_FALSE(QFileInfo::exists(c.target));
  }
  // Through the command: the message, and still only the plain file.
  expect_save_dialog(cases[0].target);
  // The box puts a sentence with the full target before the same reason that write_report_pdf
  // returned above.
  watch->expect_message("Fehler", "Die Datei „" + cases[0].target.toStdString() + "“ läßt sich nicht schreiben.\n" +
                                      cases[0].reason);
  save();
  // AllEntries lists folders too, so a folder fehlt created on the way would also be noticed.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("datei")});
}

TEST_F(Report_Pdf_Test, TheMessagesOfASaveAndOfAPrintStandOverTheProgramsWindow) {
  // A box of no window may open behind the frame, which it blocks.
  expect_save_dialog(path(QStringLiteral("fehlt/bericht.pdf")));
  watch->expect_message_containing("Fehler", "läßt sich nicht schreiben");
  save();
  // back() on an empty vector is undefined, so the test stops here if no box was recorded.
  ASSERT_FALSE(watch->owners().empty());
  EXPECT_EQ(watch->owners().back(), frame.get()) << "the failed save";

  // A print service that is not there.
  const QByteArray server = qgetenv("CUPS_SERVER");
  // Points the CUPS client at a socket that does not exist in the test's own folder, so the
  // outcome does not depend on the machine's print service.
  qputenv("CUPS_SERVER", QFile::encodeName(path(QStringLiteral("kein-cupsd.sock"))));
  watch->expect_message_containing("Zavrolin", "Der Druckdienst antwortet nicht.");
  frame->command(Command::print);
  EXPECT_TRUE(watch->wait_until_done());
  // qgetenv returns a null array for an unset variable and an empty one for a variable set to
  // nothing. The environment belongs to the whole process, so later tests need the exact earlier
  // state.
  if (server.isNull()) qunsetenv("CUPS_SERVER");
  else qputenv("CUPS_SERVER", server);
  EXPECT_EQ(watch->owners().back(), frame.get()) << "the failed print";
}

TEST_F(Report_Pdf_Test, AFullDiskGivesTheMessageAndLeavesTheOldFileAsItWas) {
  const QString file = path(QStringLiteral("alt.pdf"));
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("alt");
  old.close();
  {
    // The inner braces end the limit before the old file is read again and the folder is listed.
    File_Size_Limit full_disk(512);
    EXPECT_EQ(write_report_pdf(report()->report_text(), file, QStringLiteral("x")).toStdString(),
              "Beim Schreiben trat ein Fehler auf; vielleicht ist der Datenträger voll.");
  }
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("alt")) << "no cut PDF in its place";
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.pdf")});
}

TEST_F(Report_Pdf_Test, AnExistingFileIsReplacedOnlyAfterJa) {
  const QString file = path(QStringLiteral("alt.pdf"));
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("alt");
  old.close();
  // The boxes are queued in the order they come: the file dialog, the question, and after Nein the
  // file dialog once more.
  expect_save_dialog(file);
  watch->expect_message("Achtung", "Die Datei „alt.pdf“ gibt es schon.\nSoll sie ersetzt werden?", "Nein");
  // Nein gives the dialog back; Abbrechen there ends the save.
  watch->expect_dialog("Als PDF speichern", [](QDialog& dialog) { dialog.reject(); });
  save();
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("alt"));
  old.close();

  expect_save_dialog(file);
  watch->expect_message("Achtung", "Die Datei „alt.pdf“ gibt es schon.\nSoll sie ersetzt werden?", "Ja");
  save();
  // A page count can only come from a real PDF, so the three letters written before are gone.
  EXPECT_EQ(pdf_info(file.toStdString(), "Pages"), "1");
}

TEST_F(Report_Pdf_Test, ALongReportSavesOnTwoPagesWithNothingLost) {
  report()->moveCursor(QTextCursor::End);
  for (int i = 1; i <= 40; ++i) {
    // The running number makes each line different, so a line lost or doubled at the page break
    // shows up in the comparison below.
    type_text(report(), QStringLiteral("Zeile %1\tWert").arg(i));
    press_key(report(), Qt::Key_Return);
  }
  const QString file = path(QStringLiteral("lang.pdf"));
  save_as(file);
  EXPECT_EQ(pdf_info(file.toStdString(), "Pages"), "2");
  EXPECT_EQ(ink_by_line(pdf_layout_lines(file.toStdString())), ink_by_line(report()->report_text()));
}

}  // namespace
