// SPDX-License-Identifier: MIT
// "Gesamtdruckverlust" over three output windows, one of them a branch piece.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>
#include <set>

#include "element/catalogue.h"
#include "run/calculation.h"
#include "widgets/qt_text.h"
#include "windows/element_window.h"
#include "windows/output_window.h"
#include "windows/report_page.h"
#include "windows/total_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"
#include "support/large_field_font_ui.h"

namespace {

// Checks the dialog that adds up the pressure losses of the open output windows, together with its
// menu item, its clipboard text and the report it writes. Most tests run calculations to fill
// numbered output windows, then either build the dialog directly and call setup before reading it,
// or open it with Shift+F3. A dialog opened by key is handled by a callback that has to be
// registered with the watch before the key is pressed. Expected sums are worked out afresh from
// the result each window keeps, so the dialog's arithmetic is compared with an independent one.
class Total_Test : public Frame_Test {
 protected:
  // The base fixture has to run first, because the command is registered on the frame it provides.
  void SetUp() override {
    Frame_Test::SetUp();
    register_total_command(*frame);
  }

  // One calculation of s with its defaults and a flow of 10 m^3/h.
  void calculate(Element_Selection s) { calculate_typed(s, {}); }

  // Window 1 a pipe, window 2 a dividing branch piece, window 3 an inlet.
  void three_windows() {
    // The order fixes the window numbers that the tests use later: 1, 2 and 3.
    calculate({1, 1});
    calculate({5, 5});
    calculate({2, 3});
    // A fatal assertion in a helper leaves only the helper; the calling test still runs on after a
    // wrong count.
    ASSERT_EQ(frame->output_window_count(), 3);
  }

  static std::string label_text(const Total_Dialog& d, int id) { return d.label(id)->text().toStdString(); }
  static QTreeWidget* table(const Total_Dialog& d) { return d.table(Total_Controls::table); }
  // The row must exist, since topLevelItem gives null past the end. Tests therefore assert the row
  // count before they read cells.
  static std::string cell(const Total_Dialog& d, int row, int column) {
    return table(d)->topLevelItem(row)->text(column).toStdString();
  }
  // The sum of the windows' own kept losses, in bar.
  Real kept_loss_in_bar(int number, bool branch = false) const {
    const Loss_Result& r = frame->output_window(number)->kept()->result;
    const Real loss = branch ? r.loss_2 : r.loss_1;
    return r.in_millibar ? loss / 1000 : loss;
  }
};

TEST_F(Total_Test, ListsEveryWindowWithTheBranchPieceTwiceAndSumsTheTickedRows) {
  three_windows();
  Total_Dialog d(frame.get(), Total_Dialog_Template, *frame);
  d.setup();
  // Three windows give four rows, because the branch piece has one row for the straight passage
  // and one for the branch.
  ASSERT_EQ(table(d)->topLevelItemCount(), 4);
  const QStringList headings = {"Nr.", "Element", "Medium", "V in m^3/h", "Druckverlust in bar"};
  for (int c = 0; c < headings.size(); ++c) EXPECT_EQ(table(d)->headerItem()->text(c), headings[c]);
  // Both rows of the branch piece carry window number 2 but differ in flow, 10 against 4. The
  // branch row is the only one that starts unticked.
  struct Row {
    const char* number;
    std::string element;
    const char* flow;
    bool ticked;
  } rows[] = {
      {"1", "Gerade Rohre - kreisförmig", "10", true},
      {"2", "Rohrverzweigungen - Abzweigstück Stromtrennung, Durchgang", "10", true},
      {"2", "Rohrverzweigungen - Abzweigstück Stromtrennung, Abzweig", "4", false},
      {"3", element_title(2, 3), "10", true},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cell(d, i, 0), rows[i].number);
    EXPECT_EQ(cell(d, i, 1), rows[i].element);
    EXPECT_EQ(cell(d, i, 2), "Wasser");
    EXPECT_EQ(cell(d, i, 3), rows[i].flow);
    EXPECT_EQ(table(d)->topLevelItem(i)->checkState(0) == Qt::Checked, rows[i].ticked);
  }
  // The table shows the loss with six decimals, while the bar and millibar labels below are
  // compared with three.
  EXPECT_EQ(cell(d, 0, 4), display_text(kept_loss_in_bar(1), 6, 14));

