// SPDX-License-Identifier: MIT
// "Alle Wertausgaben als PDF...": the whole case in one file, read back
// page by page with pdftotext.
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "element/catalogue.h"
#include "run/pipe_run_total.h"
#include "windows/case_commands.h"
#include "windows/case_pdf.h"
#include "windows/output_window.h"
#include "windows/total_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"
#include "support/pdf_text.h"
#include "support/process.h"

namespace {

// The text of one page, without blanks and tabs, one entry a line.
std::vector<std::string> page_ink(const std::string& path, int page) {
  // The same number goes to -f and -l, so pdftotext prints just that page, and the closing "-"
  // sends the text to standard output, where run_process picks it up as out. Pages count from 1.
  const std::string n = std::to_string(page);
  return ink_by_line(run_process("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", "-f", n, "-l", n, path, "-"}).out);
}

// Takes the first list by value, so the caller's list stays as it was. The tests use it to put the
// page number line after a report's own lines.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Fixture with a case of two calculated windows that has not been saved yet. Its PDF therefore has
// four pages: the title page, one report for each window and the total. The tests drive the real
// menu command and its dialogs, then compare the text read from the file with what the windows and
// the total show.
class Case_Pdf_Test : public Frame_Test {
 protected:
  // The order matters: the base class makes the frame that the commands are registered on, and the
  // PDF command needs the case files and the total memory that the two registrations before it
  // return.
  void SetUp() override {
    Frame_Test::SetUp();
    ASSERT_TRUE(folder.isValid());
    totals = &register_total_command(*frame);
    cases = &register_case_commands(*frame);
    register_case_pdf_command(*frame, *cases, *totals);
    // Window 1 with the defaults, window 2 with 20 m^3/h.
    expect_roughness_prompt();
    // A prompt is announced before the key press that raises it, as the box comes up while the
    // calculation runs.
    press_f3();
    medium_field(Medium_Field::volume_flow)->setText(QStringLiteral("20"));
    expect_roughness_prompt();
    press_f3();
    // The page numbers in the tests rest on this count: with two windows the reports are pages 2
    // and 3 and the total is page 4.
    ASSERT_EQ(frame->output_windows().size(), 2u);
  }

  // 109 with its dialog accepted on target; the proposal it made.
  QString save_all(const QString& target) {
    // Filled from inside the dialog callback, before the target overwrites the name field. It
    // stays empty if the dialog does not come up.
    QString proposed;
    watch->expect_dialog("Alle Wertausgaben als PDF", [&](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      proposed = dialog.selectedFiles().value(0);
      if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(target);
      // QFileDialog declares accept() protected, so the slot is called by its name.
      QMetaObject::invokeMethod(&dialog, "accept");
    });
    frame->command(Command::save_all_pdf);
    EXPECT_TRUE(watch->wait_until_done());
    return proposed;
  }

  // Windows are numbered from 1 and the title page comes first, so report(1) belongs on page 2 of
  // the PDF.
  std::string report(int number) const { return frame->output_window(number)->report_text(); }

  // The directory and the files in it are removed when the fixture is destroyed.
  QTemporaryDir folder;
  // Neither pointer owns anything: SetUp stores the addresses of what the register functions
  // return.
  Total_Memory* totals = nullptr;
  Case_Files* cases = nullptr;
};

TEST_F(Case_Pdf_Test, TitlePageThenEveryReportThenTheTotalEachPageNumbered) {
  // Saving gives the case a name and a folder; both the "Fall" line of the title page and the
  // proposed PDF name depend on them.
  ASSERT_TRUE(cases->save_to(folder.filePath(QStringLiteral("Leitung 3.zavrolin"))));
  // The rows run in this order on one frame. The first needs a total dialog that has never been
  // opened, so it cannot come after the second.
  const struct {
    const char* why;
    bool open_total;  // the total dialog opened, window 2 unticked there
    std::vector<std::string> total_rows;
  } cases_[] = {
      {"the total dialog never opened: every row",
       false,
       {"Nr.1:GeradeRohre-kreisförmig", "Nr.2:GeradeRohre-kreisförmig"}},
      {"as the dialog last showed it", true, {"Nr.1:GeradeRohre-kreisförmig"}},
  };
  for (const auto& c : cases_) {
    SCOPED_TRACE(c.why);
    std::string shown_millibar;
    if (c.open_total) {
      watch->expect_dialog("Gesamtdruckverlust", [&shown_millibar](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>();
        ASSERT_NE(list, nullptr);
        // Items count from 0, so item 1 is window 2. The sum is read after the tick is gone and
        // covers window 1 alone.
        list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        shown_millibar = static_cast<Total_Dialog&>(dialog).total().millibar_text;
        ASSERT_TRUE(click_button(dialog, "Schließen"));
      });
      frame->command(Command::total);
      ASSERT_TRUE(watch->wait_until_done());
    }
    // Each pass writes a file of its own, so the existence check of the second cannot be met by
    // the file of the first.
    const QString file = folder.filePath(c.open_total ? QStringLiteral("danach.pdf") : QStringLiteral("zuerst.pdf"));
    const QString proposed = save_all(file);
    EXPECT_EQ(proposed, folder.filePath(QStringLiteral("Leitung 3.pdf"))) << "the case's name in its folder";
    ASSERT_TRUE(QFileInfo::exists(file));
    const std::string path = file.toStdString();
    // One title page, two reports and one total. The test stops here on another count, because the
    // checks below read pages by number.
    ASSERT_EQ(pdf_info(path, "Pages"), "4");
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    // Blanks are stripped from the page, so "Fall: Leitung 3" is compared as "Fall:Leitung3". The
    // volume flow is the 20 typed last, although window 1 was calculated with the default.
    EXPECT_EQ(page_ink(path, 1),
              (std::vector<std::string>{"GESAMTERFALL", "Fall:Leitung3", "Datum:" + today, "Fördermedium:Wasser",
                                        "Volumenstrominm^3/h:20", "Dichteinkg/m^3:999,8",
                                        "Dyn.Viskositätin10^-6kg/ms:1000",
                                        "ElementederWertausgaben:", "Wertausgabe1:1.1GeradeRohre-kreisförmig",
                                        "Wertausgabe2:1.1GeradeRohre-kreisförmig", "Seite1von4"}));
    EXPECT_EQ(page_ink(path, 2), joined(ink_by_line(report(1)), {"Seite2von4"}));
    EXPECT_EQ(page_ink(path, 3), joined(ink_by_line(report(2)), {"Seite3von4"}));
    const std::vector<std::string> total = page_ink(path, 4);
    // front() and back() are undefined on an empty vector.
    ASSERT_FALSE(total.empty());
    EXPECT_EQ(total.front(), "GESAMTDRUCKVERLUST");
    EXPECT_EQ(total.back(), "Seite4von4");
    std::vector<std::string> rows;
    for (const std::string& line : total)
      if (line.starts_with("Nr.")) rows.push_back(line);
    EXPECT_EQ(rows, c.total_rows);
    if (c.open_total) {
      EXPECT_NE(std::find(total.begin(), total.end(), "GesamtdruckverlustinMillibar:" + shown_millibar), total.end())
          << "the sum the dialog showed: " << shown_millibar;
    }
  }
}

