// SPDX-License-Identifier: MIT
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "run/calculation.h"
#include "run/report.h"
#include "shell/help_window.h"
#include "shell/menu.h"
#include "shell/screen_run.h"
#include "shell/start_dialog.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"
#include "widgets/resources.h"
#include "widgets/screen_fonts.h"
#include "widgets/screen_placement.h"
#include "windows/branch_flow_dialog.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"
#include "windows/roughness_dialog.h"

namespace {

// A key held with Alt is a key command or nothing: a field or report never
// types it (Alt+5, Alt+Shift+5, Alt+Q). AltGr comes without Alt and types;
// a menu still takes Alt+digit and Alt+letter as its items' mnemonics.
bool typed_with_alt(QObject* watched, const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) return false;
  if (!qobject_cast<QLineEdit*>(watched) && !qobject_cast<QPlainTextEdit*>(watched) &&
      !qobject_cast<QTextEdit*>(watched))
    return false;
  const bool digit = key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9;
  return digit || (!key.text().isEmpty() && key.text().front().isPrint());
}

void place(QMdiSubWindow* window, const Window_Rect& rect) {
  if (window->isMinimized() || window->isMaximized()) window->showNormal();
  window->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace

void add_program_templates() {
  for (const Dialog_Template* t : {&Roughness_Prompt_Template, &Roughness_Table_Template, &Branch_Flow_Template,
                                   &Start_Dialog_Template, &About_Box_Template})
    Dialog_Templates::add(*t);
}

Main_Frame::Main_Frame(Options options) : screen_run_(std::make_unique<Screen_Run>(*this)) {
  load_program_resources();
  add_program_templates();
  setWindowTitle(QStringLiteral("Zavrolin"));
  setWindowIcon(program_icon(QStringLiteral("agesamt_ico")));
  build_menu();
  build_accelerators();
  bind_commands();

  // Setup, in the order the frame has always done it.
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setActivationOrder(QMdiArea::CreationOrder);
  setCentralWidget(mdi_);
  set_up_screen_fonts();
  list_ = Output_Window_List{};
  session_.selection = Element_Selection{1, 1};
  session_.selection_changed = false;
  // The client area below the menu holds the element, medium and first
  // output window at their places with this system's caption height.
  const Window_Rect client = Window_Places::client_area(screen_fonts().caption_excess);
  const int border = 2 * mdi_->frameWidth();
  resize(client.width + border, client.height + border + menuBar()->sizeHint().height());
  // A large desktop font makes the menu bar wider than the windows: the
  // frame grows so that every menu title shows.
  resize(std::max(width(), menuBar()->sizeHint().width()), height());
  fit_to_screen();
  move(fit_on_screen(QRect(QPoint(10, 0), size()), available_area(nullptr)));
  if (options.start_dialog) run_start_dialog(this);
  create_element_window();
  create_medium_window();

  // The menu bar takes the focus while a menu is opened from the keyboard;
  // the edit commands act on the control it was taken from.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this && !qobject_cast<QMenuBar*>(now)) last_focus_ = now;
  });
  qApp->installEventFilter(this);
}

Main_Frame::~Main_Frame() {
  qApp->removeEventFilter(this);
  windows_changed_ = nullptr;
  for (Output_Window* window : output_windows()) window->closing = nullptr;
}

void Main_Frame::build_menu() {
  int position = 0;
  for (const Menu_Popup& popup : main_menu()) {
    QMenu* menu = menuBar()->addMenu(qtext(popup.text));
    popups_.push_back(menu);
    for (const Menu_Item& item : popup.items) {
      if (item.command == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(qtext(item.text));
      action->setVisible(!item.text.empty());
      const int id = item.command;
      action->setData(id);
      action->setCheckable(item.checkable);
      connect(action, &QAction::triggered, this, [this, id] { command(id); });
      actions_[id] = action;
    }
    // Hidden items leave no two separators together.
    menu->setSeparatorsCollapsible(true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      enable_tested_items(menu);
      check_tested_items();
    });
    if (position == Edit_Popup) connect(menu, &QMenu::aboutToShow, this, &Main_Frame::enable_edit_menu);
    if (position == Window_Popup)
      connect(menu, &QMenu::aboutToShow, this, [this] {
        enable_window_menu();
        rebuild_window_list();
      });
    ++position;
  }
}

