// SPDX-License-Identifier: MIT
// "Rohrreibungsdiagramm": the marked point on its curve, following the
// current output window, saving PNG and SVG, redrawing on resize.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>

#include "core/friction_chart.h"
#include "element/catalogue.h"
#include "windows/friction_chart_window.h"
#include "windows/friction_law_command.h"
#include "windows/output_window.h"
#include "support/file_size_limit_ui.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

// Checks the friction chart against the calculations it illustrates. calculate() types an
// element's inputs and produces an output window, and the chart takes its marked point from the
// current one. The tests compare that point with the kept result, then with the drawing: render()
// paints the chart into an image, position() maps values to pixels, and curve_y() and
// colour_near() tell whether mark and line are where the curve's samples put them. Further tests
// cover saving, resizing and the button's Alt key. Answers to a dialog are queued on watch before
// the click or key that opens it.
class Chart_Test : public Frame_Test {
 protected:
  void SetUp() override {
    Frame_Test::SetUp();
    register_friction_chart_command(*frame);
  }

  // A calculation of s with the fields and flow given, roughness 0,1 mm.
  void calculate(Element_Selection s, std::vector<QString> fields, const QString& flow) {
    Typed_Run run;
    run.fields = std::move(fields);
    run.flow = flow;
    // The match is on the exact text, so a test with another laminar flow needs its own condition
    // here, or a roughness prompt is expected that never comes.
    if (flow == QStringLiteral("0,5")) run.roughness.clear();  // laminar: no prompt
    calculate_typed(s, run);
  }

  Friction_Chart_Window* open_chart() {
    frame->command(Command::friction_chart);
    settle();
    // Searches the whole window list instead of stopping at the first hit, so a second chart is
    // reported as a failure. The result is null when there is no chart.
    Friction_Chart_Window* found = nullptr;
    for (QMdiSubWindow* w : frame->mdi_area()->subWindowList())
      if (auto* chart = qobject_cast<Friction_Chart_Window*>(w)) {
        EXPECT_EQ(found, nullptr) << "one chart window";
        found = chart;
      }
    return found;
  }

  static QImage render(const Friction_Chart& chart, QSize size) {
    // A new QImage has uninitialised pixels, so comparing whole images relies on the chart
    // painting the full rectangle, background included.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
  }

  // The curve's y in the plot at x, between the samples either side.
  static qreal curve_y(const std::vector<Chart_Point>& points, qreal x, const QRectF& plot) {
    // Interpolates between pixel positions, not between Reynolds numbers, so the result lies on
    // the straight segment drawn between two samples whatever the axis scale. From (100, 40) to
    // (110, 50), x = 104 gives y = 44. The samples must run from left to right. Two samples on the
    // same x give the second one's y, which avoids a division by zero.
    for (std::size_t i = 1; i < points.size(); ++i) {
      const QPointF a = Friction_Chart::position(points[i - 1].reynolds, points[i - 1].lambda, plot);
      const QPointF b = Friction_Chart::position(points[i].reynolds, points[i].lambda, plot);
      if (a.x() <= x && x <= b.x())
        return b.x() == a.x() ? b.y() : a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
    }
    // x lies outside the curve, or there are fewer than two samples. The value lies above the
    // image, far from a mark inside the plot.
    return -1;
  }

  static bool near_colour(QColor a, QColor b, int tolerance) {
    // Each channel is compared separately, so a tolerance of 10 allows red, green and blue to be
    // off by 10 each.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
  }

  // Whether a pixel within two of (x, y) has the colour.
  static bool colour_near(const QImage& image, int x, int y, QColor colour, int tolerance) {
    // Only the column at x is searched, from y - 2 to y + 2. That suits a curve whose height is
    // known at a given x and may be rounded or smoothed by a pixel or so.
    for (int dy = -2; dy <= 2; ++dy)
      if (near_colour(image.pixelColor(x, y + dy), colour, tolerance)) return true;
    return false;
  }
};

