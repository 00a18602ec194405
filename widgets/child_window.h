// SPDX-License-Identifier: MIT
// The frame of every MDI child window: a flat classic caption (dark blue
// with white text while active, grey while not) and a German system menu.
#pragma once

#include <QColor>

class QMdiSubWindow;
class QStyle;

// Caption colours of the classic desktop.
inline const QColor Active_Caption(0x00, 0x00, 0x80);
inline const QColor Active_Caption_Text(Qt::white);
// The inactive grey, dark enough for white text to read (5.3:1).
inline const QColor Inactive_Caption(0x6c, 0x6c, 0x6c);
inline const QColor Inactive_Caption_Text(Qt::white);

// The style of a child window's frame and caption, made on first use. For a
// window without Close the close box is drawn greyed and takes no clicks.
QStyle* child_window_style(bool closable);

// Gives the window its caption style and its system menu: "&Wiederherstellen",
// "&Verschieben", "&Größe ändern", "Mi&nimieren", "Ma&ximieren", then
// "&Schließen\tStrg+F4" (closable windows only) and "Nä&chstes\tStrg+F6".
void set_up_child_window(QMdiSubWindow& window, bool closable);