void Main_Frame::build_accelerators() {
  struct Key {
    QKeySequence key;
    int command;
  };
  const Key keys[] = {
      {QKeySequence(Qt::Key_F3), Command::calculate},
      {QKeySequence(Qt::Key_F1), Command::help_index},
      {QKeySequence(Qt::SHIFT | Qt::Key_F3), Command::total},
      {QKeySequence(Qt::CTRL | Qt::Key_N), Command::new_case},
      {QKeySequence(Qt::CTRL | Qt::Key_O), Command::open_case},
      {QKeySequence(Qt::CTRL | Qt::Key_S), Command::save_case},
      {QKeySequence(Qt::ALT | Qt::Key_1), Command::focus_element_field(1)},
      {QKeySequence(Qt::ALT | Qt::Key_2), Command::focus_element_field(2)},
      {QKeySequence(Qt::ALT | Qt::Key_3), Command::focus_element_field(3)},
      {QKeySequence(Qt::ALT | Qt::Key_4), Command::focus_element_field(4)},
      {QKeySequence(Qt::ALT | Qt::Key_6), Command::focus_medium_field(0)},
      {QKeySequence(Qt::ALT | Qt::Key_7), Command::focus_medium_field(1)},
      {QKeySequence(Qt::ALT | Qt::Key_8), Command::focus_medium_field(2)},
      {QKeySequence(Qt::ALT | Qt::Key_9), Command::focus_medium_field(3)},
  };
  for (const Key& k : keys) {
    auto* shortcut = new QShortcut(k.key, this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setProperty("command", k.command);
    const int id = k.command;
    connect(shortcut, &QShortcut::activated, this, [this, id] { command(id); });
  }
  // Tab (Command::next_field) is taken from the key events: see eventFilter.

  // The keys every multiple-document frame gives its child windows.
  struct Child_Key {
    QKeySequence key;
    void (Main_Frame::*action)();
  };
  const Child_Key child_keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_F4), &Main_Frame::close_active_child},
      {QKeySequence(Qt::CTRL | Qt::Key_F6), &Main_Frame::activate_next_child},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), &Main_Frame::activate_previous_child},
      {QKeySequence(Qt::ALT | Qt::Key_Minus), &Main_Frame::show_child_system_menu},
  };
  for (const Child_Key& k : child_keys) {
    auto* shortcut = new QShortcut(k.key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, k.action);
  }
}

void Main_Frame::close_active_child() {
  // The element and medium windows refuse; an output window closes as by its close box.
  if (QMdiSubWindow* window = mdi_->activeSubWindow()) window->close();
}

void Main_Frame::activate_next_child() { mdi_->activateNextSubWindow(); }

void Main_Frame::activate_previous_child() { mdi_->activatePreviousSubWindow(); }

void Main_Frame::show_child_system_menu() {
  if (QMdiSubWindow* window = mdi_->activeSubWindow()) window->showSystemMenu();
}