TEST_F(Chart_Test, TheMarkedPointLiesOnTheCurveOfItsRelativeRoughness) {
  struct Case {
    const char* why;
    QString diameter;
    QString flow;
    std::vector<Chart_Point> curve;  // the chart's curve the point must lie on
    bool turbulent;
  };
  // calculate() keeps the roughness at 0,1 mm, so diameter and curve have to match: 100 mm goes
  // with 1e-3 and 50 mm with 2e-3, while 200 mm would need 5e-4.
  const Case cases[] = {
      {"rough: k/d = 0,1/100 beyond its switch", QStringLiteral("100"), QStringLiteral("20"),
       friction_curve(1e-3).points, true},
      {"Colebrook-White: k/d = 0,1/50 before its switch", QStringLiteral("50"), QStringLiteral("3"),
       friction_curve(2e-3).points, true},
      {"laminar: on 64/Re", QStringLiteral("100"), QStringLiteral("0,5"), laminar_line(), false},
  };
  // Opened once, before the calculations, so each case also proves that an open chart takes over
  // the new result.
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    calculate({1, 1}, {c.diameter, QStringLiteral("10")}, c.flow);
    const Output_Window* output = frame->current_output_window();
    ASSERT_NE(output, nullptr);
    const std::optional<Friction_Point>& point = window->chart()->point();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->window, output->number());
    // Compared exactly, without a tolerance: the point has to carry the kept result's own numbers,
    // not recomputed ones.
    EXPECT_EQ(point->reynolds, output->kept()->result.reynolds_1);
    EXPECT_EQ(point->lambda, output->kept()->result.lambda);
    EXPECT_EQ(point->lambda_text, output->kept()->result.lambda_text);
    EXPECT_EQ(point->roughness_text.empty(), !c.turbulent);

    const QSize size(900, 620);
    const QImage image = render(*window->chart(), size);
    // Has to use the same rectangle as render(), or the computed positions would not match the
    // pixels of the image.
    const QRectF plot = window->chart()->plot_rect(QRectF(QPointF(0, 0), QSizeF(size)));
    const QPointF mark = Friction_Chart::position(point->reynolds, point->lambda, plot);
    ASSERT_TRUE(plot.contains(mark));
    EXPECT_TRUE(near_colour(image.pixelColor(mark.toPoint()), Friction_Chart::point_colour(), 10)) << "the mark";
    EXPECT_NEAR(curve_y(c.curve, mark.x(), plot), mark.y(), 1.0) << "on the curve";
    // Left of the mark the curve itself is drawn where the samples put it.
    const int x = static_cast<int>(mark.x()) - 14;
    // At the mark itself the curve is covered, so the line is looked for 14 pixels to the left.
    // The tolerance is 60 here against 10 for the centre of the mark, because a thin smoothed line
    // blends with the background.
    EXPECT_TRUE(colour_near(image, x, static_cast<int>(std::lround(curve_y(c.curve, x, plot))),
                            Friction_Chart::curve_colour(), 60));
  }
}

// Ticked, the open chart draws Colebrook-White and says so; the README's
// pipe then lies on its curve, well off the program's own.
TEST_F(Chart_Test, DrawsTheTickedFrictionLawAndNamesIt) {
  QTemporaryDir settings_folder;
  ASSERT_TRUE(settings_folder.isValid());
  // setPath() affects only QSettings objects created after it, so it comes before the command is
  // registered and ticked. What they store then goes to the temporary folder.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_folder.filePath(QStringLiteral("e")));
  register_friction_law_command(*frame);
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Rohrreibungsdiagramm"));

  // The chart is already open here, so its law, title and curves have to change in place.
  frame->command(Command::colebrook_white);
  EXPECT_EQ(window->chart()->law(), Friction_Law::colebrook_white);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Rohrreibungsdiagramm (Colebrook-White)"));
  calculate({1, 1}, {QStringLiteral("100"), QStringLiteral("1")}, QStringLiteral("20"));
  const std::optional<Friction_Point>& point = window->chart()->point();
  ASSERT_TRUE(point);
  EXPECT_EQ(point->lambda_text, "0,0230");
  const QSize size(900, 620);
  const QImage image = render(*window->chart(), size);
  const QRectF plot = window->chart()->plot_rect(QRectF(QPointF(0, 0), QSizeF(size)));
  const QPointF mark = Friction_Chart::position(point->reynolds, point->lambda, plot);
  const std::vector<Chart_Point> colebrook = friction_curve(1e-3, Friction_Law::colebrook_white).points;
  EXPECT_NEAR(curve_y(colebrook, mark.x(), plot), mark.y(), 1.0) << "on the Colebrook-White curve";
  // The program's own curve for the same k/d of 1e-3 must be more than 5 pixels away at this x.
  // Otherwise the one-pixel check above could not tell which of the two curves the point lies on.
  EXPECT_GT(std::abs(curve_y(friction_curve(1e-3).points, mark.x(), plot) - mark.y()), 5.0);
  const int x = static_cast<int>(mark.x()) - 14;
  EXPECT_TRUE(colour_near(image, x, static_cast<int>(std::lround(curve_y(colebrook, x, plot))),
                          Friction_Chart::curve_colour(), 60));

  // The command is a toggle: the second run brings back the program's law and the plain title.
  frame->command(Command::colebrook_white);
  EXPECT_EQ(window->chart()->law(), Friction_Law::program);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Rohrreibungsdiagramm"));
}

