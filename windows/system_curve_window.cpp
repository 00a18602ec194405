// SPDX-License-Identifier: MIT
#include "windows/system_curve_window.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/output_window_list.h"
#include "widgets/chart_image.h"
#include "widgets/message_box.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"
#include "windows/frame_commands.h"
#include "windows/output_window.h"
#include "windows/system_curve_chart.h"
#include "windows/total_dialog.h"

namespace {

// Builds a subwindow that draws a system curve together with a pump's fitted curve, from a range
// and pump points typed into its fields. Both set_plan and draw go through read_and_draw, which
// turns the field texts into settings_ or refuses them, and then show_curves computes and shows
// the result. plan_ and the fields must therefore be filled before read_and_draw runs. The results
// stay in curve_, pump_ and operating_, which the copied table is made from. Only draw passes the
// settings to the keeper, so opening the window changes nothing in the case.
constexpr std::string_view Window_Title = "Anlagenkennlinie";
constexpr std::string_view Save_Name = "Anlagenkennlinie.png";
// The mnemonic is U, as P belongs to "Anzahl der &Punkte:"; the heading's buddy is the first flow
// field, so Alt+U leads there.
constexpr std::string_view Pump_Heading = "P&umpenkennlinie:";

// The widest a field of the side panel gets, in pixels.
constexpr int Field_Width = 90;

// A row of the total as the lines under the chart name it.
QString row_name(int number, const std::string& element) {
  return qtext(output_window_caption(number)) + QStringLiteral(" (") + qtext(element) + QStringLiteral(")");
}

// A message's line breaks as blanks, for a line of text.
QString one_line(const std::string& text) {
  QString line = qtext(text);
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
  // simplified() also turns a lone \n into a blank, folds runs of blanks into one and trims the
  // ends: "a\r\n\r\nb" becomes "a b".
  return line.simplified();
}

// A line for each message the runs stopped with, naming the rows that gave
// it and the flow each first stopped at (in flow order): the same message
// of several rows stands once.
QStringList break_lines(const std::vector<Curve_Break>& breaks) {
  // The first pass collects the distinct messages in order of appearance, the second gathers the
  // rows for each. Breaks of window 1 with message X, window 2 with Y and window 3 with X give two
  // lines: X naming 1 and 3, then Y naming 2.
  std::vector<std::string> messages;
  for (const Curve_Break& stop : breaks)
    if (std::find(messages.begin(), messages.end(), stop.message) == messages.end()) messages.push_back(stop.message);
  QStringList lines;
  for (const std::string& message : messages) {
    QStringList rows;
    // A sum beyond the number range belongs to no one window.
    for (const Curve_Break& stop : breaks)
      if (stop.message == message)
        rows << (stop.number > 0 ? row_name(stop.number, stop.element) + QStringLiteral(" ") : QString()) +
                    QStringLiteral("ab Q = ") + curve_number(stop.flow, 2) + QStringLiteral(" m^3/h");
    lines << QStringLiteral("Unterbrochen: ") + rows.join(QStringLiteral(", ")) + QStringLiteral(". ") +
                 one_line(message);
  }
  return lines;
}

// Without word wrap a label's minimum width is that of its longest line, so one long message would
// force the whole window wide.
QLabel* wrapped_label(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Only builds the widgets: the fields stay empty and nothing is computed until set_plan is called.
// The fields and buttons are created in the order they are to be tabbed through, since Qt takes
// the tab order from the order of creation.
System_Curve_Window::System_Curve_Window(Frame_Commands& frame) : frame_(frame) {
  setWindowTitle(qtext(Window_Title));
  setWindowIcon(program_icon(QStringLiteral("ausg_ico")));
  // Closing deletes the window, so a pointer to it must not be kept across a close;
  // open_system_curve_window searches the area anew each time.
  setAttribute(Qt::WA_DeleteOnClose);
  // Has no parent yet; setWidget at the end hands it to the subwindow, which then owns it and the
  // controls created under it.
  auto* client = new QWidget;
  auto* layout = new QHBoxLayout(client);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* left = new QVBoxLayout;
  chart_ = new System_Curve_Chart(client);
  chart_->setAccessibleName(qtext(Window_Title));
  left->addWidget(chart_, 1);
  breaks_ = wrapped_label(client);
  breaks_->setObjectName(QStringLiteral("breaks"));
  unusable_ = wrapped_label(client);
  unusable_->setObjectName(QStringLiteral("unusable"));
  left->addWidget(breaks_);
  left->addWidget(unusable_);
  layout->addLayout(left, 1);

  // The side panel: range, pump's points, what they give, the buttons.
  auto* side = new QVBoxLayout;
  auto* range = new QGridLayout;
  // The label's buddy makes its mnemonic move the focus to the field, and Enter in the field draws
  // just as the button does.
  const auto add_field = [&](int row, std::string_view label_text, std::string_view name) {
    auto* label = new QLabel(qtext(label_text), client);
    auto* edit = new QLineEdit(client);
    edit->setMaximumWidth(Field_Width);
    edit->setAccessibleName(qtext(name));
    label->setBuddy(edit);
    range->addWidget(label, row, 0);
    range->addWidget(edit, row, 1);
    connect(edit, &QLineEdit::returnPressed, this, &System_Curve_Window::draw);
    return edit;
  };
  q_max_ = add_field(0, "&Q_max in m^3/h:", Curve_Q_Max_Label);
  points_ = add_field(1, "Anzahl der &Punkte:", Curve_Points_Label);
  side->addLayout(range);

  auto* heading = new QLabel(qtext(Pump_Heading), client);
  side->addSpacing(6);
  side->addWidget(heading);
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(4);
  table->setVerticalSpacing(1);
  table->addWidget(new QLabel(QStringLiteral("Nr."), client), 0, 0);
  table->addWidget(new QLabel(qtext(Pump_Flow_Label), client), 0, 1);
  table->addWidget(new QLabel(qtext(Pump_Head_Label), client), 0, 2);
  // Rows count from 0 in the arrays and in Curve_Field, but from 1 on the screen and in the grid,
  // where row 0 holds the headings: index 0 is shown as Nr. 1.
  for (int row = 0; row < Max_Pump_Points; ++row) {
    const auto i = static_cast<std::size_t>(row);
    auto* number = new QLabel(QString::number(row + 1), client);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->addWidget(number, row + 1, 0);
    // Flow is created before head within each row, so Tab goes across a point and then down to the
    // next.
    for (const Curve_Field::Kind kind : {Curve_Field::Kind::pump_flow, Curve_Field::Kind::pump_head}) {
      auto* edit = new QLineEdit(client);
      edit->setMaximumWidth(Field_Width);
      edit->setAccessibleName(qtext(curve_field_name({kind, row})));
      connect(edit, &QLineEdit::returnPressed, this, &System_Curve_Window::draw);
      const bool flow = kind == Curve_Field::Kind::pump_flow;
      (flow ? pump_flow_ : pump_head_)[i] = edit;
      table->addWidget(edit, row + 1, flow ? 1 : 2);
    }
  }
  heading->setBuddy(pump_flow_[0]);
  side->addLayout(table);

  auto* draw_button = new QPushButton(QStringLiteral("&Zeichnen"), client);
  draw_button->setObjectName(QStringLiteral("draw"));
  connect(draw_button, &QPushButton::clicked, this, &System_Curve_Window::draw);
  side->addWidget(draw_button);
  pump_line_ = wrapped_label(client);
  pump_line_->setObjectName(QStringLiteral("pump_line"));
  operating_line_ = wrapped_label(client);
  operating_line_->setObjectName(QStringLiteral("operating_line"));
  side->addWidget(pump_line_);
  side->addWidget(operating_line_);
  side->addStretch(1);
  auto* copy_button = new QPushButton(QStringLiteral("&Kopieren"), client);
  copy_button->setObjectName(QStringLiteral("copy"));
  connect(copy_button, &QPushButton::clicked, this, &System_Curve_Window::copy);
  // Not "Als &Bild": Alt+B opens the frame's "Bearbeiten".
  auto* save_button = new QPushButton(QStringLiteral("Als Bild spe&ichern..."), client);
  save_button->setObjectName(QStringLiteral("save_image"));
  connect(save_button, &QPushButton::clicked, this, &System_Curve_Window::save_as);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy_button);
  buttons->addWidget(save_button);
  side->addLayout(buttons);
  layout->addLayout(side);
  setWidget(client);
  // With Large_Fonts the fields take the Field_Font, as every window's do.
  for (QLineEdit* edit : client->findChildren<QLineEdit*>()) apply_field_font({edit});
}

// Gives nullptr for a pump row beyond the arrays. A negative row is caught by the same test: -1
// becomes the largest size_t, which is not below the array's size.
QLineEdit* System_Curve_Window::field(Curve_Field field) const {
  const auto i = static_cast<std::size_t>(field.row);
  switch (field.kind) {
    case Curve_Field::Kind::q_max: return q_max_;
    case Curve_Field::Kind::points: return points_;
    case Curve_Field::Kind::pump_flow: return i < pump_flow_.size() ? pump_flow_[i] : nullptr;
    case Curve_Field::Kind::pump_head: return i < pump_head_.size() ? pump_head_[i] : nullptr;
  }
  return nullptr;
}

void System_Curve_Window::set_plan(Curve_Plan plan, const Curve_Settings& settings) {
  plan_ = std::move(plan);
  // Uses plan_, since plan has been moved from. The settings become field texts here and are read
  // back by read_and_draw, so those kept in the case pass the same checks as typed ones.
  const Curve_Entry_Texts texts = curve_entry_texts(settings, default_curve_range(plan_));
  q_max_->setText(qtext(texts.q_max));
  points_->setText(qtext(texts.points));
  for (std::size_t i = 0; i < pump_flow_.size(); ++i) {
    pump_flow_[i]->setText(qtext(texts.pump_flow[i]));
    pump_head_[i]->setText(qtext(texts.pump_head[i]));
  }
  QStringList unusable;
  for (const Unusable_Row& row : plan_.unusable)
    unusable << QStringLiteral("Nicht verwendet: ") + row_name(row.number, row.element) + QStringLiteral(": ") +
                    one_line(row.reason);
  unusable_->setText(unusable.join(QLatin1Char('\n')));
  unusable_->setVisible(!unusable.isEmpty());
  // Stands before the early return below, so that a window with nothing drawn also closes when an
  // output window of its rows goes.
  follow_windows();
  // Without a flow (height differences alone) there is no range to draw
  // until Q_max is typed in.
  if (texts.q_max == "0") {
    // All three results are emptied, not just the chart; otherwise copy would still give the table
    // of the plan shown before.
    curve_ = {};
    pump_.reset();
    operating_.clear();
    chart_->set_picture({});
    breaks_->hide();
    pump_line_->clear();
    operating_line_->clear();
    return;
  }
  // Drawn as the case has it: nothing new to keep.
  read_and_draw();
}

void System_Curve_Window::follow_windows() {
  // Drops the connections of the former plan first, or an output window that no longer has a row
  // here would still close this one.
  for (const QMetaObject::Connection& c : followed_) disconnect(c);
  followed_.clear();
  std::vector<int> numbers;
  for (const Curve_Element& e : plan_.elements) numbers.push_back(e.number);
  // Rows left out of the curve are followed too, as the line under the chart names them.
  for (const Unusable_Row& row : plan_.unusable) numbers.push_back(row.number);
  // The close is queued, so it runs from the event loop and not in the middle of the output
  // window's destruction. If several windows go at once, several closes are queued; Qt discards
  // those still waiting when this window is deleted.
  for (Output_Window* window : frame_.output_windows())
    if (std::find(numbers.begin(), numbers.end(), window->number()) != numbers.end())
      followed_.push_back(connect(window, &QObject::destroyed, this, &QWidget::close, Qt::QueuedConnection));
}

// After a refusal the keeper is not called, so the case keeps the last settings that were
// accepted. A window without a keeper draws all the same.
bool System_Curve_Window::draw() {
  if (!read_and_draw()) return false;
  if (keeper_) keeper_(settings_);
  return true;
}

// On a refusal settings_, the curves and the chart stay as last drawn; only the message, the focus
// and the selection change.
bool System_Curve_Window::read_and_draw() {
  Curve_Entry_Texts texts;
  texts.q_max = q_max_->text().toStdString();
  texts.points = points_->text().toStdString();
  for (std::size_t i = 0; i < pump_flow_.size(); ++i) {
    texts.pump_flow[i] = pump_flow_[i]->text().toStdString();
    texts.pump_head[i] = pump_head_[i]->text().toStdString();
  }
  const Curve_Entries entries = read_curve_entries(texts);
  if (entries.refusal) {
    refuse(*entries.refusal);
    return false;
  }
  // Relies on read_curve_entries giving settings whenever it gives no refusal.
  settings_ = *entries.settings;
  show_curves();
  return true;
}

void System_Curve_Window::refuse(const Curve_Refusal& refusal) {
  show_message_box(this, refusal.message);
  QLineEdit* edit = field(refusal.field);
  if (!edit) return;
  // set_plan can refuse before open_system_curve_window has activated the window, so it is
  // activated here before the field takes the focus.
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
  edit->setFocus(Qt::OtherFocusReason);
  const int length = static_cast<int>(edit->text().size());
  // The start is held within the text and the end between start and length, so the selection never
  // has a negative length. With 4 characters, a selection from 2 to 9 becomes 2 to 4, that is
  // setSelection(2, 2).
  const int start = std::clamp(refusal.selection.start, 0, length);
  const int end = std::clamp(refusal.selection.end, start, length);
  edit->setSelection(start, end - start);
}

// The order follows the dependence: the operating points need both the system curve and the pump's
// fit. Without pump points no fit is tried, and without a fit no operating points are sought.
void System_Curve_Window::show_curves() {
  curve_ = system_curve(plan_, settings_.range);
  const Pump_Fitting fitting = settings_.pump.empty() ? Pump_Fitting{} : fit_pump_curve(settings_.pump);
  pump_ = fitting.fit;
  operating_ = pump_ ? operating_points(plan_, curve_, *pump_) : std::vector<Operating_Point>{};

  Curve_Picture picture;
  picture.range = settings_.range;
  picture.curve = curve_;
  picture.design_flow = plan_.design_flow;
  // With no positive design flow the head is left unset and system_head is not asked.
  if (plan_.design_flow > 0) picture.design_head = system_head(plan_, plan_.design_flow).head;
  picture.pump = pump_;
  picture.pump_points = settings_.pump;
  picture.operating = operating_;
  chart_->set_picture(std::move(picture));

  const QStringList breaks = break_lines(curve_.breaks);
  breaks_->setText(breaks.join(QLatin1Char('\n')));
  // Also brings back the label that set_plan hid for a plan without a flow.
  breaks_->setVisible(!breaks.isEmpty());

  pump_line_->setText(pump_ ? QStringLiteral("Größte Abweichung der Ausgleichskurve: ") +
                                  curve_number(pump_->largest_deviation, 2) + QStringLiteral(" m")
                            : QString());
  QStringList points;
  // A flow of 12.5, a head of 8.25 and a loss of 0.8093 give "Betriebspunkt: Q = 12,50 m^3/h, H =
  // 8,25 m, Druckverlust 0,8093 bar".
  for (const Operating_Point& point : operating_)
    points << QStringLiteral("Betriebspunkt: Q = ") + curve_number(point.flow, 2) + QStringLiteral(" m^3/h, H = ") +
                  curve_number(point.head, 2) + QStringLiteral(" m, Druckverlust ") + curve_number(point.loss, 4) +
                  QStringLiteral(" bar");
  // Said only when there is a pump curve that could have met the system curve; without one the
  // line stays empty.
  if (pump_ && operating_.empty()) points << qtext(No_Operating_Point_Text);
  operating_line_->setText(points.join(QLatin1Char('\n')));
}

// Takes the curves last drawn, not the fields: a value typed but not yet drawn is not in the
// table.
void System_Curve_Window::copy() const {
  QGuiApplication::clipboard()->setText(qtext(curve_table_text(curve_, pump_, operating_)));
}

void System_Curve_Window::save_as() {
  ask_and_save_chart_image(this, qtext(Save_Name),
                           [this](const QString& path) { return chart_->save_image(path, chart_->size()); });
}

bool System_Curve_Window::event(QEvent* event) {
  // F1 opens this window's page, not the frame's index.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes F1 arrive as an
    // ordinary key press, which keyPressEvent then answers.
    event->accept();
    return true;
  }
  return QMdiSubWindow::event(event);
}

