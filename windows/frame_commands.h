// SPDX-License-Identifier: MIT
// What the windows' own commands need of the frame: a command number bound
// to a handler, the session, and refreshing the element and medium windows.
// Each subsystem registers its commands through it, so the frame need not
// know every feature.
#pragma once

#include <functional>

class QWidget;
struct Session;

class Frame_Commands {
 public:
  // The window that owns the dialogs the commands run.
  virtual QWidget* owner() = 0;
  virtual Session& session() = 0;
  // Binds a command number to a handler (replacing the one it had).
  virtual void set_command(int id, std::function<void()> handler) = 0;
  // Element window for the current selection: built, shown, focused.
  virtual void rebuild_element_window() = 0;
  // Density, viscosity and name of the session's medium into the medium window.
  virtual void show_medium_texts() = 0;

 protected:
  ~Frame_Commands() = default;
};
