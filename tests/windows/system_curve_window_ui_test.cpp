// SPDX-License-Identifier: MIT
// "Anlagenkennlinie": opened from the total, its chart drawn from a system
// curve, its fields and the pump's table checked as every field is, the
// image saved, the settings kept, and every control reached by the keyboard.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <set>

#include "element/catalogue.h"
#include "run/case_file.h"
#include "shell/help_window.h"
#include "widgets/qt_text.h"
#include "windows/case_commands.h"
#include "windows/output_window.h"
#include "windows/system_curve_chart.h"
#include "windows/system_curve_window.h"
#include "windows/total_dialog.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

using Kind = Curve_Field::Kind;

// Runs the curve window inside a real frame: calculations fill numbered output windows,
// open_window() turns those windows into the rows of one system curve, and the tests then type
// into fields, draw, and compare the window with the same engine functions called directly. A
// calculation has to come before open_window(), because the rows are read from the output windows
// open at that moment. Expected dialogs and messages are announced to watch before the key or
// click that raises them, and wait_until_done() confirms that they came.
class Curve_Test : public Frame_Test {
 protected:
  void SetUp() override {
    Frame_Test::SetUp();
    // Needs the frame that the base SetUp has made, so it follows that call; the Shift+F3 test
    // opens the total through this command.
    register_total_command(*frame);
  }

  // One calculation of s with its defaults and the flow given.
  void calculate(Element_Selection s, const QString& flow = QStringLiteral("10")) {
    // The flow is the one thing set here; what else a Typed_Run holds stays at its defaults.
    Typed_Run run;
    run.flow = flow;
    calculate_typed(s, run);
  }

  // The window for every row of the open output windows.
  System_Curve_Window* open_window() {
    // Collected anew on each call, so a second call after a further calculation hands that result
    // to the window as well. The returned pointer can be null, which is why callers assert it
    // before use.
    const std::vector<Numbered_Result> windows = numbered_results(*frame);
    const std::vector<Total_Row> rows = pipe_run_rows(windows);
    System_Curve_Window* window = open_system_curve_window(*frame, rows);
    settle();
    return window;
  }

  // A pipe run: 1 m of pipe DN 100, a rounded inlet DN 200 (computed for
  // turbulent flow only) and a height difference of 10 m, at 10 m^3/h.
  void pipe_run() {
    // The order fixes the numbers that later tests rely on: the pipe becomes output window 1, the
    // inlet 2 and the height difference 3.
    calculate({1, 1});
    select_element(frame->session(), {2, 2});
    frame->rebuild_element_window();
    settle();
    // The inlet departs from its defaults in this field, so it cannot go through calculate(): the
    // element is selected, its window rebuilt so that the field exists, the value set, and F3
    // pressed.
    element_field(1)->setText(QStringLiteral("200"));
    press_f3();
    calculate({10, 1});
    // A fatal assertion in a helper leaves the helper but not the test that called it, so a test
    // goes on after a failure here.
    ASSERT_EQ(frame->output_window_count(), 3);
  }

  // The pump's points typed into the table, then drawn.
  static void enter_pump(System_Curve_Window& window, const std::vector<std::pair<QString, QString>>& points) {
    // Goes through the whole table and not just the given points: rows beyond them are set to
    // empty text, so a shorter list leaves nothing of an earlier pump and an empty list removes
    // the pump. The fields are filled and no more; drawing is left to the caller's draw().
    for (int row = 0; row < Max_Pump_Points; ++row) {
      const auto i = static_cast<std::size_t>(row);
      window.field({Kind::pump_flow, row})->setText(i < points.size() ? points[i].first : QString());
      window.field({Kind::pump_head, row})->setText(i < points.size() ? points[i].second : QString());
    }
  }

  // Searches the MDI area itself instead of trusting a kept pointer, so a closed window or a
  // second one shows up in the count. The cast passes over subwindows of other types, such as the
  // output windows.
  std::vector<System_Curve_Window*> curve_windows_shown() const {
    std::vector<System_Curve_Window*> found;
    for (QMdiSubWindow* w : frame->mdi_area()->subWindowList())
      if (auto* curve = qobject_cast<System_Curve_Window*>(w)) found.push_back(curve);
    return found;
  }
};

QString accessible_name(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  // A widget without an accessible interface yields an empty name, which the keyboard test reports
  // as a missing name instead of crashing on a null pointer.
  return face ? face->text(QAccessible::Name) : QString();
}

// ---- The chart's description -------------------------------------------------

// A curve from 0 to 1,5 m^3/h whose points at 0,45 and 0,6 are broken, a
// pump through three points, one operating point.
Curve_Picture broken_picture() {
  Curve_Picture p;
  // The second number is the count of points: 11 points from 0 to 1.5 make ten steps of 0.15, the
  // step used in the loop below.
  p.range = {1.5, 11};
  for (int i = 0; i <= 10; ++i) {
    const Real q = 0.15 * i;
    Curve_Head head{q, 2 + 4 * q * q, 0, std::nullopt};
    // Resetting the head keeps the point and its flow but marks it as not computed. With i = 3 and
    // 4 gone, i = 0 to 2 and i = 5 to 10 remain, so the chart must have pieces of 3 and 6 points.
    if (i == 3 || i == 4) head.head.reset();
    p.curve.points.push_back(head);
  }
  p.design_flow = 1.0;
  // The curve's own head at the design flow: 2 + 4 * 1 * 1 = 6.
  p.design_head = 6.0;
  p.pump = Pump_Fit{10, 0, -2, 0.05};
  p.pump_points = {{0, 10}, {1, 8}, {1.5, 5.5}};
  // Where the two curves meet: 10 - 2 q^2 = 2 + 4 q^2 gives q^2 = 8 / 6, so q = 1.1547 and the
  // head is 10 - 2 * 1.3333 = 7.3333.
  p.operating = {{1.1547, 7.3333, 0.4}};
  return p;
}

