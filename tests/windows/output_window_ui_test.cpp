// SPDX-License-Identifier: MIT
// Output windows on the screen: numbers, places, the window commands and the report edit.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "element/catalogue.h"
#include "shell/menu.h"
#include "widgets/screen_fonts.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Runs are made as a user makes them, with F3 and an answered prompt, and the windows are then
// compared with the places worked out by Window_Places. Those places depend on the caption height,
// so the expected values carry excess() wherever a caption pushes a window down.
class Output_Window_Test : public Frame_Test {
 protected:
  // The prompt's answer is set up before F3, because the run asks for it while the key is being
  // handled. Each round adds one output window.
  void calculate(int times) {
    for (int i = 0; i < times; ++i) {
      expect_roughness_prompt();
      press_f3();
    }
  }
  // geometry() gives a QRect, so the places are turned into one to be compared.
  static QRect rect(const Window_Rect& r) { return {r.x, r.y, r.width, r.height}; }
  int excess() const { return screen_fonts().caption_excess; }
};

// A new window takes the number after the highest open one, not the free one. With 1 and 3 left,
// the next is 4 at x = 25 * 3 = 75, and three windows are open.
TEST_F(Output_Window_Test, NewWindowsStepRightAndClosingOneLeavesAGap) {
  calculate(3);
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    ASSERT_NE(frame->output_window(n), nullptr);
    EXPECT_EQ(frame->output_window(n)->geometry(), rect(Window_Places::new_output_window(n, excess())));
    EXPECT_EQ(frame->output_window(n)->geometry().x(), 25 * (n - 1));
  }
  frame->output_window(2)->close();
  settle();
  EXPECT_EQ(frame->output_window_count(), 2);
  calculate(1);
  ASSERT_NE(frame->output_window(4), nullptr);
  EXPECT_EQ(frame->output_window(4)->geometry().x(), 75);
  EXPECT_EQ(frame->output_window_count(), 3);
  EXPECT_EQ(frame->output_window(4)->windowTitle().toStdString(), "Wertausgabe: 4");
}

// Places go by position in the list, not by window number. Windows 1, 2 and 4 stand at x = 0, 25
// and 50, so window 4 does not keep the 75 it was opened at.
TEST_F(Output_Window_Test, OrdnenPlacesTheListLikeCardsWithTheLastOnTop) {
  calculate(4);
  frame->output_window(3)->close();
  settle();
  frame->element_window()->move(40, 40);
  // A minimized window must be restored as well as moved.
  frame->output_window(1)->showMinimized();
  settle();
  frame->command(Command::arrange);
  settle();
  EXPECT_EQ(frame->element_window()->geometry(), rect(Window_Places::element_window(excess())));
  int position = 0;
  for (int n : {1, 2, 4}) {
    ++position;
    SCOPED_TRACE(n);
    Output_Window* w = frame->output_window(n);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(w->geometry(), QRect(25 * (position - 1), 235 + 2 * excess(), 300, 163));
  }
  // StackingOrder lists the windows from the bottom up, so the last entry is the one on top.
  const QList<QMdiSubWindow*> stack = frame->mdi_area()->subWindowList(QMdiArea::StackingOrder);
  EXPECT_EQ(stack.back(), frame->output_window(4)) << "window 4 on top";
  EXPECT_EQ(frame->current_output_window()->number(), 4);
}

// Windows 1, 2, 4 and 5 fill two rows of two in list order; the closed window 3 leaves no empty
// tile.
TEST_F(Output_Window_Test, TheOverviewTilesTwoColumnsAndShowsEachReportFromItsTop) {
  calculate(5);
  frame->output_window(3)->close();
  settle();
  Report_Edit* edit = frame->output_window(2)->report_edit();
  // Scrolled to the end first, so that the 0 checked below is the command's work.
  edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
  frame->command(Command::overview);
  settle();
  const int top = 235 + 2 * excess();
  EXPECT_EQ(frame->output_window(1)->geometry(), QRect(0, top, 300, 300));
  EXPECT_EQ(frame->output_window(2)->geometry(), QRect(300, top, 300, 300));
  EXPECT_EQ(frame->output_window(4)->geometry(), QRect(0, top + 300, 300, 300));
  EXPECT_EQ(frame->output_window(5)->geometry(), QRect(300, top + 300, 300, 300));
  EXPECT_EQ(edit->verticalScrollBar()->value(), 0);
}