  // The second loss of window 2 is left out here because its row starts unticked.
  const Real sum = kept_loss_in_bar(1) + kept_loss_in_bar(2) + kept_loss_in_bar(3);
  EXPECT_DOUBLE_EQ(d.total().loss, sum);
  EXPECT_EQ(label_text(d, Total_Controls::bar), display_text(sum, 3, 10));
  EXPECT_EQ(label_text(d, Total_Controls::millibar), display_text(sum * 1000, 3, 10));
  // Head is loss over density and gravity, with 100000 turning bar into pascal. At 999.8 kg/m^3, 1
  // bar gives 100000 / 9808.038, about 10.20 m.
  EXPECT_EQ(label_text(d, Total_Controls::head), display_text(sum / 999.8 / 9.81 * 100000, 2, 14));
  EXPECT_EQ(label_text(d, Total_Controls::warnings), "");

  // Ticking the branch row adds its loss, and its other flow is pointed out.
  table(d)->topLevelItem(2)->setCheckState(0, Qt::Checked);
  // The total follows the box at once; setup isn't called again.
  EXPECT_DOUBLE_EQ(d.total().loss, sum + kept_loss_in_bar(2, true));
  EXPECT_EQ(label_text(d, Total_Controls::bar), display_text(sum + kept_loss_in_bar(2, true), 3, 10));
  EXPECT_EQ(label_text(d, Total_Controls::warnings),
            "Achtung: Die gewählten Elemente haben unterschiedliche Volumenströme.");
  // Clearing every box leaves 0.
  for (int i = 0; i < 4; ++i) table(d)->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  // With nothing ticked the sum is shown as a formatted zero, not as an empty label, and the flow
  // warning goes too.
  EXPECT_EQ(label_text(d, Total_Controls::bar), "0,000");
  EXPECT_EQ(label_text(d, Total_Controls::warnings), "");
}

// Kept losses near the top of the number range: the sums give way to the
// run's message, in the dialog and in the report it writes; never "inf".
TEST_F(Total_Test, ASumOutsideTheNumberRangeShowsTheRunsMessage) {
  // Two runs of the same element give two windows, so one can later be unticked to bring the sum
  // back into range.
  calculate({2, 3});
  calculate({2, 3});
  for (int number : {1, 2}) {
    Output_Window* window = frame->output_window(number);
    // Works on a copy of the kept result and hands it back along with the unchanged report text,
    // so only the numbers differ.
    Kept_Result kept = *window->kept();
    // Marks the loss as bar, so the value set next is not divided by 1000 when it is summed.
    kept.result.in_millibar = false;
    // A double ends near 1.797e308. Both windows make 3e305 bar, or 3e308 mbar, which overflows;
    // one alone makes 1.5e308 mbar and fits.
    kept.result.loss_1 = 1.5e305;  // in millibar, two overflow and one fits
    window->set_report(window->report_text(), kept);
  }
  Total_Dialog d(frame.get(), Total_Dialog_Template, *frame);
  d.setup();
  EXPECT_EQ(d.total().problem, Not_Computable_Text);
  // All three labels go blank, although only the millibar figure overflows: the bar sum of 3e305
  // would still be finite.
  for (int id : {Total_Controls::bar, Total_Controls::millibar, Total_Controls::head})
    EXPECT_EQ(label_text(d, id), "") << id;
  // The leading colons are needed because the fixture's own label_text hides the global function
  // of that name.
  EXPECT_EQ(d.label(Total_Controls::warnings)->text(), ::label_text(Not_Computable_Text));
  // Unticking one window leaves a sum that fits.
  table(d)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(d.total().problem, "");
  EXPECT_EQ(label_text(d, Total_Controls::warnings), "");
  EXPECT_FALSE(label_text(d, Total_Controls::bar).empty());
  // Ticked again so that the report below is written from the sum that is out of range.
  table(d)->topLevelItem(1)->setCheckState(0, Qt::Checked);

  d.button(Total_Controls::report)->click();
  settle();
  Output_Window* written = frame->current_output_window();
  ASSERT_NE(written, nullptr);
  // The written window keeps no result, so it can't become a row in a later total.
  ASSERT_FALSE(written->kept());
  const std::string report = written->report_text();
  EXPECT_NE(report.find("Mit den angegebenen Daten kann keine Berechnung durchgeführt werden!\r\n"
                        "Bitte überprüfen Sie die Eingabewerte!"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("inf"), std::string::npos) << report;
  EXPECT_EQ(report.find(Total_Bar_Label), std::string::npos) << "no sums";
}

TEST_F(Total_Test, NumbersComeFromTheKeptResultNotFromTheEditedReport) {
  three_windows();
  // Built before the edit, this dialog supplies the reference values for the one built after it.
  Total_Dialog before(frame.get(), Total_Dialog_Template, *frame);
  before.setup();
  // The text now claims 99,999 bar, a figure that would show up in the second dialog if it read
  // the report.
  frame->output_window(1)->report_edit()->setPlainText(QStringLiteral("Druckverlust in bar:\t\t\t99,999"));
  Total_Dialog after(frame.get(), Total_Dialog_Template, *frame);
  after.setup();
  EXPECT_EQ(label_text(after, Total_Controls::bar), label_text(before, Total_Controls::bar));
  EXPECT_EQ(cell(after, 0, 4), cell(before, 0, 4));
}

TEST_F(Total_Test, AClosedWindowLeavesTheTable) {
  three_windows();
  frame->output_window(2)->close();
  settle();
  Total_Dialog d(frame.get(), Total_Dialog_Template, *frame);
  d.setup();
  // Closing window 2 removes both of its rows. The remaining windows keep their numbers, so 3 does
  // not move up to 2.
  ASSERT_EQ(table(d)->topLevelItemCount(), 2);
  EXPECT_EQ(cell(d, 0, 0), "1");
  EXPECT_EQ(cell(d, 1, 0), "3");
  EXPECT_DOUBLE_EQ(d.total().loss, kept_loss_in_bar(1) + kept_loss_in_bar(3));
}

TEST_F(Total_Test, CopyPutsTheTickedRowsAndSumsOnTheClipboard) {
  three_windows();
  Total_Dialog d(frame.get(), Total_Dialog_Template, *frame);
  d.setup();
  // Emptied first so that text left from earlier can't satisfy the checks.
  QGuiApplication::clipboard()->clear();
  d.button(Total_Controls::copy)->click();
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied, total_table_text(d.rows(), d.total()));
  EXPECT_EQ(copied.substr(0, copied.find('\n')), "Nr.\tElement\tMedium\tV in m^3/h\tDruckverlust in bar");
  // The comma and tab matter: the row for the passage also contains "Abzweig" inside
  // "Abzweigstück", but only the branch row has it as the last word of its cell.
  EXPECT_EQ(copied.find(", Abzweig\t"), std::string::npos) << "the unticked branch row is left out";
}