void System_Curve_Window::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    frame_.show_help_page(Curve_Help_Page);
    return;
  }
  QMdiSubWindow::keyPressEvent(event);
}

System_Curve_Window* open_system_curve_window(Frame_Commands& frame, std::span<const Total_Row> rows) {
  QMdiArea* area = frame.mdi_area();
  if (!area) return nullptr;
  System_Curve_Window* window = nullptr;
  for (QMdiSubWindow* child : area->subWindowList())
    if (auto* curve = qobject_cast<System_Curve_Window*>(child)) window = curve;
  if (!window) {
    window = new System_Curve_Window(frame);
    area->addSubWindow(window);
    // As large as the chart needs, within the frame's client area.
    const QSize room = area->viewport()->size() - QSize(30, 20);
    // With a viewport of 800 x 600 the room is 770 x 580, so 900 x 560 is cut to 770 x 560. The
    // minimum size hint is applied last and wins even where the room is smaller.
    window->setGeometry(QRect(QPoint(20, 10), QSize(900, 560).boundedTo(room).expandedTo(window->minimumSizeHint())));
    // The keeper holds frame by reference, as the window itself does, so the frame must outlive
    // the window.
    window->set_settings_keeper([&frame](const Curve_Settings& settings) {
      const std::optional<Curve_Settings>& kept = frame.curve_settings();
      // Only a change is new work for the case.
      if (!kept || kept->range.q_max != settings.range.q_max || kept->range.points != settings.range.points ||
          !std::equal(kept->pump.begin(), kept->pump.end(), settings.pump.begin(), settings.pump.end(),
                      [](const Pump_Point& a, const Pump_Point& b) { return a.flow == b.flow && a.head == b.head; }))
        frame.set_curve_settings(settings);
    });
  }
  const std::vector<Curve_Window> windows = curve_windows(frame);
  // Done for a reused window as well as a new one, so its fields are filled again from the case,
  // or from default settings when the case has none.
  window->set_plan(plan_system_curve(windows, rows), frame.curve_settings().value_or(Curve_Settings{}));
  // show() alone would leave a minimized window minimized.
  if (window->isMinimized()) window->showNormal();
  window->show();
  area->setActiveSubWindow(window);
  return window;
}