TEST_F(Chart_Test, FollowsTheCurrentOutputWindowAndMarksOnlyStraightPipes) {
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->chart()->point()) << "no output window yet";
  calculate({2, 3}, {}, QStringLiteral("10"));
  EXPECT_FALSE(window->chart()->point()) << "an inlet has no friction factor";
  calculate({1, 1}, {QStringLiteral("100"), QStringLiteral("10")}, QStringLiteral("20"));
  ASSERT_TRUE(window->chart()->point());
  // The inlet took output window 1, so the pipe's result is in window 2.
  EXPECT_EQ(window->chart()->point()->window, 2);

  frame->mdi_area()->setActiveSubWindow(frame->output_window(1));
  settle();
  EXPECT_FALSE(window->chart()->point()) << "window 1 activated";
  frame->mdi_area()->setActiveSubWindow(frame->output_window(2));
  settle();
  ASSERT_TRUE(window->chart()->point());
  // Activating the chart itself keeps the window it shows.
  frame->mdi_area()->setActiveSubWindow(window);
  settle();
  ASSERT_TRUE(window->chart()->point());
  EXPECT_EQ(window->chart()->point()->window, 2);

  // Closing the window on show makes the chart fall back to window 1. That one holds the inlet, so
  // the point disappears as well.
  frame->output_window(2)->close();
  settle();
  EXPECT_EQ(window->shown_window(), frame->output_window(1));
  EXPECT_FALSE(window->chart()->point());

  EXPECT_EQ(open_chart(), window) << "the command brings the one chart forward";
  EXPECT_EQ(frame->mdi_area()->activeSubWindow(), window);
}