TEST_F(Total_Test, AusgabefensterWritesTheTotalIntoANewWindowThatCountsInNoTotal) {
  three_windows();
  std::string expected;
  watch->expect_dialog("Gesamtdruckverlust", [&expected](QDialog& dialog) {
    auto& d = static_cast<Total_Dialog&>(dialog);
    // Taken inside the callback, before the click, while the dialog and its ticked rows are still
    // there to read.
    expected = total_report(d.rows(), d.total());
    click_button(d, "Ausgabefenster");
  });
  press_key(nullptr, Qt::Key_F3, Qt::ShiftModifier);
  ASSERT_TRUE(watch->wait_until_done());
  settle();
  ASSERT_EQ(frame->output_window_count(), 4);
  Output_Window* window = frame->output_window(4);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(frame->current_output_window(), window);
  EXPECT_EQ(window->report_text(), expected);
  EXPECT_FALSE(window->kept().has_value());
  // Four windows are open, but only the three with a kept result are counted.
  EXPECT_EQ(numbered_results(*frame).size(), 3u);
}

TEST_F(Total_Test, TheItemAndShiftF3WorkOnlyWhileAnOutputWindowIsOpen) {
  QMenu* menu = frame->popup(4);
  ASSERT_NE(frame->action(Command::total), nullptr);
  EXPECT_EQ(frame->action(Command::total)->text().toStdString(), "&Gesamtdruckverlust...\tUmschalt+F3");
  EXPECT_EQ(menu->actions().at(1), frame->action(Command::total)) << "right after Druckverluste";
  // Emitted by hand to refresh the item's enabled state without opening the menu on screen.
  emit menu->aboutToShow();
  EXPECT_FALSE(frame->action(Command::total)->isEnabled());
  press_key(nullptr, Qt::Key_F3, Qt::ShiftModifier);  // no dialog: the watch fails on any
  settle();
  EXPECT_TRUE(watch->seen().empty());

  calculate({2, 3});
  emit menu->aboutToShow();
  EXPECT_TRUE(frame->action(Command::total)->isEnabled());
  watch->expect_dialog("Gesamtdruckverlust", [](QDialog& d) { click_button(d, "Schließen"); });
  frame->activateWindow();
  settle();
  press_key(nullptr, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_TRUE(watch->wait_until_done());
}

TEST_F(Total_Test, LargeFontsGiveEveryControlTheFieldFont) {
  three_windows();
  Total_Dialog d(frame.get(), Total_Dialog_Template, *frame);
  {
    // The large font is in force only during setup. The checks come after this scope ends, so they
    // show that the controls hold on to the font they were given.
    const Large_Field_Font large;
    d.setup();
  }
  for (const Control_Template& t : d.dialog_template().controls) {
    SCOPED_TRACE(t.id);
    ASSERT_NE(d.control(t.id), nullptr);
    EXPECT_EQ(d.control(t.id)->font().pixelSize(), 15);
    EXPECT_EQ(d.control(t.id)->font().weight(), QFont::DemiBold);
  }
  EXPECT_EQ(table(d)->header()->font().pixelSize(), 15) << "the headings too";
}

// A click anywhere in a row, then Space: the row's box, as the whole row
// shows the focus.
TEST_F(Total_Test, SpaceTicksTheClickedRowWhicheverColumnWasClicked) {
  three_windows();
  watch->expect_dialog("Gesamtdruckverlust", [this](QDialog& dialog) {
    auto& d = static_cast<Total_Dialog&>(dialog);
    QTreeWidget* list = table(d);
    // Neither column holds the box, which is in column 0. Two passes tick the row and clear it
    // again, so the total at the end equals the starting one.
    for (int column : {1, 4}) {
      SCOPED_TRACE(column);
      QTreeWidgetItem* branch = list->topLevelItem(2);
      const Qt::CheckState before = branch->checkState(0);
      // Combines the row's top with the column's left edge, moved 10 pixels in and 4 down so that
      // the point lies inside the cell.
      const QPoint at = list->visualItemRect(branch).topLeft() +
                        QPoint(list->header()->sectionViewportPosition(column) + 10, 4);
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &click);
      }
      settle();
      ASSERT_EQ(list->currentItem(), branch);
      EXPECT_EQ(branch->checkState(0), before) << "the click alone ticks nothing";
      press_key(list, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
      EXPECT_NE(branch->checkState(0), before);
      // The dialog's row data has to follow the box, since the total and the report are made from
      // it.
      EXPECT_EQ(d.rows()[2].ticked, branch->checkState(0) == Qt::Checked);
    }
    EXPECT_DOUBLE_EQ(d.total().loss, kept_loss_in_bar(1) + kept_loss_in_bar(2) + kept_loss_in_bar(3))
        << "ticked and cleared again";
    click_button(d, "Schließen");
  });
  press_key(nullptr, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_TRUE(watch->wait_until_done());
}

// A pipe, a branch piece and a height difference downwards with another
// density: the height counts with its sign and without a flow, and each row's
// head takes the density its window ran with, not the medium window's now.
TEST_F(Total_Test, AHeightDifferenceCountsWithItsSignAndEachWindowsOwnDensity) {
  calculate({1, 1});
  calculate({5, 5});
  // Selects the element and rebuilds its window without calculating, so the fields can be changed
  // before the run.
  select_element(frame->session(), {10, 1});
  frame->rebuild_element_window();
  settle();
  element_field(1)->setText(QStringLiteral("-5"));
  medium_field(Medium_Field::density)->setText(QStringLiteral("850"));
  press_f3();
  ASSERT_EQ(frame->output_window_count(), 3);
  // Changed after the run, so it must have no effect. With 700 in place of 850 the height's head
  // would come out near -6.07 m.
  medium_field(Medium_Field::density)->setText(QStringLiteral("700"));

  Total_Dialog d(frame.get(), Total_Dialog_Template, *frame);
  d.setup();
  ASSERT_EQ(table(d)->topLevelItemCount(), 4);
  EXPECT_EQ(cell(d, 3, 1), "Höhenunterschied");
  EXPECT_EQ(cell(d, 3, 3), "") << "no flow of its own";
  EXPECT_EQ(cell(d, 3, 4), "-0,416925") << "850 · 9,81 · (-5) / 100000 bar";
  // Each loss is divided by the density of its own run. The last term gives back the height
  // entered: -41692.5 / (850 · 9.81) = -5 m.
  const Real head = kept_loss_in_bar(1) / 999.8 / 9.81 * 100000 + kept_loss_in_bar(2) / 999.8 / 9.81 * 100000 +
                    -0.416925 / 850 / 9.81 * 100000;
  ASSERT_TRUE(d.total().delivery_head);
  EXPECT_NEAR(*d.total().delivery_head, head, 1e-9);
  EXPECT_EQ(label_text(d, Total_Controls::head), display_text(head, 2, 14));
  EXPECT_EQ(label_text(d, Total_Controls::bar),
            display_text(kept_loss_in_bar(1) + kept_loss_in_bar(2) - 0.416925, 3, 10));
  // The ticked flows are 10, 10 and none, so only the differing media are reported.
  EXPECT_EQ(label_text(d, Total_Controls::warnings),
            "Achtung: Die gewählten Elemente haben unterschiedliche Fördermedien.")
      << "the height ran with another density; its missing flow is no other flow";
}

// The total's report as its window shows it and as it is printed: every
// value after its label's tabs in one column, with the screen's font and tab
// stops and with the printer's.
TEST_F(Total_Test, TheTotalReportsValuesStandInOneColumnOnScreenAndOnPaper) {
  calculate({1, 1});
  calculate({5, 5});
  select_element(frame->session(), {10, 1});
  frame->rebuild_element_window();
  settle();
  press_f3();
  watch->expect_dialog("Gesamtdruckverlust", [](QDialog& d) {
    // Every row, so that the branch row has its block too.
    QTreeWidget* list = table(static_cast<Total_Dialog&>(d));
    for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    click_button(d, "Ausgabefenster");
  });
  press_key(nullptr, Qt::Key_F3, Qt::ShiftModifier);
  ASSERT_TRUE(watch->wait_until_done());
  settle();
  Output_Window* window = frame->current_output_window();
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->kept());
  const std::string report = window->report_text();

  // Collects the distinct pixel positions at which values start; a single entry at the end means
  // one column, and also that at least one value was found.
  std::set<int> on_screen;
  Report_Edit* edit = window->report_edit();
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
    const QString line = block.text();
    const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
    // Skips lines without a tab and lines that end in one, as neither has a value to place.
    if (tab < 0 || tab + 1 == line.size()) continue;
    edit->document()->documentLayout()->blockBoundingRect(block);  // lays the line out as the edit shows it
    ASSERT_GT(block.layout()->lineCount(), 0);
    // Measures the first character after the last tab, rounded to whole pixels so that tiny
    // fractions don't count as another column.
    const int x = qRound(block.layout()->lineAt(0).cursorToX(static_cast<int>(tab + 1)));
    EXPECT_TRUE(on_screen.empty() || on_screen.count(x)) << line.toStdString() << " at " << x;
    on_screen.insert(x);
  }
  EXPECT_EQ(on_screen.size(), 1u);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QPdfWriter paper(folder.filePath(QStringLiteral("seite.pdf")));
  // Measured against the PDF device, so widths and tab stops are those of the paper and not of the
  // screen.
  const Print_Metrics metrics = print_metrics(print_font(), paper);
  std::set<long> on_paper;
  int values = 0;
  for (const std::string& line : report_lines(report)) {
    // An empty line has no tab and is skipped by the first condition, so back() is never called on
    // it.
    if (line.find('\t') == std::string::npos || line.back() == '\t') continue;
    const std::vector<Print_Run> runs = expand_tabs(line, metrics);
    ASSERT_FALSE(runs.empty());
    // The last run is the text after the final tab, so its x is where the value starts.
    const long x = std::lround(runs.back().x);
    EXPECT_TRUE(on_paper.empty() || on_paper.count(x)) << line << " at " << x;
    on_paper.insert(x);
    ++values;
  }
  // Four blocks of four values make 16, less the height's flow is 15, and the three sums bring it
  // to 18. The count keeps the column check from passing on too few lines.
  EXPECT_EQ(values, 4 * 4 - 1 + 3) << "four blocks, the height's without a flow, and the sums";
  EXPECT_EQ(on_paper.size(), 1u);
}

}  // namespace