// The window of an aborted run is closed but deleted only later; the next
// window takes its number at once, and only the new one counts.
TEST_F(Output_Window_Test, TheNumberAnAbortedRunGaveBackIsTheNewWindowsAtOnce) {
  Output_Window* aborted = frame->open_output_window();
  // There is no settle() before the next window is opened. This keeps the aborted window waiting
  // for its deletion, which is the moment the test is about.
  frame->abandon_current_output_window();
  Output_Window* next = frame->open_output_window();
  ASSERT_NE(next, aborted);
  EXPECT_EQ(next->number(), 1);
  EXPECT_EQ(frame->output_window(1), next);
  EXPECT_EQ(frame->current_output_window(), next);
  EXPECT_EQ(frame->output_windows(), std::vector<Output_Window*>{next});
  // Now the aborted window is really deleted, and that must not take the current window away from
  // the new one.
  settle();
  EXPECT_EQ(frame->current_output_window(), next);
}

// Closing one window leaves its number unused, but after closing all of them the count begins at 1
// again, with the first place at x = 0.
TEST_F(Output_Window_Test, CloseAllStartsTheNumberingAgain) {
  calculate(2);
  frame->command(Command::close_all);
  settle();
  EXPECT_EQ(frame->output_window_count(), 0);
  EXPECT_EQ(frame->current_output_window(), nullptr);
  // The element window and the medium window are not output windows and stay open.
  EXPECT_EQ(frame->mdi_area()->subWindowList().size(), 2);
  calculate(1);
  ASSERT_NE(frame->current_output_window(), nullptr);
  EXPECT_EQ(frame->current_output_window()->number(), 1);
  EXPECT_EQ(frame->current_output_window()->geometry().x(), 0);
}

// The focus must go to field 1 whichever way the window disappears, and even if the user was in
// another window before.
TEST_F(Output_Window_Test, AfterAnOutputWindowGoesTheFocusIsInElementField1) {
  enum class Way { closed, all_closed, run_cancelled };
  for (Way way : {Way::closed, Way::all_closed, Way::run_cancelled}) {
    SCOPED_TRACE(static_cast<int>(way));
    // A new element window, and the user last in the medium window.
    frame->rebuild_element_window();
    calculate(1);
    // Puts the focus in the medium window before the second run. Without this, field 1 might have
    // the focus at the end only because it had it last.
    press_key(nullptr, Qt::Key_7, Qt::AltModifier);
    calculate(1);
    ASSERT_EQ(frame->mdi_area()->activeSubWindow(), frame->output_window(2));
    switch (way) {
      case Way::closed: frame->output_window(2)->close(); break;
      case Way::all_closed: frame->command(Command::close_all); break;
      case Way::run_cancelled:
        expect_roughness_prompt_cancelled();
        press_f3();
        // The cancelled run leaves no window of its own, and the two earlier ones remain.
        EXPECT_EQ(frame->output_window_count(), 2);
        break;
    }
    settle();
    EXPECT_EQ(frame->mdi_area()->activeSubWindow(), frame->element_window());
    EXPECT_EQ(frame->focusWidget(), element_field(1));
    // Starts the numbering again, so that the next round also has its active window as number 2.
    frame->command(Command::close_all);
    settle();
  }
}

// The value of a line is what follows its last tab. Its x is taken from the laid-out text, so the
// test sees tab stops and font as the edit uses them.
TEST_F(Output_Window_Test, EveryValueOfADefaultReportStartsAtTheSameXAndIsInSight) {
  calculate(1);
  Report_Edit* edit = frame->current_output_window()->report_edit();
  EXPECT_EQ(edit->font(), screen_fonts().title_font);
  const int sight = edit->viewport()->width();
  // Equal positions fall together here, so one entry at the end means one column.
  std::set<int> starts;
  int values = 0;
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
    const QString line = block.text();
    const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
    // Skips lines without a tab and lines with nothing after it, as they show no value.
    if (tab < 0 || tab + 1 == line.size()) continue;
    SCOPED_TRACE(line.toStdString());
    edit->document()->documentLayout()->blockBoundingRect(block);  // lays the line out as the edit shows it
    ASSERT_GT(block.layout()->lineCount(), 0);
    const QTextLine text_line = block.layout()->lineAt(0);
    // Rounded to whole pixels, so that tiny fractions do not count as columns of their own.
    const int start = qRound(text_line.cursorToX(static_cast<int>(tab + 1)));
    const int end = qRound(text_line.cursorToX(static_cast<int>(line.size())));
    starts.insert(start);
    ++values;
    // The document's margin stands before the text.
    EXPECT_LE(end + edit->document()->documentMargin(), sight) << "cut off at the right";
  }
  // Without this count the test would also pass if no line with a value were found.
  EXPECT_EQ(values, 14);
  EXPECT_EQ(starts.size(), 1u) << "values in " << starts.size() << " columns";
}