TEST(System_Curve_Chart_Test, DescribesBothCurvesTheirPointsAndTheAxes) {
  const Curve_Picture p = broken_picture();
  const Chart chart = system_curve_chart(p);
  EXPECT_EQ(chart.x.title, QStringLiteral("Volumenstrom V in m^3/h"));
  EXPECT_EQ(chart.y.title, QStringLiteral("Förderhöhe H in m"));
  EXPECT_EQ(chart.x.scale.low, 0);
  EXPECT_GE(chart.x.scale.high, 1.5);
  // The scale must hold the whole system curve, which runs from a head of 2 at zero flow to 2 + 4
  // * 2.25 = 11 at 1.5.
  EXPECT_LE(chart.y.scale.low, 2);
  EXPECT_GE(chart.y.scale.high, 11) << "room above the pump's highest point";
  // Labels with decimal commas at every grid line of the flow.
  QStringList flow_labels;
  for (const Chart_Tick_Label& label : chart.x.labels) flow_labels << label.text;
  // The grid step is 0.2, so the axis runs on to 1,6, the first grid line past the range's end of
  // 1.5.
  EXPECT_EQ(flow_labels.join(QLatin1Char(' ')), QStringLiteral("0,0 0,2 0,4 0,6 0,8 1,0 1,2 1,4 1,6"));
  EXPECT_EQ(chart.x.grid.size(), chart.x.labels.size());
  EXPECT_FALSE(chart.y.grid.empty());

  ASSERT_EQ(chart.curves.size(), 2u);
  const Chart_Curve& system = chart.curves[0];
  EXPECT_EQ(system.name, QStringLiteral("Anlage"));
  ASSERT_EQ(system.pieces.size(), 2u) << "broken at the two stopped points";
  EXPECT_EQ(system.pieces[0].size(), 3u);
  EXPECT_EQ(system.pieces[1].size(), 6u);
  // The second piece starts at i = 5, flow 0.75. QPointF compares approximately, so rounding in
  // 0.15 * i does no harm.
  EXPECT_EQ(system.pieces[1].front(), QPointF(0.75, 2 + 4 * 0.75 * 0.75));
  const Chart_Curve& pump = chart.curves[1];
  EXPECT_EQ(pump.name, QStringLiteral("Pumpe"));
  ASSERT_EQ(pump.pieces.size(), 1u);
  EXPECT_EQ(pump.pieces[0].front(), QPointF(0, 10));
  // The pump's curve is drawn to the end of the flow range, where the fit gives 10 - 2 * 2.25 =
  // 5.5.
  EXPECT_DOUBLE_EQ(pump.pieces[0].back().y(), 10 - 2 * 1.5 * 1.5);

  // Three pump points without a label, the design and operating points with one.
  std::vector<const Chart_Mark*> pump_marks, labelled;
  // Sorts the marks by whether they carry a label. The pointers stay valid because chart is const
  // and outlives both lists.
  for (const Chart_Mark& mark : chart.marks) (mark.label.isEmpty() ? pump_marks : labelled).push_back(&mark);
  ASSERT_EQ(pump_marks.size(), 3u);
  EXPECT_EQ(pump_marks[2]->at, QPointF(1.5, 5.5));
  EXPECT_EQ(pump_marks[2]->colour, System_Curve_Chart::pump_colour());
  ASSERT_EQ(labelled.size(), 2u);
  // The order counts here: the design point's mark comes before the operating point's.
  EXPECT_EQ(labelled[0]->at, QPointF(1.0, 6.0));
  EXPECT_EQ(labelled[0]->label.join(QLatin1Char('|')), QStringLiteral("Auslegungspunkt|Q = 1,00 m^3/h|H = 6,00 m"));
  EXPECT_EQ(labelled[1]->label.join(QLatin1Char('|')), QStringLiteral("Betriebspunkt|Q = 1,15 m^3/h|H = 7,33 m"));
}

TEST(System_Curve_Chart_Test, APointAloneBetweenBreaksIsADotAndNoPumpNoCurve) {
  Curve_Picture p;
  p.range = {30, 4};
  // The missing head at 10 leaves the point at 0 by itself, while 20 and 30 still form a line. A
  // piece of one point has no line to draw, so it needs a mark to be seen at all.
  p.curve.points = {{0, 5.0, 0, {}}, {10, std::nullopt, 0, {}}, {20, 9.0, 0, {}}, {30, 14.0, 0, {}}};
  const Chart chart = system_curve_chart(p);
  ASSERT_EQ(chart.curves.size(), 1u) << "no pump, no pump curve";
  ASSERT_EQ(chart.curves[0].pieces.size(), 2u);
  // The single mark is that lone point; the two-point piece gets none, and neither does a design
  // point, since this picture sets no design head.
  ASSERT_EQ(chart.marks.size(), 1u);
  EXPECT_EQ(chart.marks[0].at, QPointF(0, 5));
  EXPECT_EQ(chart.marks[0].colour, System_Curve_Chart::system_colour());
  EXPECT_TRUE(chart.marks[0].label.isEmpty());
}