// The new case again has windows 1 and 2, so a tick remembered by window number alone would
// wrongly leave out row 2.
TEST_F(Case_Pdf_Test, TheTicksOfAnotherCaseDoNotCarryOver) {
  // Window 2 unticked in this case's total, then a new case of two windows.
  watch->expect_dialog("Gesamtdruckverlust", [](QDialog& dialog) {
    auto* list = dialog.findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    ASSERT_TRUE(click_button(dialog, "Schließen"));
  });
  frame->command(Command::total);
  ASSERT_TRUE(watch->wait_until_done());
  // With the case saved, new_case() has no unsaved work to ask about.
  ASSERT_TRUE(cases->save_to(folder.filePath(QStringLiteral("alt.zavrolin"))));
  ASSERT_TRUE(cases->new_case());
  for (int i = 0; i < 2; ++i) {
    expect_roughness_prompt();
    press_f3();
  }
  ASSERT_EQ(frame->output_windows().size(), 2u);
  const QString file = folder.filePath(QStringLiteral("neu.pdf"));
  save_all(file);
  std::vector<std::string> rows;
  for (const std::string& line : page_ink(file.toStdString(), 4))
    if (line.starts_with("Nr.")) rows.push_back(line);
  EXPECT_EQ(rows, (std::vector<std::string>{"Nr.1:GeradeRohre-kreisförmig", "Nr.2:GeradeRohre-kreisförmig"}))
      << "the new case's total dialog was never opened: every row";
}

TEST_F(Case_Pdf_Test, AFailedSaveSaysSoOverTheProgramsWindow) {
  // The folder "fehlt" is never created, so the PDF cannot be written there.
  const QString target = folder.filePath(QStringLiteral("fehlt/alle.pdf"));
  watch->expect_dialog("Alle Wertausgaben als PDF", [&target](QDialog& d) {
    if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(target);
    QMetaObject::invokeMethod(&d, "accept");
  });
  watch->expect_message_containing("Fehler", "läßt sich nicht schreiben");
  frame->command(Command::save_all_pdf);
  EXPECT_TRUE(watch->wait_until_done());
  // The message is the later of the two boxes, so its owner is the last one recorded.
  ASSERT_FALSE(watch->owners().empty());
  EXPECT_EQ(watch->owners().back(), frame.get());
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("fehlt"))));
}

TEST_F(Case_Pdf_Test, BeforeTheDialogOpensTheTotalIsTheDialogsFirst) {
  // A dividing branch piece: its through way counts, not its branch too.
  select_element(frame->session(), {5, 5});
  frame->rebuild_element_window();
  watch->expect_dialog("Achtung!", [](QDialog& d) { fill_and_click(d, "4", "OK"); });
  press_f3();
  ASSERT_EQ(frame->output_windows().size(), 3u);
  const QString file = folder.filePath(QStringLiteral("zweig.pdf"));
  save_all(file);
  // The expected total is built from the window results directly, without opening the total
  // dialog, and then compared with what the PDF holds.
  const std::vector<Total_Row> first = pipe_run_rows(numbered_results(*frame));
  // The rows' numbers and the sums (a long element title runs off the page).
  const auto kept = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.starts_with("Nr.") || line.starts_with("Gesamt") || line.starts_with("Förderhöhe"))
        out.push_back(line.starts_with("Nr.") ? line.substr(0, line.find(':')) : line);
    return out;
  };
  // Three windows move the total to page 5: one title page and three reports come before it.
  EXPECT_EQ(kept(page_ink(file.toStdString(), 5)), kept(ink_by_line(total_report(first, pipe_run_total(first)))));
}

TEST_F(Case_Pdf_Test, AnUnsavedCaseIsProposedAsUnbenannt) {
  const QString proposed = save_all(folder.filePath(QStringLiteral("neu.pdf")));
  // Only the file name is compared, since an unsaved case has no folder of its own to expect.
  EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Unbenannt.pdf"));
  EXPECT_EQ(page_ink(folder.filePath(QStringLiteral("neu.pdf")).toStdString(), 1)[1], "Fall:Unbenannt");
}

}  // namespace