TEST_F(Chart_Test, SavesPngAndSvgThatOpen) {
  calculate({1, 1}, {QStringLiteral("100"), QStringLiteral("10")}, QStringLiteral("20"));
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QSize size(800, 560);

  const QString png = dir.filePath(QStringLiteral("diagramm.png"));
  // save_image() returns an empty string on success and otherwise the reason as a text for the
  // user.
  ASSERT_EQ(window->chart()->save_image(png, size), QString());
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), size);
  // PNG is lossless, so the pixels can be compared exactly. The conversion is needed because the
  // loaded image may have another pixel format, and QImage treats different formats as unequal.
  EXPECT_EQ(image, render(*window->chart(), size).convertToFormat(image.format())) << "the file is the chart";

  const QString svg = dir.filePath(QStringLiteral("diagramm.svg"));
  ASSERT_EQ(window->chart()->save_image(svg, size), QString());
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 800, 560));
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // The labels can be searched for because the SVG keeps them as text. They are written with
  // decimal commas, as on the screen.
  for (const char* label :
       {"Reynolds-Zahl Re", "Rohrreibungszahl λ", "0,006", "0,015", "0,1", "0,00005", "glatt", "λ = 0,0205", "δ/4"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;

  // The reason names the missing folder, not the file, and the attempt must not create anything.
  EXPECT_EQ(window->chart()->save_image(dir.filePath(QStringLiteral("fehlt/diagramm.png")), size),
            QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(dir.filePath(QStringLiteral("fehlt"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fehlt/diagramm.png"))));

  // A full disk: the image saved before stays as it was.
  const QImage before(png);
  {
    // The limit is confined to this block, so the file is read back outside it. The failing save
    // asks for 400 by 300 instead of 800 by 560, so an overwritten or cut-off file would differ
    // from the image loaded before.
    File_Size_Limit full_disk(512);
    EXPECT_EQ(window->chart()->save_image(png, QSize(400, 300)),
              QStringLiteral("Beim Schreiben trat ein Fehler auf; vielleicht ist der Datenträger voll."));
  }
  EXPECT_EQ(QImage(png), before);
}

// The save button opens the program's save dialog on Rohrreibungsdiagramm.png
// in the current folder; a name typed without a suffix takes the one of the
// type chosen.
TEST_F(Chart_Test, TheSaveDialogGivesANameTheSuffixOfTheTypeChosen) {
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString folder_shown, name_shown;
  // The lambda writes to locals of the test by reference, which works because the test waits for
  // the dialog before it reads them.
  watch->expect_dialog("Als Bild speichern", [&](QDialog& d) {
    auto& dialog = static_cast<QFileDialog&>(d);
    folder_shown = dialog.directory().absolutePath();
    // These are the object names inside Qt's own file dialog. A native system dialog would have no
    // such child widgets.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!name || !types) return ADD_FAILURE() << "no name field or type list";
    name_shown = name->text();
    // A key press makes the combo box emit activated(), as a user's choice does. Setting the index
    // from code would not, and the dialog would keep the PNG type.
    press_key(types, Qt::Key_Down);  // "SVG-Grafik (*.svg)", as the user picks it
    name->setText(dir.filePath(QStringLiteral("bild")));
    // QFileDialog::accept() is protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  window->findChild<QPushButton*>(QStringLiteral("save_image"))->click();
  EXPECT_TRUE(watch->wait_until_done());
  EXPECT_EQ(folder_shown, QDir::currentPath());
  EXPECT_EQ(name_shown, QStringLiteral("Rohrreibungsdiagramm.png"));
  // Opening it with the SVG renderer shows that the content follows the chosen type too, not just
  // the suffix. The next line rules out a second file under the bare name.
  EXPECT_TRUE(QSvgRenderer(dir.filePath(QStringLiteral("bild.svg"))).isValid());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bild"))));
}

TEST_F(Chart_Test, AnImageThatCannotBeSavedGivesItsReason) {
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("fehlt/bild.png"));
  // Both boxes are queued before the click, in the order they come up: first the save dialog, then
  // the message about the failure.
  watch->expect_dialog("Als Bild speichern", [&](QDialog& d) {
    if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(target);
    QMetaObject::invokeMethod(&d, "accept");
  });
  // The first line names the file, and the second is the reason that save_image() gives for a
  // missing folder.
  watch->expect_message("Fehler", "Die Datei „" + target.toStdString() + "“ läßt sich nicht schreiben.\nDen Ordner „" +
                                      dir.filePath(QStringLiteral("fehlt")).toStdString() + "“ gibt es nicht.");
  window->findChild<QPushButton*>(QStringLiteral("save_image"))->click();
  EXPECT_TRUE(watch->wait_until_done());
}

TEST_F(Chart_Test, RedrawsAtItsNewSizeWhenResized) {
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  window->resize(700, 520);
  settle();
  // settle() comes before each grab, so that the resize has reached the chart and its layout.
  const QImage small = window->chart()->grab().toImage();
  window->resize(1000, 760);
  settle();
  const QImage large = window->chart()->grab().toImage();
  ASSERT_GT(large.width(), small.width());
  ASSERT_GT(large.height(), small.height());
  // The plot's right border follows the width.
  const QRectF plot = window->chart()->plot_rect(QRectF(window->chart()->rect()));
  // Taken from the plot at the larger size, halfway down its right border. A chart still drawn at
  // the old size would have its border further left, and this pixel would not be black.
  const QPoint corner(static_cast<int>(plot.right()), static_cast<int>(plot.center().y()));
  EXPECT_TRUE(near_colour(large.pixelColor(corner), Qt::black, 80));
}

// The chart lives in the frame, so its button's Alt key must not be one of
// the menu bar's: Alt+B would open "Bearbeiten" instead of saving.
TEST_F(Chart_Test, TheSaveButtonsAltKeyIsNoneOfTheMenuBars) {
  Friction_Chart_Window* window = open_chart();
  ASSERT_NE(window, nullptr);
  QPushButton* save = window->findChild<QPushButton*>(QStringLiteral("save_image"));
  ASSERT_NE(save, nullptr);
  const QKeySequence key = QKeySequence::mnemonic(save->text());
  // A text without a mnemonic gives an empty sequence. It would differ from the menus' keys
  // without proving anything, and key[0] below would have nothing to read.
  ASSERT_FALSE(key.isEmpty());
  for (QAction* menu : frame->menuBar()->actions()) {
    SCOPED_TRACE(menu->text().toStdString());
    EXPECT_NE(QKeySequence::mnemonic(menu->text()), key) << key.toString().toStdString();
  }
  // Rejecting the dialog ends the test without writing an image.
  watch->expect_dialog("Als Bild speichern", [](QDialog& d) { d.reject(); });
  // The focus is put on the chart and not on the button, so the key has to work as a shortcut from
  // elsewhere in the window.
  window->chart()->setFocus();
  settle();
  // The first combination is split into the letter and its Alt modifier, so the test follows the
  // button's text if its mnemonic changes.
  press_key(window->chart(), key[0].key(), key[0].keyboardModifiers());
  EXPECT_TRUE(watch->wait_until_done()) << "the key opens the save dialog";
}

}  // namespace