TEST_F(Output_Window_Test, TheStandardPlacesFitTheClientAreaWithThisCaptionHeight) {
  calculate(1);
  QMdiArea* area = frame->mdi_area();
  const QRect client = area->viewport()->rect();
  EXPECT_GE(client.height(), Window_Places::client_area(excess()).height);
  EXPECT_GE(client.width(), Window_Places::client_area(excess()).width);
  for (QMdiSubWindow* w : std::initializer_list<QMdiSubWindow*>{frame->element_window(), frame->medium_window(),
                                                                frame->output_window(1)}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    EXPECT_TRUE(client.contains(w->geometry())) << "reaches out of the client area";
  }
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
  // A hidden scroll bar can still have a range. A maximum of 0 says that there is nothing to
  // scroll to.
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
}

// Tab has to be written into the report and not move the focus on. Enter makes a new block, which
// reads back as CR LF.
TEST_F(Output_Window_Test, TheReportTakesEnterAsCrLfAndTabAsATab) {
  calculate(1);
  Report_Edit* edit = frame->current_output_window()->report_edit();
  const std::string before = edit->report_text();
  edit->setFocus();
  // The keys must act at the end, since the result is compared with the old text plus what was
  // typed.
  edit->moveCursor(QTextCursor::End);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(edit, &enter);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(edit, &tab);
  type_text(edit, QStringLiteral("x"));
  EXPECT_EQ(edit->report_text(), before + "\r\n\tx");
}

TEST_F(Output_Window_Test, TheReportFillsTheClientAreaAfterAResize) {
  calculate(1);
  Output_Window* w = frame->current_output_window();
  w->resize(420, 260);
  settle();
  const QWidget* client = w->widget();
  // The edit reaches one pixel beyond the client area on each side: a client of 400 x 200 gives an
  // edit of 402 x 202 at (-1, -1).
  EXPECT_EQ(w->report_edit()->geometry(), QRect(-1, -1, client->width() + 2, client->height() + 2));
  EXPECT_EQ(w->report_edit()->objectName().toStdString(), "control_1501");
}

TEST(Report_Edit, GivesBackTheBytesItWasGiven) {
  Report_Edit edit;
  const std::string report = "Gerade Rohre - kreisförmig\r\n\r\nRohrdurchmesser D:\t100 mm\r\n";
  edit.set_report(report);
  EXPECT_EQ(edit.report_text(), report);
  // Three line breaks make four blocks. The last one is empty, and it is what brings back the
  // final CR LF.
  EXPECT_EQ(edit.document()->blockCount(), 4);
}

// A text a crafted file or a terminal could bring: a window title and a
// clear-screen escape, a bell, NUL, the C1 CSI, DEL, a form feed; and the
// tab and line breaks a report has. The edit keeps the letters, the tab
// and the line breaks.
QString crafted_text() {
  // The 0x9B is added as a QChar because a hex escape in the literal would swallow the digits of
  // the "31" after it.
  return QStringLiteral("A\x1b]0;Titel\x07\x1b[2J") + QChar(0) + QChar(0x9B) +
         QStringLiteral("31mB\tC\r\nD\nE\x7f\x0c");
}
// Only the control characters go. The printable rest of each escape stays, such as "]0;Titel",
// "[2J" and "31m", and the single line feed between D and E comes back as CR LF.
const std::string Crafted_Kept = "A]0;Titel[2J31mB\tC\r\nD\r\nE";

