// SPDX-License-Identifier: MIT
// What the windows' own commands need of the frame: a command number bound
// to a handler (and when it is enabled), the session, refreshing the element
// and medium windows, and the output windows. Each subsystem registers its
// commands through it, so the frame need not know every feature.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "run/curve_settings.h"

class Element_Window;
class Medium_Window;
class QMdiArea;
class QWidget;
class Output_Window;
struct Run_Events;
struct Run_Inputs;
struct Session;

class Frame_Commands {
 public:
  // The window that owns the dialogs the commands run.
  virtual QWidget* owner() = 0;
  virtual Session& session() = 0;
  virtual const Session& session() const = 0;
  // A run over what the element and medium windows hold: its events shown,
  // its questions asked on the screen, until it ends; its last events.
  virtual Run_Events show_run(const std::function<Run_Events(const Run_Inputs&)>& run) = 0;
  // Binds a command number to a handler (replacing the one it had).
  virtual void set_command(int id, std::function<void()> handler) = 0;
  // The command's menu item is greyed, and its key does nothing, while the
  // test says no (asked when a menu opens and when the key is pressed).
  virtual void set_enabled_test(int id, std::function<bool()> enabled) = 0;
  // A checkable item is ticked while the test says so (asked when a menu
  // opens and after every command).
  virtual void set_checked_test(int id, std::function<bool()> checked) = 0;
  // Element window for the current selection: built, shown, focused.
  virtual void rebuild_element_window() = 0;
  // Density, viscosity and name of the session's medium into the medium window.
  virtual void show_medium_texts() = 0;

  // The client that holds the frame's child windows.
  virtual QMdiArea* mdi_area() const = 0;
  // The open output windows in number order, and the current one (nullptr when none).
  virtual std::vector<Output_Window*> output_windows() const = 0;
  virtual Output_Window* current_output_window() const = 0;
  // The output window whose report the print commands take: the one that
  // has the focus (itself or its report), else the current one.
  virtual Output_Window* report_window() const = 0;
  // The next numbered output window, shown empty and current.
  virtual Output_Window* open_output_window() = 0;

  virtual Element_Window* element_window() const = 0;
  virtual Medium_Window* medium_window() const = 0;
  // Every output window closed without asking, then one opened per number
  // (ascending), empty, at its standard place, the last one current;
  // numbering goes on after the highest. The new windows in number order.
  virtual std::vector<Output_Window*> replace_output_windows(std::span<const int> numbers) = 0;
  // Called after the child windows changed: the element window built anew,
  // an output window opened or closed.
  virtual void set_windows_changed(std::function<void()> handler) = 0;
  // Asked before the frame closes; false keeps it open.
  virtual void set_close_test(std::function<bool()> test) = 0;
  // The help window on that page of the help ("gesamt.html").
  virtual void show_help_page(std::string_view page) = 0;

  // The text of a command's menu item; an empty text hides the item.
  virtual void set_item_text(int id, const QString& text) = 0;
  // A file dragged onto the frame from outside: taken when `takes` says so
  // of its path, then given to `open` once dropped.
  virtual void set_file_drop(std::function<bool(const QString&)> takes, std::function<void(const QString&)> open) = 0;
  // The system curve's range and pump points of the case on the screen,
  // saved with it; none until a curve gave them. Setting them tells the
  // handler of set_windows_changed, so the case counts them as a change.
  virtual const std::optional<Curve_Settings>& curve_settings() const = 0;
  virtual void set_curve_settings(std::optional<Curve_Settings> settings) = 0;

  // The unsaved-work mark. Whatever changes a part of the case that the
  // case files do not watch themselves (the friction law's tick, a new
  // window's state) calls mark_modified; the check (the case files') then
  // compares the parts that can have changed and shows the mark. The frame
  // keeps the mark as last shown: Qt's MDI area clears a frame's mark
  // whenever a child window hides.
  virtual void mark_modified() = 0;
  virtual void set_modified_check(std::function<void()> check) = 0;
  virtual void show_modified(bool modified) = 0;

 protected:
  ~Frame_Commands() = default;
};
