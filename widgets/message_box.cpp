// SPDX-License-Identifier: MIT
#include "widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "widgets/qt_text.h"

namespace {

QMessageBox::Icon box_icon(Message_Icon icon) {
  switch (icon) {
    case Message_Icon::question: return QMessageBox::Question;
    case Message_Icon::stop: return QMessageBox::Critical;
    case Message_Icon::exclamation: break;
  }
  return QMessageBox::Warning;
}

}  // namespace

QWidget* focus_window() {
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  return QApplication::activeWindow();
}

bool show_message_box(QWidget* owner, const Message& message) {
  const std::string_view caption = message_caption(message.kind);
  QMessageBox box(owner);
  box.setObjectName(QStringLiteral("message_box"));
  box.setWindowTitle(qtext(caption));
  box.setIcon(box_icon(message_icon(message.kind)));
  box.setText(label_text(message.text));
  box.setTextFormat(Qt::PlainText);
  if (message.kind == Message_Kind::question) {
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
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