// Each way reaches the edit through a different event or call, so a filter in one of them would
// not cover the others. All must end in the same text.
TEST(Report_Edit, TakesNoControlCharacterButTabAndLineBreaksHoweverItComes) {
  const std::vector<std::pair<const char*, std::function<void(Report_Edit&)>>> ways{
      {"typed as one key's text",
       [](Report_Edit& edit) {
         // The key code is only a plain letter; what counts for the edit is the text the event
         // carries.
         QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, crafted_text());
         QApplication::sendEvent(&edit, &key);
       }},
      {"typed through an input method",
       [](Report_Edit& edit) {
         QInputMethodEvent commit;
         commit.setCommitString(crafted_text());
         QApplication::sendEvent(&edit, &commit);
       }},
      {"pasted with Ctrl+V",
       [](Report_Edit& edit) {
         QApplication::clipboard()->setText(crafted_text());
         press_key(&edit, Qt::Key_V, Qt::ControlModifier);
       }},
      {"dropped",
       [](Report_Edit& edit) {
         QMimeData data;
         data.setText(crafted_text());
         const QPoint at = edit.viewport()->rect().topLeft() + QPoint(2, 2);
         // A drop is taken only after a drag has entered and moved, so all three events are sent
         // in this order. They go to the viewport, which receives the mouse and drag events of a
         // scroll area.
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(edit.viewport(), &enter);
         QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(edit.viewport(), &move);
         QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(edit.viewport(), &drop);
       }},
      {"set as a report", [](Report_Edit& edit) { edit.set_report(crafted_text().toStdString()); }},
  };
  for (const auto& [why, bring] : ways) {
    SCOPED_TRACE(why);
    // A fresh edit for each way, so that no text is left from the one before.
    Report_Edit edit;
    edit.resize(300, 200);
    edit.show();
    edit.setFocus();
    bring(edit);
    settle();
    EXPECT_EQ(edit.report_text(), Crafted_Kept);
  }
}

// The filter may refuse the text of a key but not the key itself. Dropping the whole event because
// of its text would disable these editing keys.
TEST(Report_Edit, KeysWithAControlCharacterForTextStillDoTheirWork) {
  // Backspace, Ctrl+A and Escape send control characters as their text.
  Report_Edit edit;
  edit.set_report("ab");
  edit.show();
  edit.moveCursor(QTextCursor::End);
  press_key(&edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  EXPECT_EQ(edit.report_text(), "a");
  press_key(&edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
  // Escape neither writes its character nor changes the report.
  EXPECT_EQ(edit.report_text(), "a");
  press_key(&edit, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  EXPECT_TRUE(edit.textCursor().hasSelection());
  // The "x" replaces the selection. Had Ctrl+A not selected the text, the report would read "ax".
  type_text(&edit, QStringLiteral("x"));
  EXPECT_EQ(edit.report_text(), "x");
}

}  // namespace

namespace {

// The tab counts of every kind's report, not only of the straight pipe, put
// its values at one stop.
TEST(Report_Columns, EveryKindsDefaultReportHasItsValuesInOneColumn) {
  // A window without a frame is enough here, as only its edit is used. set_up() is called before
  // the edit is asked for.
  Output_Window window(1);
  window.set_up();
  window.show();
  Report_Edit* edit = window.report_edit();
  // Groups and kinds are both counted from 1, so the first element is "1.1".
  for (int g = 1; g <= Group_Count; ++g)
    for (int k = 1; k <= kind_count(g); ++k) {
      const std::string element = std::to_string(g) + "." + std::to_string(k);
      SCOPED_TRACE(element);
      const std::string report = calc_report({"--element", element});
      // An empty report would have no values to measure, so the test stops here.
      ASSERT_FALSE(report.empty());
      edit->set_report(report);
      // Keeps one line for each x found. try_emplace() leaves the first line in place, so a
      // failure can quote an example.
      std::map<int, QString> first_line_at;
      for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        if (tab < 0 || tab + 1 == line.size()) continue;
        // The layout works only when needed. Asking for the block's rectangle makes it lay the
        // line out, so that lineAt(0) below has a line to give.
        edit->document()->documentLayout()->blockBoundingRect(block);
        const int x = qRound(block.layout()->lineAt(0).cursorToX(static_cast<int>(tab + 1)));
        first_line_at.try_emplace(x, line);
      }
      // Each report is checked by itself, so different kinds may have their column at different
      // places. The line quoted is the one whose value stands furthest right.
      EXPECT_EQ(first_line_at.size(), 1u) << "e.g. " << first_line_at.rbegin()->second.toStdString();
    }
}

}  // namespace