void Main_Frame::bind_commands() {
  set_command(Command::quit, [this] { close(); });
  // Saving as PDF follows the rule of printing; whoever binds it.
  set_enabled_test(Command::save_pdf, [this] { return report_commands_enabled(); });
  for (int id : {Command::cut, Command::copy, Command::paste, Command::clear})
    set_command(id, [this, id] { edit_command(id); });
  set_command(Command::calculate, [this] { calculate(); });
  set_command(Command::arrange, [this] { arrange_windows(); });
  set_command(Command::overview, [this] { show_output_overview(); });
  set_command(Command::close_all, [this] { close_all_output_windows(); });
  set_command(Command::arrange_icons, [this] { arrange_icons(); });
  set_command(Command::help_index, [this] { show_help_index(); });
  set_command(Command::about, [this] { run_about_box(this); });
  for (int n = 1; n <= 4; ++n) set_command(Command::focus_element_field(n), [this, n] { focus_element_field(n); });
  for (int i = 0; i < Medium_Field_Count; ++i)
    set_command(Command::focus_medium_field(i), [this, i] { focus_medium_field(static_cast<Medium_Field>(i)); });
  set_command(Command::next_field, [this] { move_to_next_field(); });
}

void Main_Frame::command(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end() || !it->second || !command_enabled(id)) return;
  auto handler = it->second;  // a handler may rebind its own number
  handler();
  check_tested_items();
}

void Main_Frame::set_command(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }

void Main_Frame::set_enabled_test(int id, std::function<bool()> enabled) { enabled_tests_[id] = std::move(enabled); }

void Main_Frame::set_checked_test(int id, std::function<bool()> checked) {
  checked_tests_[id] = std::move(checked);
  check_tested_items();
}

void Main_Frame::check_tested_items() {
  for (const auto& [id, checked] : checked_tests_)
    if (QAction* item = action(id); item && checked) item->setChecked(checked());
}

bool Main_Frame::command_enabled(int id) const {
  auto it = enabled_tests_.find(id);
  return it == enabled_tests_.end() || !it->second || it->second();
}

void Main_Frame::enable_tested_items(QMenu* menu) {
  for (QAction* item : menu->actions()) {
    bool numbered = false;
    const int id = item->data().toInt(&numbered);
    if (numbered && enabled_tests_.count(id)) item->setEnabled(command_enabled(id));
  }
}

Run_Events Main_Frame::show_run(const std::function<Run_Events(const Run_Inputs&)>& run) {
  Run_Events events = screen_run_->show(screen_run_->inputs(), run);
  // What the run read and was answered stays until the next run, as the
  // program-wide records do; the selection's own flag is the commands'.
  const bool selection_changed = session_.selection_changed;
  session_ = events.records;
  session_.selection_changed = selection_changed;
  return events;
}

void Main_Frame::create_element_window() {
  element_window_ = new Element_Window(session_);
  mdi_->addSubWindow(element_window_, Window_3D::Flags);
  const Window_Rect rect = Window_Places::element_window(screen_fonts().caption_excess);
  element_window_->setGeometry(rect.x, rect.y, rect.width, rect.height);
  element_window_->show();
  element_window_->set_up();
  windows_changed();
}

void Main_Frame::close_element_window() {
  if (!element_window_) return;
  Element_Window* old = element_window_;
  element_window_ = nullptr;
  mdi_->removeSubWindow(old);
  old->hide();
  old->deleteLater();
}

void Main_Frame::rebuild_element_window() {
  close_element_window();
  create_element_window();
}

void Main_Frame::create_medium_window() {
  medium_window_ = new Medium_Window;
  mdi_->addSubWindow(medium_window_, Window_3D::Flags);
  const Window_Rect rect = Window_Places::medium_window(screen_fonts().caption_excess);
  medium_window_->setGeometry(rect.x, rect.y, rect.width, rect.height);
  medium_window_->show();
  medium_window_->set_up();
}

void Main_Frame::show_medium_texts() {
  if (medium_window_) medium_window_->show_medium_texts(session_.medium);
}

Output_Window* Main_Frame::open_output_window() { return add_output_window(list_.open()); }

Output_Window* Main_Frame::add_output_window(int number) {
  Output_Window* window = make_output_window(number);
  window->show_caption();
  mdi_->setActiveSubWindow(window);
  windows_changed();
  return window;
}