// The drawn image: the curve where its points are, nothing across the gap,
// the design point in its colour.
TEST(System_Curve_Chart_Test, DrawsTheCurveInPiecesAndMarksTheDesignPoint) {
  System_Curve_Chart widget;
  widget.set_picture(broken_picture());
  const QSize size(800, 500);
  // The image starts with undefined pixels, so what is read from it below must have been painted
  // by render().
  QImage image(size, QImage::Format_RGB32);
  {
    // The painter lives in its own block so that painting has ended before the pixels are read.
    QPainter painter(&image);
    widget.render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  // Taken from the same rectangle as render() was given; with another one, position() would point
  // to other pixels than those painted.
  const QRectF plot = widget.plot_rect(QRectF(QPointF(0, 0), QSizeF(size)));
  const auto colour_near = [&](QPointF at, QColor colour) {
    // Looks through a square of 5 by 5 pixels and allows each colour channel to differ by less
    // than 40, since rounding to whole pixels and blended line edges keep a thin line from
    // matching exactly at one spot.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QColor c = image.pixelColor(at.toPoint() + QPoint(dx, dy));
        if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
            std::abs(c.blue() - colour.blue()) < 40)
          return true;
      }
    return false;
  };
  const auto on_curve = [&](Real q) { return widget.position(q, 2 + 4 * q * q, plot); };
  // Halfway between two neighbouring points lies the middle of the straight line joining them, so
  // this checks the line and not just its ends. The pairs are i = 0 and 1 here, and i = 5 and 6
  // below.
  EXPECT_TRUE(colour_near((on_curve(0.0) + on_curve(0.15)) / 2, System_Curve_Chart::system_colour()));
  EXPECT_TRUE(colour_near((on_curve(0.75) + on_curve(0.9)) / 2, System_Curve_Chart::system_colour()));
  // These are i = 3 and 4, the two points without a head; on_curve still works out where they
  // would have been.
  EXPECT_FALSE(colour_near((on_curve(0.45) + on_curve(0.6)) / 2, System_Curve_Chart::system_colour()))
      << "the gap at the stopped points";
  EXPECT_TRUE(colour_near(widget.position(1.0, 6.0, plot), System_Curve_Chart::design_colour()));
}

// ---- The window ---------------------------------------------------------------

TEST_F(Curve_Test, KennlinieInTheTotalOpensOneResizableChildWindow) {
  calculate({1, 1});
  // The button has its place in the template, clear of the others.
  const Control_Template* button = nullptr;
  // Found by its id, and kept as a pointer into the template so that the loops below can leave out
  // the button itself by comparing addresses.
  for (const Control_Template& c : Total_Dialog_Template.controls)
    if (c.id == Total_Controls::curve) button = &c;
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text, "Kenn&linie...");
  // Its Alt key is its own in the dialog.
  for (const Control_Template& c : Total_Dialog_Template.controls) {
    if (&c == button || c.kind != Control_Kind::push_button) continue;
    // A text without an ampersand gives an empty key sequence, which differs from Alt+L and
    // passes.
    EXPECT_NE(QKeySequence::mnemonic(qtext(c.text)), QKeySequence(Qt::ALT | Qt::Key_L)) << c.text;
  }
  for (const Control_Template& c : Total_Dialog_Template.controls) {
    if (&c == button) continue;
    // Rectangles that merely adjoin do not intersect for QRect, so neighbours may touch but not
    // overlap.
    const QRect a(button->x, button->y, button->width, button->height), b(c.x, c.y, c.width, c.height);
    EXPECT_FALSE(a.intersects(b)) << c.text;
  }

  // The first round opens the window; the second repeats the same keys while it is still open and
  // must not produce another one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Alt+L as the user presses it.
    watch->expect_dialog("Gesamtdruckverlust", [](QDialog& d) {
      // The key press names no target widget, so the dialog has to be the active window for Alt+L
      // to reach its button.
      d.activateWindow();
      settle();
      press_key(nullptr, Qt::Key_L, Qt::AltModifier);
      // A mnemonic clicks after the button has shown itself pressed.
      QElapsedTimer clock;
      // The wait ends when the dialog disappears, or after two seconds, so a button that does not
      // react fails the test instead of hanging it.
      clock.start();
      while (d.isVisible() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    });
    // Shift+F3 belongs to the frame, so activation has to return there before each round's key
    // press.
    frame->activateWindow();
    settle();
    press_key(nullptr, Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(watch->wait_until_done());
    settle();
    const std::vector<System_Curve_Window*> shown = curve_windows_shown();
    ASSERT_EQ(shown.size(), 1u) << "opened again, the one window comes forward";
    System_Curve_Window* window = shown.front();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anlagenkennlinie"));
    EXPECT_EQ(frame->mdi_area()->activeSubWindow(), window);
    EXPECT_EQ(window->field({Kind::points})->text(), QStringLiteral("41"));
  }
  System_Curve_Window* window = curve_windows_shown().front();
  window->resize(700, 480);
  settle();
  // Measured after settle(), once the new window size has reached the chart; a size read earlier
  // could still be the old one.
  const QSize small = window->chart()->size();
  window->resize(1000, 700);
  settle();
  EXPECT_GT(window->chart()->width(), small.width());
  EXPECT_GT(window->chart()->height(), small.height());
}

