// SPDX-License-Identifier: MIT
// The frame window: the MDI client with the element, medium and output
// windows, the menu MENUE, the keys of ACC_ZAVRO and the routing of command
// numbers to their handlers.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "model/input_field.h"
#include "model/output_window_list.h"
#include "model/session.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMimeData;
class QShortcut;
class Element_Window;
class Medium_Window;
class Output_Window;
class Screen_Run;
class Help_Window;

// The templates the frame looks up by name: the prompts, start dialog and about box.
void add_program_templates();

class Main_Frame : public QMainWindow, public Frame_Commands {
  Q_OBJECT

 public:
  struct Options {
    bool start_dialog = true;  // tests and benchmarks leave it out
  };

  // Builds the frame and runs its setup (start dialog, element and medium
  // window); the caller shows it.
  explicit Main_Frame(Options options);
  Main_Frame() : Main_Frame(Options{}) {}
  ~Main_Frame() override;

  QWidget* owner() override { return this; }
  Session& session() override { return session_; }
  const Session& session() const override { return session_; }
  QMdiArea* mdi_area() const override { return mdi_; }
  Element_Window* element_window() const override { return element_window_; }
  Medium_Window* medium_window() const override { return medium_window_; }
  Screen_Run& screen_run() { return *screen_run_; }
  Run_Events show_run(const std::function<Run_Events(const Run_Inputs&)>& run) override;
  Help_Window* help_window() const { return help_; }

  // Runs the handler of a command number; numbers without one do nothing.
  void command(int id);
  void set_command(int id, std::function<void()> handler) override;
  void set_enabled_test(int id, std::function<bool()> enabled) override;
  void set_checked_test(int id, std::function<bool()> checked) override;
  // Whether a command may run now (no test: always).
  bool command_enabled(int id) const;

  // Element window for the current selection: built, shown, focused.
  void create_element_window();
  void close_element_window();
  void rebuild_element_window() override;
  void create_medium_window();
  void show_medium_texts() override;

  // Output windows.
  Output_Window* open_output_window() override;
  // Closes the current one through its may-close operation.
  void close_current_output_window();
  // An aborted run: closes the current one and gives its number back.
  void abandon_current_output_window();
  Output_Window* current_output_window() const override;
  Output_Window* report_window() const override;
  Output_Window* output_window(int number) const;
  std::vector<Output_Window*> output_windows() const override;
  std::vector<Output_Window*> replace_output_windows(std::span<const int> numbers) override;
  void set_windows_changed(std::function<void()> handler) override { windows_changed_ = std::move(handler); }
  void set_close_test(std::function<bool()> test) override { close_test_ = std::move(test); }
  void set_item_text(int id, const QString& text) override;
  void set_file_drop(std::function<bool(const QString&)> takes, std::function<void(const QString&)> open) override;
  void show_help_page(std::string_view page) override;
  const std::optional<Curve_Settings>& curve_settings() const override { return curve_settings_; }
  void set_curve_settings(std::optional<Curve_Settings> settings) override;
  void mark_modified() override {
    if (modified_check_) modified_check_();
  }
  void set_modified_check(std::function<void()> check) override { modified_check_ = std::move(check); }
  void show_modified(bool modified) override;
  int output_window_count() const { return list_.count(); }
  int output_window_number() const { return list_.last_number(); }
  const Output_Window_List& output_window_list() const { return list_; }
  void arrange_windows();
  void show_output_overview();
  void close_all_output_windows();
  void arrange_icons();

  // The popup at a menu position and the item of a command.
  QMenu* popup(int position) const;
  QAction* action(int id) const;
  // Updates the items of a popup as its opening does.
  void enable_edit_menu();
  void enable_window_menu();
  // The items of a popup whose commands have an enabled test.
  void enable_tested_items(QMenu* menu);
  // Ticks the checkable items as their checked tests say.
  void check_tested_items();
  // No larger than the screen's available area, its window frame included;
  // the MDI area scrolls to the windows that do not fit.
  void fit_to_screen();
  // The control that has the focus in the frame (also while a menu is open).
  QWidget* focused_control() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_menu();
  void build_accelerators();
  void bind_commands();
  void calculate();
  void edit_command(int id);
  void move_to_next_field();
  void focus_element_field(int n);
  void focus_medium_field(Medium_Field field);
  void show_help_index();
  // Ctrl+F4, Ctrl+F6, Ctrl+Shift+F6 and Alt+Minus on the active child window.
  void close_active_child();
  void activate_next_child();
  void activate_previous_child();
  void show_child_system_menu();
  void focus_after_output_window();
  void rebuild_window_list();
  // 701 and saving as PDF: some output window open, the focus in neither the
  // element nor the medium window.
  bool report_commands_enabled() const;
  void output_window_closing(Output_Window& window);
  // An output window of that number, shown empty and current.
  Output_Window* add_output_window(int number);
  // An output window of that number, placed and shown empty, without its
  // caption and not activated.
  Output_Window* make_output_window(int number);
  void windows_changed();
  // A drag from outside over any of the frame's widgets: true when it was a
  // file the drop handlers take, and so handled here.
  bool file_drop_event(QObject* watched, QEvent* event);
  // The first local file of a drag that the drop handlers take, or empty.
  QString dropped_file(const QMimeData* data) const;

  Session session_;
  QMdiArea* mdi_ = nullptr;
  Element_Window* element_window_ = nullptr;
  Medium_Window* medium_window_ = nullptr;
  // Which output windows there are and which is current; the windows
  // themselves are the MDI area's.
  Output_Window_List list_;
  // The open output windows by number, for lookups in large cases.
  std::unordered_map<int, QPointer<Output_Window>> by_number_;
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::function<bool()>> enabled_tests_;
  std::map<int, std::function<bool()>> checked_tests_;
  std::map<int, QAction*> actions_;
  std::vector<QMenu*> popups_;
  std::vector<QAction*> window_list_actions_;
  std::unique_ptr<Screen_Run> screen_run_;
  Help_Window* help_ = nullptr;
  QPointer<QWidget> last_focus_;
  bool calculating_ = false;
  bool first_show_ = true;
  std::function<void()> windows_changed_;
  std::optional<Curve_Settings> curve_settings_;
  std::function<bool()> close_test_;
  std::function<bool(const QString&)> drop_takes_;
  std::function<void(const QString&)> drop_open_;
  std::function<void()> modified_check_;
  bool modified_ = false;  // the mark as last shown
};