Output_Window* Main_Frame::make_output_window(int number) {
  auto* window = new Output_Window(number);
  // Added as staying on top, then not: otherwise the area raises it past
  // every other window by a search through all of them for each one.
  const Qt::WindowFlags flags = window->windowFlags();
  mdi_->addSubWindow(window, flags | Qt::WindowStaysOnTopHint);
  window->setWindowFlags(flags);
  const Window_Rect rect = Window_Places::new_output_window(number, screen_fonts().caption_excess);
  window->setGeometry(rect.x, rect.y, rect.width, rect.height);
  window->closing = [this](Output_Window& w) { output_window_closing(w); };
  window->set_up();
  window->show();
  by_number_[number] = window;
  return window;
}

std::vector<Output_Window*> Main_Frame::replace_output_windows(std::span<const int> numbers) {
  close_all_output_windows();
  list_.restore(numbers);
  // While they are added, each shown window would deactivate all others
  // (a disabled area activates none), the scroll bars would measure all
  // windows again, and each repaint asked for would be clipped by all
  // windows: for a large case that is quadratic.
  const Qt::ScrollBarPolicy horizontal = mdi_->horizontalScrollBarPolicy();
  const Qt::ScrollBarPolicy vertical = mdi_->verticalScrollBarPolicy();
  mdi_->setUpdatesEnabled(false);
  mdi_->setEnabled(false);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  std::vector<Output_Window*> windows;
  windows.reserve(numbers.size());
  for (int number : numbers) windows.push_back(make_output_window(number));
  // Captions only now, for the same reason.
  for (Output_Window* window : windows) window->show_caption();
  mdi_->setHorizontalScrollBarPolicy(horizontal);
  mdi_->setVerticalScrollBarPolicy(vertical);
  mdi_->setEnabled(true);
  // The last one current, activated once.
  if (!windows.empty()) mdi_->setActiveSubWindow(windows.back());
  mdi_->setUpdatesEnabled(true);
  windows_changed();
  return windows;
}

void Main_Frame::set_curve_settings(std::optional<Curve_Settings> settings) {
  curve_settings_ = std::move(settings);
  mark_modified();
}

void Main_Frame::windows_changed() {
  if (windows_changed_) windows_changed_();
}

void Main_Frame::output_window_closing(Output_Window& window) {
  list_.close(window.number());
  by_number_.erase(window.number());
  focus_after_output_window();
  windows_changed();
}

void Main_Frame::focus_after_output_window() {
  // Back to the element window's first field, as at start-up, once the MDI
  // area has activated whatever it picks.
  QTimer::singleShot(0, this, [this] {
    if (element_window_) element_window_->focus_field(1);
  });
}

void Main_Frame::close_current_output_window() {
  if (Output_Window* window = current_output_window()) window->close();
}

void Main_Frame::abandon_current_output_window() {
  if (!current_output_window()) return;
  close_current_output_window();
  list_.give_number_back();
}

Output_Window* Main_Frame::current_output_window() const {
  const std::optional<int> current = list_.current();
  return current ? output_window(*current) : nullptr;
}

Output_Window* Main_Frame::output_window(int number) const {
  // A closed window leaves the index at once, before it is deleted.
  const auto it = by_number_.find(number);
  return it == by_number_.end() ? nullptr : it->second.data();
}

std::vector<Output_Window*> Main_Frame::output_windows() const {
  std::vector<Output_Window*> windows;
  windows.reserve(list_.numbers().size());
  for (int number : list_.numbers())
    if (Output_Window* window = output_window(number)) windows.push_back(window);
  return windows;
}

void Main_Frame::arrange_windows() {
  const int excess = screen_fonts().caption_excess;
  if (element_window_) place(element_window_, Window_Places::element_window(excess));
  if (medium_window_) place(medium_window_, Window_Places::medium_window(excess));
  int position = 0;
  for (int number : std::vector<int>(list_.numbers())) {
    ++position;
    list_.make_current(number);
    Output_Window* window = output_window(number);
    if (!window) continue;
    place(window, Window_Places::arranged_output_window(position, excess));
    window->raise();
  }
}