// Each faulty entry: its message, then the focus in its field with the
// faulty character (or the whole entry) selected; nothing drawn.
TEST_F(Curve_Test, AFaultyEntryIsRefusedWithTheUsualMessage) {
  // field serves twice: the text is typed there, and there the focus must be afterwards. selected
  // is what must be highlighted, either the one offending character or the whole entry when it is
  // readable but out of bounds.
  struct Case {
    const char* why;
    Curve_Field field;
    QString text;
    std::string message;
    QString selected;
  };
  // Shared by the case with a second comma and the case with a missing flow. The message counts
  // points from 1, so row 1 of the table is "Punkt 2".
  const std::string unreadable_q =
      "Falsche oder keine Eingabe im Eingabefeld \n>> Q in m^3/h, Punkt 2 << \nBitte berichtigen!";
  const std::string points_range =
      "Der Wert im Eingabefeld \n>> Anzahl der Punkte << \nmuß eine ganze Zahl von 2 bis "
      "500 sein!\nBitte berichtigen!";
  // Unreadable text and an unsuitable number give different messages. "1x5" cannot be read, so the
  // x alone is selected; "2,5" is a proper number but not a whole one, so it gets the range
  // message and is selected in full.
  const Case cases[] = {
      {"a letter in Q_max",
       {Kind::q_max},
       QStringLiteral("1x5"),
       "Falsche oder keine Eingabe im Eingabefeld \n>> Q_max in m^3/h << \nBitte berichtigen!",
       QStringLiteral("x")},
      {"Q_max zero",
       {Kind::q_max},
       QStringLiteral("0"),
       "Der Wert im Eingabefeld \n>> Q_max in m^3/h << \nmuß größer als Null sein!",
       QStringLiteral("0")},
      {"a letter among the points",
       {Kind::points},
       QStringLiteral("4a1"),
       "Falsche oder keine Eingabe im Eingabefeld \n>> Anzahl der Punkte << \nBitte berichtigen!",
       QStringLiteral("a")},
      {"more points than 500", {Kind::points}, QStringLiteral("501"), points_range, QStringLiteral("501")},
      {"one point", {Kind::points}, QStringLiteral("1"), points_range, QStringLiteral("1")},
      {"a fraction of a point", {Kind::points}, QStringLiteral("2,5"), points_range, QStringLiteral("2,5")},
      {"a pump's flow below 0",
       {Kind::pump_flow, 1},
       QStringLiteral("-3"),
       "Der Wert im Eingabefeld \n>> Q in m^3/h, Punkt 2 << \ndarf nicht negativ sein!",
       QStringLiteral("-3")},
      {"a second comma in a pump's flow",
       {Kind::pump_flow, 1},
       QStringLiteral("1,2,5"),
       unreadable_q,
       QStringLiteral(",")},
      {"a letter in a pump's head",
       {Kind::pump_head, 0},
       QStringLiteral("3o"),
       "Falsche oder keine Eingabe im Eingabefeld \n>> H in m, Punkt 1 << \nBitte berichtigen!",
       QStringLiteral("o")},
      {"a head without its flow", {Kind::pump_flow, 1}, QString(), unreadable_q, QString()},
  };
  calculate({1, 1});
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each round first puts readable values back, as the fault of the round before is still in its
    // field and would otherwise be reported in place of this one.
    window->field({Kind::q_max})->setText(QStringLiteral("15"));
    window->field({Kind::points})->setText(QStringLiteral("41"));
    window->field({Kind::pump_flow, 0})->setText(QStringLiteral("0"));
    window->field({Kind::pump_head, 0})->setText(QStringLiteral("30"));
    window->field({Kind::pump_flow, 1})->setText(QStringLiteral("10"));
    window->field({Kind::pump_head, 1})->setText(QStringLiteral("25"));
    window->field(c.field)->setText(c.text);
    // Copied before the click, so that the comparison at the end of the round shows a refused
    // drawing leaving the range alone.
    const Curve_Settings before = window->settings();
    watch->expect_message("Achtung!", c.message);
    window->findChild<QPushButton*>(QStringLiteral("draw"))->click();
    ASSERT_TRUE(watch->wait_until_done());
    // Offscreen, a closed box does not hand the activation back.
    frame->activateWindow();
    settle();
    // The focus must be in the faulty field itself, so the user can correct the entry by typing
    // over the selection.
    EXPECT_EQ(QApplication::focusWidget(), window->field(c.field));
    EXPECT_EQ(window->field(c.field)->selectedText(), c.selected);
    EXPECT_EQ(window->settings().range.q_max, before.range.q_max) << "nothing taken";
  }
}

// The bounds themselves are taken; so is a table with empty rows between.
TEST_F(Curve_Test, TheBoundsOfTheFieldsAreTaken) {
  calculate({1, 1});
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  // The count of boxes so far; if it is unchanged after Enter, no message was raised.
  const std::size_t boxes = watch->seen().size();
  for (const char* points : {"2", "500"}) {
    SCOPED_TRACE(points);
    window->field({Kind::q_max})->setText(QStringLiteral("0,5"));
    window->field({Kind::points})->setText(QString::fromUtf8(points));
    press_key(window->field({Kind::points}), Qt::Key_Return);  // Enter draws as the button does
    settle();
    EXPECT_EQ(watch->seen().size(), boxes);
    // The typed decimal comma arrives in the settings as the number 0.5.
    EXPECT_EQ(window->settings().range.q_max, 0.5);
    EXPECT_EQ(window->settings().range.points, std::stoi(points));
  }
}

TEST_F(Curve_Test, TheRangeIsKeptAndComesBackWhenTheWindowOpensAgain) {
  calculate({1, 1});
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  window->field({Kind::q_max})->setText(QStringLiteral("12,5"));
  window->field({Kind::points})->setText(QStringLiteral("21"));
  // draw() takes the fields into the settings, so it has to succeed before the window is closed.
  ASSERT_TRUE(window->draw());
  window->close();
  settle();
  // The closed window must be gone from the MDI area; otherwise open_window() might just bring the
  // old one forward with its fields still filled.
  ASSERT_TRUE(curve_windows_shown().empty());
  window = open_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->field({Kind::q_max})->text(), QStringLiteral("12,5"));
  EXPECT_EQ(window->field({Kind::points})->text(), QStringLiteral("21"));
  EXPECT_EQ(window->settings().range.points, 21);
}

