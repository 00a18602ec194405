// SPDX-License-Identifier: MIT
#include "widgets/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

// Works out where a window goes so that its frame, not just its client area, fits the free part of
// a screen. place_on_screen adds the frame's margins to the window's size, and fit_on_screen
// shifts that rectangle into the area found by available_area.
QMargins window_decoration(const QWidget* reference) {
  const QWidget* window = reference ? reference->window() : nullptr;
  if (!window || !window->isVisible()) return {};
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QRect available_area(const QWidget* reference) {
  const QScreen* screen = reference ? reference->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QPoint fit_on_screen(const QRect& frame, const QRect& available) {
  if (available.isEmpty()) return frame.topLeft();
  QPoint corner = frame.topLeft();
  // right() is the last column inside: with columns 0 to 1919, a 400-wide frame at 1700 goes to
  // 1919 + 1 − 400 = 1520.
  corner.setX(std::min(corner.x(), available.right() + 1 - frame.width()));
  corner.setY(std::min(corner.y(), available.bottom() + 1 - frame.height()));
  // Runs last so that left and top win: a 2000-wide frame in that area gets −80 above and 0 here.
  corner.setX(std::max(corner.x(), available.left()));
  corner.setY(std::max(corner.y(), available.top()));
  return corner;
}

void place_on_screen(QWidget& window, QPoint top_left, const QWidget* reference) {
  const QMargins decoration = window.isVisible() ? window_decoration(&window) : window_decoration(reference);
  const QRect frame(top_left, window.size().grownBy(decoration));
  window.move(fit_on_screen(frame, available_area(reference ? reference : &window)));
}