void Main_Frame::show_output_overview() {
  if (list_.count() == 0) return;
  const int excess = screen_fonts().caption_excess;
  int position = 0;
  for (int number : std::vector<int>(list_.numbers())) {
    ++position;
    list_.make_current(number);
    Output_Window* window = output_window(number);
    if (!window) continue;
    place(window, Window_Places::overview_output_window(position, excess));
    window->report_edit()->scroll_to_top();
  }
}

void Main_Frame::close_all_output_windows() {
  // Destroyed directly, without their may-close operation.
  for (Output_Window* window : output_windows()) {
    window->closing = nullptr;
    mdi_->removeSubWindow(window);
    delete window;
  }
  by_number_.clear();
  list_.close_all();
  focus_after_output_window();
  windows_changed();
}

void Main_Frame::arrange_icons() {
  // Minimised windows in a row along the bottom of the client area.
  const QRect area = mdi_->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > area.width()) x = 0;
    window->move(x, area.bottom() + 1 - size.height());
    x += size.width();
  }
}

QMenu* Main_Frame::popup(int position) const {
  return position >= 0 && position < static_cast<int>(popups_.size()) ? popups_[static_cast<std::size_t>(position)]
                                                                      : nullptr;
}

QAction* Main_Frame::action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QWidget* Main_Frame::focused_control() const {
  QWidget* focused = QApplication::focusWidget();
  if (focused && focused->window() == this && !qobject_cast<QMenuBar*>(focused)) return focused;
  // Inactive (a box just closed): the control the frame gives the focus back to.
  if (QWidget* own = focusWidget()) return own;
  return last_focus_.data();
}

void Main_Frame::enable_edit_menu() {
  QWidget* focused = focused_control();
  bool selection = false;
  if (auto* line = qobject_cast<QLineEdit*>(focused)) selection = line->hasSelectedText();
  else if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) selection = text->textCursor().hasSelection();
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  actions_[Command::paste]->setEnabled(clipboard && clipboard->hasText());
  for (int id : {Command::cut, Command::copy, Command::clear}) actions_[id]->setEnabled(selection);
  actions_[Command::print]->setEnabled(report_commands_enabled());
}

bool Main_Frame::report_commands_enabled() const {
  QWidget* focused = focused_control();
  const bool in_fixed_window =
      focused && ((element_window_ && (focused == element_window_ || element_window_->isAncestorOf(focused))) ||
                  (medium_window_ && (focused == medium_window_ || medium_window_->isAncestorOf(focused))));
  return !in_fixed_window && list_.count() > 0;
}

Output_Window* Main_Frame::report_window() const {
  for (QWidget* w = focused_control(); w; w = w->parentWidget())
    if (auto* window = qobject_cast<Output_Window*>(w)) return window;
  return current_output_window();
}

void Main_Frame::enable_window_menu() {
  const bool any = list_.count() > 0;
  actions_[Command::overview]->setEnabled(any);
  actions_[Command::close_all]->setEnabled(any);
  bool minimised = (element_window_ && element_window_->isMinimized()) ||
                   (medium_window_ && medium_window_->isMinimized());
  // Only looks: opening the menu leaves the current output window as it is.
  for (int number : list_.numbers())
    if (Output_Window* window = output_window(number); window && window->isMinimized()) minimised = true;
  actions_[Command::arrange_icons]->setEnabled(minimised);
}

