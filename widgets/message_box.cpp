// SPDX-License-Identifier: MIT
#include "widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "widgets/qt_text.h"

namespace {

// Runs modal message boxes and turns the button pressed into an answer. A box lives on the stack
// of the asking function: set_up gives it caption, icon and text, the function adds its buttons,
// and exec blocks until one is chosen. The answer comes from comparing clickedButton with the
// button pointers, which belong to the box and so are compared before it goes out of scope.
QMessageBox::Icon box_icon(Message_Icon icon) {
  switch (icon) {
    case Message_Icon::question: return QMessageBox::Question;
    case Message_Icon::stop: return QMessageBox::Critical;
    case Message_Icon::exclamation: break;
  }
  return QMessageBox::Warning;
}

void set_up(QMessageBox& box, std::string_view caption, Message_Icon icon, std::string_view text) {
  box.setObjectName(QStringLiteral("message_box"));
  box.setWindowTitle(qtext(caption));
  box.setIcon(box_icon(icon));
  box.setText(label_text(text));
  // Without this Qt guesses the format, and a text that looks like HTML would be shown as markup.
  box.setTextFormat(Qt::PlainText);
}

}  // namespace

// Hands back the focused control itself. It serves as a box's owner all the same, as a dialog is
// placed over its parent's top-level window.
QWidget* focus_window() {
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  return QApplication::activeWindow();
}

Yes_No_Cancel ask_yes_no_cancel(QWidget* owner, std::string_view text) {
  QMessageBox box(owner);
  set_up(box, "Zavrolin", Message_Icon::question, text);
  QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == yes) return Yes_No_Cancel::yes;
  if (box.clickedButton() == no) return Yes_No_Cancel::no;
  // Whatever is neither of the two other buttons counts as cancel, so Esc never passes for an
  // answer.
  return Yes_No_Cancel::cancel;
}

bool show_message_box(QWidget* owner, const Message& message) {
  QMessageBox box(owner);
  set_up(box, message_caption(message.kind), message_icon(message.kind), message.text);
  if (message.kind == Message_Kind::question) {
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Esc and the close button count as "Nein" and give false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  return true;
}
