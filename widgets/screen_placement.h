// SPDX-License-Identifier: MIT
// Windows placed on the screen: the window manager's frame, the area the
// panels leave, and a window moved into it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// The window manager's frame around a window's client area: the margins of
// the top-level window of reference (none before it is shown, or without one).
QMargins window_decoration(const QWidget* reference);
// The available area (without panels) of the screen reference is on, or of
// the primary screen.
QRect available_area(const QWidget* reference);
// Where a window frame goes so that it lies inside available, moved as
// little as possible; a frame larger than available keeps its top-left
// corner (and so its caption) in view.
QPoint fit_on_screen(const QRect& frame, const QRect& available);
// Moves the top-level window to top_left (its frame's corner), or as near as
// keeps it on the screen; the frame is reckoned from reference's.
void place_on_screen(QWidget& window, QPoint top_left, const QWidget* reference);