void Main_Frame::rebuild_window_list() {
  QMenu* menu = popup(Window_Popup);
  for (QAction* old : window_list_actions_) {
    menu->removeAction(old);
    old->deleteLater();
  }
  window_list_actions_.clear();
  // In the order they were made: element, medium, then the output windows
  // as they were opened (a rebuilt element window keeps its place).
  QList<QMdiSubWindow*> windows;
  if (element_window_) windows << element_window_;
  if (medium_window_) windows << medium_window_;
  for (int number : list_.numbers())
    if (Output_Window* window = output_window(number)) windows << window;
  if (windows.isEmpty()) return;
  window_list_actions_.push_back(menu->addSeparator());
  int n = 0;
  for (QMdiSubWindow* window : windows) {
    ++n;
    const QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(window->windowTitle())
                                : QStringLiteral("%1 %2").arg(n).arg(window->windowTitle());
    QAction* item = menu->addAction(text);
    item->setCheckable(true);
    item->setChecked(window == mdi_->activeSubWindow());
    QPointer<QMdiSubWindow> target(window);
    connect(item, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      mdi_->setActiveSubWindow(target);
    });
    window_list_actions_.push_back(item);
  }
}

void Main_Frame::calculate() {
  if (calculating_) return;
  calculating_ = true;
  const Run_Events run = show_run(run_calculation);
  if (run.opened_output_window()) {
    if (!run.result) abandon_current_output_window();
    else if (Output_Window* window = current_output_window())
      window->set_report(build_report(run.records, *run.result), run.kept(), screen_run_->last_inputs());
  }
  calculating_ = false;
}

void Main_Frame::edit_command(int id) {
  QWidget* focused = focused_control();
  if (auto* line = qobject_cast<QLineEdit*>(focused)) {
    switch (id) {
      case Command::cut: line->cut(); break;
      case Command::copy: line->copy(); break;
      case Command::paste: line->paste(); break;
      default: line->del(); break;
    }
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
    switch (id) {
      case Command::cut: text->cut(); break;
      case Command::copy: text->copy(); break;
      case Command::paste: text->paste(); break;
      default: text->textCursor().removeSelectedText(); break;
    }
  }
}

void Main_Frame::focus_element_field(int n) {
  if (element_window_) element_window_->focus_field(n);
}

void Main_Frame::focus_medium_field(Medium_Field field) {
  if (medium_window_) medium_window_->focus_field(field);
}

void Main_Frame::move_to_next_field() {
  QWidget* focused = focused_control();
  if (!focused) return;
  if (element_window_ && focused->parentWidget() == element_window_->client()) {
    for (int n = 1; n <= Max_Fields; ++n) {
      if (focused != element_window_->field(n)) continue;
      // 1 → 2 (or stay), 2 → 3 or 1, 3 → 4 or 1, 4 → 1.
      const int next = n < Max_Fields && element_window_->field(n + 1) ? n + 1 : 1;
      element_window_->focus_field(next);
      return;
    }
    return;  // a radio button or the heading: nothing
  }
  if (medium_window_ && focused->parentWidget() == medium_window_->client()) {
    for (int i = 0; i < Medium_Field_Count; ++i)
      if (focused == medium_window_->field(static_cast<Medium_Field>(i))) {
        // The last field leads back to the first.
        medium_window_->focus_field(static_cast<Medium_Field>((i + 1) % Medium_Field_Count));
        return;
      }
    return;
  }
  // A report gets a tab character.
  if (auto* text = qobject_cast<QPlainTextEdit*>(focused); text && !text->isReadOnly()) {
    text->insertPlainText(QStringLiteral("\t"));
    return;
  }
  // In any other child window the next of its controls, as in a dialog.
  QMdiSubWindow* window = nullptr;
  for (QWidget* w = focused; w && !window; w = w->parentWidget()) window = qobject_cast<QMdiSubWindow*>(w);
  if (!window) return;
  for (QWidget* next = focused->nextInFocusChain(); next && next != focused; next = next->nextInFocusChain())
    if (window->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
}

void Main_Frame::show_help_page(std::string_view page) {
  if (!help_) help_ = new Help_Window(this);
  help_->show_page(qtext(page));
}

void Main_Frame::show_help_index() {
  if (!help_) help_ = new Help_Window(this);
  help_->show_index();
}

void Main_Frame::closeEvent(QCloseEvent* event) {
  // May-close: unsaved work may keep the frame open; the help goes; the
  // child windows are not asked.
  if (close_test_ && !close_test_()) {
    event->ignore();
    return;
  }
  if (help_) {
    help_->close();
    delete help_;
    help_ = nullptr;
  }
  event->accept();
}

void Main_Frame::fit_to_screen() {
  // The window manager's frame is known some time after the frame was
  // shown; till then a title bar and borders as the style draws them.
  QMargins decoration = window_decoration(this);
  if (decoration.isNull()) {
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    decoration = {border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
  }
  const QSize room = available_area(this).size().shrunkBy(decoration);
  if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
  // Where the screen is too narrow for the menu titles, they take the
  // narrow face of the windows' fields.
  if (menuBar()->sizeHint().width() > width() && screen_fonts().field_font)
    menuBar()->setFont(*screen_fonts().field_font);
}

void Main_Frame::show_modified(bool modified) {
  modified_ = modified;
  setWindowModified(modified);
}

void Main_Frame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A child window that hides takes the frame's mark with it: it comes back.
  if (event->type() == QEvent::ModifiedChange && isWindowModified() != modified_) setWindowModified(modified_);
}

void Main_Frame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!first_show_) return;
  first_show_ = false;
  // The focus into the element window, then its first field; the whole
  // frame on the screen once its frame is known.
  QTimer::singleShot(0, this, [this] {
    if (element_window_) element_window_->focus_field(1);
    fit_to_screen();
    place_on_screen(*this, frameGeometry().topLeft(), this);
  });
}