TEST_F(Curve_Test, SavesPngAndSvgOfTheChart) {
  calculate({1, 1});
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  // This range gives the flow axis the labels 0,2 and 1,6 that are looked for in the SVG text
  // below.
  window->field({Kind::q_max})->setText(QStringLiteral("1,5"));
  ASSERT_TRUE(window->draw());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QSize size(800, 520);

  const QString png = dir.filePath(QStringLiteral("kennlinie.png"));
  // save_image() returns an empty string on success and a text on failure, so comparing with an
  // empty one prints the reason if it fails.
  ASSERT_EQ(window->chart()->save_image(png, size), QString());
  const QImage image(png);
  ASSERT_EQ(image.size(), size);
  // Begins with undefined pixels, so the images can agree reliably only if render() covers the
  // whole area, background included.
  QImage drawn(size, QImage::Format_RGB32);
  {
    QPainter painter(&drawn);
    window->chart()->render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  // QImage treats images of different formats as unequal, so the rendering is first converted to
  // the format in which the PNG was loaded.
  EXPECT_EQ(image, drawn.convertToFormat(image.format())) << "the file is the chart";

  const QString svg = dir.filePath(QStringLiteral("kennlinie.svg"));
  ASSERT_EQ(window->chart()->save_image(svg, size), QString());
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Read as UTF-8 for the umlauts. Finding the labels also shows that the SVG holds them as text
  // and not as drawn outlines.
  const QString text = QString::fromUtf8(file.readAll());
  for (const char* label : {"Anlagenkennlinie", "Volumenstrom V in m^3/h", "Förderhöhe H in m", "0,2", "1,6"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;

  // Through the button: the program's save dialog, and a failure's reason.
  const QString target = dir.filePath(QStringLiteral("fehlt/bild.png"));
  QString name_shown;
  watch->expect_dialog("Als Bild speichern", [&](QDialog& d) {
    if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      // The suggested name is read before the target replaces it, and is checked once the dialog
      // is done.
      name_shown = name->text();
      name->setText(target);
    }
    QMetaObject::invokeMethod(&d, "accept");
  });
  // The folder "fehlt" is not created in the temporary directory, so saving must fail and the
  // message must name both the file and the folder.
  watch->expect_message("Fehler", "Die Datei „" + target.toStdString() + "“ läßt sich nicht schreiben.\nDen Ordner „" +
                                      dir.filePath(QStringLiteral("fehlt")).toStdString() + "“ gibt es nicht.");
  // Dialog and message are both announced by now; the one click leads through the two of them.
  window->findChild<QPushButton*>(QStringLiteral("save_image"))->click();
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(name_shown, QStringLiteral("Anlagenkennlinie.png"));
}

// The drawn curve is the engine's: every point each row's runs give at its
// flow, broken where the inlet stops at laminar flow, and the line under
// the chart names the inlet and its message.
TEST_F(Curve_Test, DrawsTheRunsCurveAndNamesWhereItBreaks) {
  pipe_run();
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  // Refers to the window's own plan, so it is used here only up to the point where the window is
  // opened again.
  const Curve_Plan& plan = window->plan();
  // Three output windows but two elements: the height difference is not run for each flow but goes
  // into the static head.
  ASSERT_EQ(plan.elements.size(), 2u);
  EXPECT_DOUBLE_EQ(plan.design_flow, 10);
  EXPECT_NEAR(plan.static_head, 10, 0.05);
  // For a design flow of 10 the field starts at 15, half as much again.
  EXPECT_EQ(window->field({Kind::q_max})->text(), QStringLiteral("15"));
  EXPECT_EQ(window->field({Kind::points})->text(), QStringLiteral("41"));

  // Computed independently from the same plan with the range shown in the fields: 41 points from 0
  // to 15, in steps of 0.375.
  const System_Curve expected = system_curve(plan, {15, 41});
  ASSERT_EQ(window->curve().points.size(), 41u);
  std::vector<QPointF> drawn;
  // Joins the pieces into one list, while the loop below leaves out points without a head. Both
  // lists then hold just the computed points, in order of flow, and can be compared directly.
  for (const std::vector<QPointF>& piece : window->chart()->chart().curves.at(0).pieces)
    drawn.insert(drawn.end(), piece.begin(), piece.end());
  std::vector<QPointF> computed;
  for (const Curve_Head& h : expected.points)
    if (h.head) computed.emplace_back(h.flow, *h.head);
  EXPECT_EQ(drawn, computed) << "each drawn point is the runs' own";
  EXPECT_DOUBLE_EQ(computed.front().y(), plan.static_head) << "at 0 the static head alone";

  // The inlet stops at the small flows: the curve has a gap after Q = 0.
  ASSERT_FALSE(expected.breaks.empty());
  EXPECT_GE(window->chart()->chart().curves.at(0).pieces.size(), 2u);
  const Curve_Break& stop = expected.breaks.front();
  // Number 2 is the inlet's output window, as pipe_run() ran it second.
  EXPECT_EQ(stop.number, 2);
  EXPECT_NE(stop.message.find("laminare"), std::string::npos);
  const QString line = window->breaks_line()->text();
  EXPECT_TRUE(window->breaks_line()->isVisible());
  EXPECT_TRUE(line.startsWith(QStringLiteral("Unterbrochen: Wertausgabe: 2 (") + qtext(stop.element) +
                              QStringLiteral(") ab Q = ") + curve_number(stop.flow, 2) + QStringLiteral(" m^3/h. ")))
      << line.toStdString();
  EXPECT_TRUE(
      line.contains(QStringLiteral("Eine Berechnung ist bei diesem Element nur für den turbulenten Bereich "
                                   "möglich! Bitte vergrößern")))
      << "the message on one line";

  // The design point marked with its head at the design flow.
  const std::optional<Real> design = system_head(plan, 10).head;
  // The design flow of 10 is not a multiple of the step 0.375, so no point of the curve lies on it
  // and the head has to be computed separately.
  ASSERT_TRUE(design);
  bool marked = false;
  for (const Chart_Mark& mark : window->chart()->chart().marks)
    marked |= mark.at == QPointF(10, *design) && mark.colour == System_Curve_Chart::design_colour();
  EXPECT_TRUE(marked);

  // A wider range is drawn again from its fields.
  window->field({Kind::q_max})->setText(QStringLiteral("30"));
  window->field({Kind::points})->setText(QStringLiteral("7"));
  ASSERT_TRUE(window->draw());
  // Seven points up to 30 lie 5 apart, and the last one falls on the end of the range.
  ASSERT_EQ(window->curve().points.size(), 7u);
  EXPECT_DOUBLE_EQ(window->curve().points.back().flow, 30);

  // A second inlet stops with the same message: one line names both.
  select_element(frame->session(), {2, 2});
  frame->rebuild_element_window();
  settle();
  element_field(1)->setText(QStringLiteral("200"));
  press_f3();
  // Opening again hands over the rows with the new inlet, output window 4. The range of 30 with 7
  // points was kept, so the fields are set back to 15 and 41 below.
  window = open_window();
  ASSERT_NE(window, nullptr);
  window->field({Kind::q_max})->setText(QStringLiteral("15"));
  window->field({Kind::points})->setText(QStringLiteral("41"));
  ASSERT_TRUE(window->draw());
  // The curve still lists both stops separately; it is the line under the chart that joins those
  // with the same message and gives that message once.
  ASSERT_EQ(window->curve().breaks.size(), 2u);
  const QStringList lines = window->breaks_line()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 1) << window->breaks_line()->text().toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Wertausgabe: 2 (")));
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Wertausgabe: 4 (")));
  EXPECT_EQ(lines[0].count(QStringLiteral("laminare")), 1);
}

TEST_F(Curve_Test, ThePumpsCurveGivesItsDeviationAndTheOperatingPoint) {
  pipe_run();
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  // The fourth row has a smaller flow than the third, so the points need not be typed in order of
  // flow.
  enter_pump(*window, {{QStringLiteral("0"), QStringLiteral("12")},
                       {QStringLiteral("10"), QStringLiteral("10,5")},
                       {QStringLiteral("15"), QStringLiteral("9")},
                       {QStringLiteral("5"), QStringLiteral("11,8")}});
  ASSERT_TRUE(window->draw());
  ASSERT_TRUE(window->pump());
  const Pump_Fitting fitting = fit_pump_curve(window->settings().pump);
  ASSERT_TRUE(fitting.fit);
  // Over equal flow steps the heads 12, 11.8, 10.5 and 9 fall by 0.2, 1.3 and 1.5. A parabola
  // would need these drops to change evenly, so some deviation must remain; above 0.005 it also
  // shows as more than 0,00 in the line.
  EXPECT_GT(fitting.fit->largest_deviation, 0.005) << "four points off one parabola";
  EXPECT_EQ(window->pump_line()->text(), QStringLiteral("Größte Abweichung der Ausgleichskurve: ") +
                                             curve_number(fitting.fit->largest_deviation, 2) + QStringLiteral(" m"));

  // One crossing, where the pump's head is the runs' head.
  ASSERT_EQ(window->operating().size(), 1u);
  const Operating_Point& point = window->operating().front();
  const Curve_Head there = system_head(window->plan(), point.flow);
  ASSERT_TRUE(there.head);
  // The system's head is computed afresh at the reported flow, and the pump's head has to agree
  // with it to within 1e-6 m.
  EXPECT_NEAR(window->pump()->head(point.flow), *there.head, 1e-6);
  EXPECT_NEAR(point.loss, there.loss, 1e-9);
  EXPECT_EQ(window->operating_line()->text(), QStringLiteral("Betriebspunkt: Q = ") + curve_number(point.flow, 2) +
                                                  QStringLiteral(" m^3/h, H = ") + curve_number(point.head, 2) +
                                                  QStringLiteral(" m, Druckverlust ") + curve_number(point.loss, 4) +
                                                  QStringLiteral(" bar"));
  // Drawn: the fitted curve, the four points and the operating point.
  const Chart& chart = window->chart()->chart();
  ASSERT_EQ(chart.curves.size(), 2u);
  EXPECT_DOUBLE_EQ(chart.curves[1].pieces.at(0).front().y(), window->pump()->head(0));
  int pump_marks = 0;
  bool operating = false;
  for (const Chart_Mark& mark : chart.marks) {
    pump_marks += mark.colour == System_Curve_Chart::pump_colour();
    // A label is required as well as the position, because the pump's own points are marked
    // without one.
    operating |= mark.at == QPointF(point.flow, point.head) && !mark.label.isEmpty();
  }
  EXPECT_EQ(pump_marks, 4);
  EXPECT_TRUE(operating);

  // The copy is the table of the curve, then the operating point.
  window->findChild<QPushButton*>(QStringLiteral("copy"))->click();
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  // Compares with the table built from the window's present curve, pump and operating points, so
  // the copy must follow what is drawn.
  EXPECT_EQ(copied, curve_table_text(window->curve(), window->pump(), window->operating()));
  EXPECT_EQ(copied.substr(0, copied.find('\n')), "Q in m^3/h\tH_Anlage in m\tH_Pumpe in m");
  EXPECT_NE(copied.find("Betriebspunkt"), std::string::npos);

  // A pump below the static head meets the curve nowhere, and says so.
  enter_pump(*window, {{QStringLiteral("0"), QStringLiteral("5")},
                       {QStringLiteral("10"), QStringLiteral("4")},
                       {QStringLiteral("15"), QStringLiteral("3")}});
  ASSERT_TRUE(window->draw());
  // The pump's heads of 5, 4 and 3 m stay below the static head of about 10 m, so there is no flow
  // at which the curves cross.
  EXPECT_TRUE(window->operating().empty());
  EXPECT_EQ(window->operating_line()->text(), qtext(No_Operating_Point_Text));
  // Three points with different flows lie exactly on one parabola, so the deviation is zero. The
  // line is shown even though there is no operating point.
  EXPECT_EQ(window->pump_line()->text(), QStringLiteral("Größte Abweichung der Ausgleichskurve: 0,00 m"));

  // No pump: neither line, no pump curve.
  enter_pump(*window, {});
  ASSERT_TRUE(window->draw());
  EXPECT_TRUE(window->operating_line()->text().isEmpty());
  EXPECT_TRUE(window->pump_line()->text().isEmpty());
  EXPECT_EQ(window->chart()->chart().curves.size(), 1u);
}

// Too few points of different flow give no curve: the engine's message,
// the focus in the first point's flow.
TEST_F(Curve_Test, APumpOfTooFewDifferentFlowsIsRefused) {
  pipe_run();
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  // Two of the three points share the flow 5, which leaves just two different flows. The empty row
  // between them is passed over and is not itself an error.
  enter_pump(*window, {{QStringLiteral("5"), QStringLiteral("12")},
                       {QStringLiteral("5"), QStringLiteral("11")},
                       {QString(), QString()},
                       {QStringLiteral("10"), QStringLiteral("9")}});
  // The expected text comes from the engine, given the same three points without the empty row, so
  // the test does not repeat the wording.
  const std::string problem = fit_pump_curve(std::vector<Pump_Point>{{5, 12}, {5, 11}, {10, 9}}).problem;
  ASSERT_FALSE(problem.empty());
  watch->expect_message("Achtung!", problem);
  // A refusal makes draw() return false after the message has been answered, so the message is
  // announced beforehand.
  EXPECT_FALSE(window->draw());
  ASSERT_TRUE(watch->wait_until_done());
  frame->activateWindow();
  settle();
  EXPECT_EQ(QApplication::focusWidget(), window->field({Kind::pump_flow, 0}));
  EXPECT_EQ(window->field({Kind::pump_flow, 0})->selectedText(), QStringLiteral("5"));
}

TEST_F(Curve_Test, ThePumpsPointsComeBackWhenTheWindowOpensAgain) {
  pipe_run();
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  enter_pump(*window, {{QStringLiteral("0"), QStringLiteral("12")},
                       {QStringLiteral("7,5"), QStringLiteral("11")},
                       {QStringLiteral("15"), QStringLiteral("9")}});
  ASSERT_TRUE(window->draw());
  window->close();
  settle();
  window = open_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->field({Kind::pump_flow, 1})->text(), QStringLiteral("7,5"));
  EXPECT_EQ(window->field({Kind::pump_head, 2})->text(), QStringLiteral("9"));
  // The row that was left empty must come back empty and not as a zero, which would count as an
  // entry.
  EXPECT_TRUE(window->field({Kind::pump_flow, 3})->text().isEmpty());
  // No draw() is called after reopening: the window fits and draws the kept pump by itself.
  EXPECT_EQ(window->operating().size(), 1u) << "drawn with the pump at once";
}

// The range and the pump travel with the case: saved, opened on another
// screen, and the window opens with them and draws its operating point.
TEST_F(Curve_Test, TheCaseKeepsTheRangeAndThePumpsPoints) {
  pipe_run();
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  // The frame holds no curve settings until a drawing succeeds, so merely looking at the curve
  // adds nothing to the case.
  EXPECT_FALSE(frame->curve_settings()) << "opening alone is no new work";
  window->field({Kind::q_max})->setText(QStringLiteral("20"));
  enter_pump(*window, {{QStringLiteral("0"), QStringLiteral("12")},
                       {QStringLiteral("7,5"), QStringLiteral("11")},
                       {QStringLiteral("15"), QStringLiteral("9")}});
  ASSERT_TRUE(window->draw());
  ASSERT_TRUE(frame->curve_settings());
  // Goes all the way through the text form and back, so writing and reading are both tested.
  const std::string text = case_text(screen_case(*frame));
  const Case_Reading reading = read_case_text(text);
  ASSERT_TRUE(reading.value) << reading.problem;
  // Clears the frame's own copy first; what the window shows afterwards can then have come from
  // the case alone.
  frame->set_curve_settings(std::nullopt);
  show_case(*frame, *reading.value);
  settle();
  EXPECT_TRUE(curve_windows_shown().empty()) << "the curve of windows that are gone closes";
  window = open_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->field({Kind::q_max})->text(), QStringLiteral("20"));
  EXPECT_EQ(window->field({Kind::pump_flow, 1})->text(), QStringLiteral("7,5"));
  EXPECT_EQ(window->field({Kind::pump_head, 2})->text(), QStringLiteral("9"));
  EXPECT_EQ(window->plan().elements.size(), 2u) << "the case's windows run again";
  EXPECT_EQ(window->operating().size(), 1u);
}

// Heights summed beyond the number range break the curve of no one window:
// the line names none.
TEST_F(Curve_Test, ASumBeyondTheNumberRangeBreaksTheCurveOfNoWindow) {
  calculate({1, 1});
  calculate({10, 1});
  calculate({10, 1});
  for (int number : {2, 3}) {
    Output_Window* window = frame->output_window(number);
    // A copy is changed and handed back through set_report(), together with the window's unchanged
    // report text and inputs, so the row stays usable and only its loss is different.
    Kept_Result kept = *window->kept();
    kept.result.in_millibar = false;
    // One such value still fits, as the largest double is about 1.8e308, but the sum of 2e308 does
    // not. Neither window is at fault alone.
    kept.result.loss_1 = 1e308;  // bar: the two overflow together
    window->set_report(window->report_text(), kept, window->run_inputs());
  }
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->curve().breaks.empty());
  // Number 0 stands for a break that belongs to no output window; the line therefore goes straight
  // from "Unterbrochen:" to the flow.
  EXPECT_EQ(window->curve().breaks.front().number, 0);
  const QString flow = curve_number(window->curve().breaks.front().flow, 2);
  EXPECT_TRUE(window->breaks_line()->text().startsWith(QStringLiteral("Unterbrochen: ab Q = ") + flow +
                                                       QStringLiteral(" m^3/h. Mit den")))
      << window->breaks_line()->text().toStdString();
}

