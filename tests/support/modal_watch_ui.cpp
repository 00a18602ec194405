// SPDX-License-Identifier: MIT
#include "support/modal_watch_ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>

namespace {

// Gives "caption: text" for a message box and "caption (dialog)" for any other modal window; both
// the seen list and the failure messages use this form.
std::string describe(QWidget* modal) {
  std::string caption = modal->windowTitle().toStdString();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) return caption + ": " + box->text().toStdString();
  return caption + " (dialog)";
}

// Closes a box nobody expected the way its Escape would.
void dismiss(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // Clicking the escape button makes the box report that button as its answer; a box without one
    // is rejected instead.
    if (QAbstractButton* escape = box->escapeButton()) {
      escape->click();
      return;
    }
    box->reject();
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
    return;
  }
  modal->close();
}

}  // namespace

// Hidden buttons are passed over and the first visible match is clicked, so a button labelled
// "&Ja" is found as "Ja".
bool click_button(QWidget& dialog, const std::string& text) {
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    QString label = button->text();
    label.remove(QLatin1Char('&'));
    if (label.toStdString() == text && button->isVisible()) {
      button->click();
      return true;
    }
  }
  return false;
}

Modal_Watch::Modal_Watch() {
  timer_.setInterval(10);
  // A modal box runs its own event loop while the code that opened it is blocked. The timer also
  // fires in that loop, which is how the box gets its answer.
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start();
}

Modal_Watch::~Modal_Watch() {
  timer_.stop();
  // Expectations still queued at the end of the watch's life become test failures, so a test need
  // not check pending() itself.
  for (const Expected& e : expected_) ADD_FAILURE() << "expected box did not appear: " << e.caption << ": " << e.text;
}

void Modal_Watch::expect_message(std::string caption, std::string text, std::string button) {
  expected_.push_back({true, std::move(caption), std::move(text), true, std::move(button), nullptr});
}

void Modal_Watch::expect_message_containing(std::string caption, std::string part, std::string button) {
  expected_.push_back({true, std::move(caption), std::move(part), false, std::move(button), nullptr});
}

void Modal_Watch::expect_dialog(std::string caption, std::function<void(QDialog&)> action) {
  expected_.push_back({false, std::move(caption), {}, true, {}, std::move(action)});
}

void Modal_Watch::expect_dialog_left_open(std::string caption, std::function<void(QDialog&)> action) {
  // The trailing true sets left_open, which makes handle() remember the window so that later polls
  // skip it.
  expected_.push_back({false, std::move(caption), {}, true, {}, std::move(action), true});
}

bool Modal_Watch::wait_until_done(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!expected_.empty() && clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return expected_.empty();
}

void Modal_Watch::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // A box stays the active modal widget across many ticks. Skipping the one already being answered
  // keeps it from being handled twice, while a box opened on top of it is a different widget and
  // gets through.
  if (!modal || !modal->isVisible() || modal == acting_on_ || modal == left_open_) return;
  // Answer from the event loop, so this timer keeps watching the boxes the
  // answer itself opens.
  QPointer<QWidget> target(modal);
  acting_on_ = modal;
  // With modal as the context object, the call is dropped if the box is destroyed before the event
  // loop reaches it.
  QTimer::singleShot(0, modal, [this, target] {
    if (target) handle(target);
    // The answer may have opened another box and moved acting_on_ to it, so the mark is cleared
    // only if it still belongs to this box.
    if (acting_on_ == target) acting_on_ = nullptr;
  });
}

void Modal_Watch::handle(QWidget* modal) {
  const std::string seen = describe(modal);
  seen_.push_back(seen);
  owners_.push_back(modal->parentWidget());
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected box: " << seen;
    dismiss(modal);
    return;
  }
  // A copy is needed because the entry is popped before its button or action is used.
  Expected e = expected_.front();
  const std::string caption = modal->windowTitle().toStdString();
  bool matches = caption == e.caption && (box != nullptr) == e.message;
  if (matches && box) {
    const std::string text = box->text().toStdString();
    matches = e.exact ? text == e.text : text.find(e.text) != std::string::npos;
  }
  if (!matches) {
    ADD_FAILURE() << "unexpected box: " << seen << "\n  expected: " << e.caption << ": " << e.text;
    // A mismatch uses up the front expectation too, so the next box is compared with the one after
    // it.
    expected_.pop_front();
    dismiss(modal);
    return;
  }
  // Popped before answering: a box that the click or action opens is handled inside that call and
  // must meet the next expectation.
  expected_.pop_front();
  if (box) {
    if (!click_button(*box, e.button)) {
      ADD_FAILURE() << "no button " << e.button << " in " << seen;
      dismiss(modal);
    }
    return;
  }
  auto* dialog = qobject_cast<QDialog*>(modal);
  // Set before the action runs, since the action may let events through and the timer would
  // otherwise pick the window up again.
  if (e.left_open) left_open_ = modal;
  if (e.action && dialog) e.action(*dialog);
}
