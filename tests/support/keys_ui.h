// SPDX-License-Identifier: MIT
// Key presses as the window system delivers them: shortcuts first, then the
// focused widget.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Presses and releases key on target (the focus widget when null).
void press_key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = QString());
// Types text into target character by character.
void type_text(QWidget* target, const QString& text);
// Lets posted events and deferred deletions run.
void settle();