bool Main_Frame::eventFilter(QObject* watched, QEvent* event) {
  if (file_drop_event(watched, event)) return true;
  // F1 in a message box or a file dialog: the page of the messages, of the
  // case files. The dialogs built from templates answer F1 themselves.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    QWidget* modal = QApplication::activeModalWidget();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (modal && widget && widget->window() == modal) {
      if (qobject_cast<QMessageBox*>(modal)) {
        show_help_over(*modal, QStringLiteral("meldungen.html"));
        return true;
      }
      if (qobject_cast<QFileDialog*>(modal)) {
        show_help_over(*modal, QStringLiteral("bedienung.html#faelle"));
        return true;
      }
    }
  }
  // A field keeps its selection while a menu opened by its letter is open,
  // as it does for a menu opened by the mouse: Kopieren has something to copy.
  if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason &&
      qobject_cast<QLineEdit*>(watched)) {
    QFocusEvent as_by_mouse(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(watched, &as_by_mouse);
    return true;
  }
  if (event->type() == QEvent::KeyPress && typed_with_alt(watched, *static_cast<QKeyEvent*>(event))) return true;
  if (event->type() == QEvent::KeyPress && QApplication::activeWindow() == this &&
      QApplication::activeModalWidget() == nullptr) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier) && widget && widget->window() == this) {
      command(Command::next_field);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void Main_Frame::set_item_text(int id, const QString& text) {
  if (QAction* item = action(id)) {
    item->setText(text);
    item->setVisible(!text.isEmpty());
  }
}

void Main_Frame::set_file_drop(std::function<bool(const QString&)> takes, std::function<void(const QString&)> open) {
  drop_takes_ = std::move(takes);
  drop_open_ = std::move(open);
  setAcceptDrops(true);
}

QString Main_Frame::dropped_file(const QMimeData* data) const {
  if (!data || !drop_takes_ || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && drop_takes_(url.toLocalFile())) return url.toLocalFile();
  return {};
}

bool Main_Frame::file_drop_event(QObject* watched, QEvent* event) {
  // Taken before any field sees it, which would type the file's name.
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QString file = dropped_file(drop->mimeData());
  if (file.isEmpty()) return false;
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  // Opened once the drag has ended: the question about unsaved work must
  // not run inside the drag's own loop.
  if (type == QEvent::Drop)
    QTimer::singleShot(0, this, [this, file] {
      if (drop_open_) drop_open_(file);
    });
  return true;
}
