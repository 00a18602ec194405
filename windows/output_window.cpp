// SPDX-License-Identifier: MIT
#include "windows/output_window.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <utility>

#include "model/output_window_list.h"
#include "widgets/child_window.h"
#include "widgets/field_filter.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"

namespace {

// Keeps the report edit filling the client area with its border just outside.
class Report_Client : public QWidget {
 public:
  // Shows a report as editable text in an MDI child window and keeps the result and inputs that
  // belong to it. The window holds a client widget that stretches the edit over itself. Text set,
  // typed, composed, pasted or dropped is filtered for control characters on its way in, and
  // report_text restores CR LF on the way out. Both set_report overloads change result, inputs and
  // text before they emit report_written.
  explicit Report_Client(Report_Edit*& edit) : edit_(edit) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // In a client of 300 by 200 the edit measures 302 by 202 from (-1, -1), so one pixel is
    // clipped on each side. The edit may not exist yet when a resize arrives.
    if (edit_) edit_->setGeometry(-1, -1, width() + 2, height() + 2);
  }

 private:
  // Refers to the window's own pointer, because the client is built before the edit and must see
  // it once it is set.
  Report_Edit*& edit_;
};

}  // namespace

Report_Edit::Report_Edit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabStopDistance(Report_Tab_Stop);
}

void Report_Edit::set_report(const std::string& report) {
  QString text = without_control_characters(QString::fromStdString(report), true);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(text);
}

std::string Report_Edit::report_text() const {
  // The raw text has U+2029 between paragraphs and U+2028 for a break inside one; each becomes CR
  // LF.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

void Report_Edit::scroll_to_top() { verticalScrollBar()->setValue(verticalScrollBar()->minimum()); }

void Report_Edit::keyPressEvent(QKeyEvent* event) {
  // The keypad modifier still counts as plain, so Enter on the number pad breaks the line too.
  // With Shift or Ctrl the key goes on to the code below.
  const bool plain = !(event->modifiers() & ~(Qt::KeypadModifier));
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    insertPlainText(QStringLiteral("\n"));
    return;
  }
  if (plain && event->key() == Qt::Key_Tab) {
    insertPlainText(QStringLiteral("\t"));
    return;
  }
  // Qt looks at the first character of a key's text only, and a text may
  // hold several (compressed keys, an input method's keys).
  const QString text = without_control_characters(event->text(), true);
  if (text != event->text()) {
    // The filtered text needs an event of its own. Its accepted state is copied back, since Qt
    // reads it from the original to decide whether the parent gets the key.
    QKeyEvent kept(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                   event->nativeModifiers(), text, event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QPlainTextEdit::keyPressEvent(&kept);
    event->setAccepted(kept.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void Report_Edit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = without_control_characters(event->commitString(), true);
  if (commit == event->commitString()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // Preedit text and replacement range are carried over, so composing goes on undisturbed.
  QInputMethodEvent kept(event->preeditString(), event->attributes());
  kept.setCommitString(commit, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&kept);
  event->setAccepted(kept.isAccepted());
}

void Report_Edit::insertFromMimeData(const QMimeData* source) {
  // A plain text edit takes only the text of what is pasted or dropped.
  QMimeData kept;
  if (source->hasText()) kept.setText(without_control_characters(source->text(), true));
  QPlainTextEdit::insertFromMimeData(&kept);
}

Output_Window::Output_Window(int number) : number_(number), client_(new Report_Client(edit_)), edit_(nullptr) {
  setWindowIcon(program_icon(QStringLiteral("ausg_ico")));
  setAttribute(Qt::WA_DeleteOnClose);
  set_up_child_window(*this, true);
  edit_ = new Report_Edit(client_);
  edit_->setObjectName(QStringLiteral("control_%1").arg(1500 + number));
  edit_->setProperty("control_id", 1500 + number);
  setWidget(client_);
  client_->setFocusProxy(edit_);
  const Window_Rect place = Window_Places::new_output_window(number, screen_fonts().caption_excess);
  setGeometry(place.x, place.y, place.width, place.height);
}

void Output_Window::show_caption() {
  setWindowTitle(qtext(output_window_caption(number_)));
  edit_->setAccessibleName(windowTitle());
}

void Output_Window::set_up() { edit_->setFont(screen_fonts().title_font); }

const Loss_Result& Output_Window::result() const {
  // Lets a reference be returned when no result is kept; being static, it outlives the call.
  static const Loss_Result none;
  return kept_ ? kept_->result : none;
}

void Output_Window::set_report(const std::string& report, const Kept_Result& kept, std::optional<Run_Inputs> inputs) {
  kept_ = kept;
  inputs_ = std::move(inputs);
  edit_->set_report(report);
  // Emitted last, so a listener finds the new result, inputs and text together.
  emit report_written();
}

void Output_Window::set_report(const std::string& report) {
  // The old result must not be taken for that of the new text.
  kept_.reset();
  inputs_.reset();
  edit_->set_report(report);
  emit report_written();
}

void Output_Window::closeEvent(QCloseEvent* event) {
  if (closing) {
    // Emptied before the call, so a further close event, even one caused by the callback, does not
    // notify twice.
    auto notify = std::move(closing);
    closing = nullptr;
    notify(*this);
  }
  QMdiSubWindow::closeEvent(event);
}
