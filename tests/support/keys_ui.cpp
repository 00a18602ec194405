// SPDX-License-Identifier: MIT
#include "support/keys_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// The window system's shortcut pass, exported by QtGui for test drivers.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods, const QString& text,
                                  bool autorep, ushort count);

// With neither a focus widget nor an active window the key is dropped silently, and no events are
// processed.
void press_key(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (!target) target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  // An event sent straight to a widget bypasses the shortcut lookup, so that pass has to run
  // first. A press taken here ends the call, and the widget gets neither press nor release.
  if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1)) {
    settle();
    return;
  }
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
  settle();
}

void type_text(QWidget* target, const QString& text) {
  // Key code 0 leaves the text as the sole thing identifying the character.
  for (QChar c : text) press_key(target, 0, Qt::NoModifier, QString(c));
}

void settle() {
  // Handling one event can post another, hence several rounds. Deferred deletions are sent
  // explicitly because processEvents alone may leave them queued.
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
