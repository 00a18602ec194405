// SPDX-License-Identifier: MIT
// Answers the modal boxes and prompts a test expects, in order, and fails the
// test on any it did not expect (closing it, so nothing hangs).
#pragma once

#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QMessageBox;
class QWidget;

class Modal_Watch {
 public:
  Modal_Watch();
  ~Modal_Watch();
  Modal_Watch(const Modal_Watch&) = delete;
  Modal_Watch& operator=(const Modal_Watch&) = delete;

  // A message box with this caption whose text (line breaks as '\n') is
  // exactly text; answered with the button of that text ("OK", "Ja", "Nein").
  void expect_message(std::string caption, std::string text, std::string button = "OK");
  // A message box with this caption whose text contains part.
  void expect_message_containing(std::string caption, std::string part, std::string button = "OK");
  // A dialog with this caption; action works on it (fill fields, click).
  void expect_dialog(std::string caption, std::function<void(QDialog&)> action);
  // A dialog with this caption that closes by itself (a progress window):
  // action works on it once, and the watch leaves it alone while it shows.
  void expect_dialog_left_open(std::string caption, std::function<void(QDialog&)> action = nullptr);

  // Expectations not met yet.
  std::size_t pending() const { return expected_.size(); }
  // Every box seen, as "caption: text".
  const std::vector<std::string>& seen() const { return seen_; }
  // The window each of them belonged to (none: nullptr), in the same order.
  const std::vector<QWidget*>& owners() const { return owners_; }

  // Lets the event loop run until nothing is pending (or the time is up).
  bool wait_until_done(int milliseconds = 5000);

 private:
  struct Expected {
    bool message = true;
    std::string caption;
    std::string text;
    bool exact = true;
    std::string button;
    std::function<void(QDialog&)> action;
    bool left_open = false;
  };

  void poll();
  void handle(QWidget* modal);

  std::deque<Expected> expected_;
  std::vector<std::string> seen_;
  std::vector<QWidget*> owners_;
  QTimer timer_;
  QPointer<QWidget> acting_on_;
  QPointer<QWidget> left_open_;
};

// Clicks the button of a dialog or message box whose text (mnemonic '&'
// removed) is text. False when there is none.
bool click_button(QWidget& dialog, const std::string& text);