// A window without its run's inputs (as a version 1 case gives it) is named
// with the reason under the chart; the others make the curve.
TEST_F(Curve_Test, AWindowWithoutItsInputsIsNamedWithItsReason) {
  pipe_run();
  Output_Window* old = frame->output_window(1);
  ASSERT_NE(old, nullptr);
  const Kept_Result kept = *old->kept();
  // The same report and result as before, but without the third argument that carries the inputs.
  // The curve cannot run this pipe at other flows without them.
  old->set_report(old->report_text(), kept);  // its inputs gone
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->plan().unusable.size(), 1u);
  const Unusable_Row& row = window->plan().unusable.front();
  EXPECT_EQ(row.number, 1);
  EXPECT_FALSE(row.reason.empty());
  EXPECT_TRUE(window->unusable_line()->isVisible());
  EXPECT_EQ(window->unusable_line()->text(), QStringLiteral("Nicht verwendet: Wertausgabe: 1 (") + qtext(row.element) +
                                                 QStringLiteral("): ") + qtext(row.reason));
  // With the pipe left out, the inlet is the one remaining element; the height difference is not
  // counted here.
  EXPECT_EQ(window->plan().elements.size(), 1u);
}

// Every control is reached by Tab in the order the window shows them, each
// has a name for a screen reader, the Alt keys are none of the menu bar's,
// and F1 opens the window's own help page.
TEST_F(Curve_Test, EveryControlIsReachedByTheKeyboardAndNamed) {
  calculate({1, 1});
  System_Curve_Window* window = open_window();
  ASSERT_NE(window, nullptr);

  // The expected Tab order: the two range fields, then the pump's table row by row with flow
  // before head, then the three buttons.
  std::vector<QWidget*> expected = {window->field({Kind::q_max}), window->field({Kind::points})};
  for (int row = 0; row < Max_Pump_Points; ++row) {
    expected.push_back(window->field({Kind::pump_flow, row}));
    expected.push_back(window->field({Kind::pump_head, row}));
  }
  for (const char* name : {"draw", "copy", "save_image"})
    expected.push_back(window->findChild<QPushButton*>(QString::fromUtf8(name)));
  std::set<QString> names;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Leaves out what Tab cannot reach at present: widgets that are hidden, disabled or without
    // Tab focus.
    if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()) continue;
    const QString name = accessible_name(w);
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_FALSE(name.isEmpty());
    // An ampersand or a tab character would be left over from a label's text with its Alt key or
    // shortcut, and does not belong in a spoken name.
    EXPECT_FALSE(name.contains(QLatin1Char('&')) || name.contains(QLatin1Char('\t'))) << name.toStdString();
    // insert() reports false when the name is already in the set, so two controls with the same
    // name fail here.
    EXPECT_TRUE(names.insert(name).second) << "one name, one control: " << name.toStdString();
  }
  EXPECT_EQ(accessible_name(window->field({Kind::q_max})), QStringLiteral("Q_max in m^3/h"));
  EXPECT_EQ(accessible_name(window->field({Kind::pump_head, 9})), QStringLiteral("H in m, Punkt 10"));

  frame->activateWindow();
  expected.front()->setFocus();
  settle();
  // Runs one step beyond the last control: the index wraps to 0 there, so the final Tab must
  // return to Q_max.
  for (std::size_t i = 1; i <= expected.size(); ++i) {
    press_key(nullptr, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), expected[i % expected.size()]) << "Tab " << i;
  }
  EXPECT_EQ(window->field({Kind::points})->text(), QStringLiteral("41")) << "no tab typed into a field";
  press_key(nullptr, Qt::Key_Backtab, Qt::ShiftModifier);
  // Starts from the first field, where the loop ended, so going back has to wrap round to the last
  // button.
  EXPECT_EQ(QApplication::focusWidget(), expected.back()) << "Umschalt+Tab goes back, within the window";

  struct Mnemonic {
    Qt::Key key;
    QWidget* focus;
  };
  const Mnemonic mnemonics[] = {{Qt::Key_Q, window->field({Kind::q_max})},
                                {Qt::Key_P, window->field({Kind::points})},
                                {Qt::Key_U, window->field({Kind::pump_flow, 0})}};
  std::set<int> menu_keys;
  // The mnemonic is Alt with a letter; key() takes the letter alone, which is the form compared
  // with the window's keys below.
  for (QAction* menu : frame->menuBar()->actions()) menu_keys.insert(QKeySequence::mnemonic(menu->text())[0].key());
  for (const Mnemonic& m : mnemonics) {
    SCOPED_TRACE(m.key);
    EXPECT_FALSE(menu_keys.count(m.key));
    // The focus is moved to a button first, so that its arrival in the field must be due to the
    // Alt key and not to the round before.
    window->findChild<QPushButton*>(QStringLiteral("copy"))->setFocus();
    settle();
    press_key(nullptr, m.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), m.focus);
  }
  for (const char* name : {"draw", "copy", "save_image"}) {
    const QKeySequence key = QKeySequence::mnemonic(window->findChild<QPushButton*>(QString::fromUtf8(name))->text());
    ASSERT_FALSE(key.isEmpty()) << name;
    EXPECT_FALSE(menu_keys.count(key[0].key())) << name;
  }
  watch->expect_dialog("Als Bild speichern", [](QDialog& d) { d.reject(); });
  press_key(nullptr, Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(watch->wait_until_done()) << "Alt+I saves";

  frame->activateWindow();
  // F1 is pressed from a field within the curve window, so the page that opens must be the one for
  // this window.
  window->field({Kind::points})->setFocus();
  settle();
  press_key(nullptr, Qt::Key_F1);
  settle();
  ASSERT_NE(frame->help_window(), nullptr);
  EXPECT_TRUE(frame->help_window()->isVisible());
  EXPECT_EQ(frame->help_window()->browser()->source().fileName(), QStringLiteral("kennlinie.html"));
  EXPECT_TRUE(frame->help_window()->browser()->toPlainText().contains(QStringLiteral("Betriebspunkt")));
  QFile index(QStringLiteral(":/help/index.html"));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  // Having the page is not enough: the help index, read from the program's resources, must also
  // link to it.
  EXPECT_TRUE(index.readAll().contains("href=\"kennlinie.html\"")) << "the index lists the page";
}

}  // namespace
