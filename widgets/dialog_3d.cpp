// SPDX-License-Identifier: MIT
#include "widgets/dialog_3d.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFrame>
#include <QTreeWidget>

#include "widgets/look.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/screen_placement.h"

// Builds a modal dialog from its template and turns clicks, keys and list or table signals into
// calls of the virtual handlers. The constructor creates and connects the controls; run then calls
// setup, fits the lists and the width to what setup filled in, places the dialog and executes it.
// Handlers reach the controls by id through one map and leave by end_dialog, whose ended_ flag
// also lets setup stop run before the dialog is shown. The template is held by reference, so it
// must outlive the dialog.
Template_Dialog::Template_Dialog(QWidget* parent, const Dialog_Template& dialog_template)
    : QDialog(parent), template_(dialog_template) {
  setModal(true);
  // CustomizeWindowHint: the window manager shows only the buttons named here.
  Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint;
  if (template_.title_bar) flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  else flags |= Qt::FramelessWindowHint;
  setWindowFlags(flags);
  setSizeGripEnabled(false);

  const std::vector<Built_Control> built = build_dialog_controls(*this, template_);
  // Read after the build, which gives the dialog its template font; units from an earlier font
  // would not match the controls' places.
  units_ = dialog_units(font());
  for (const Built_Control& c : built) {
    // When an id occurs twice, emplace keeps the first control, and lookups by that id find only
    // this one.
    controls_.emplace(c.id, c.widget);
    if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
      const int id = c.id;
      connect(button, &QPushButton::clicked, this, [this, id] { button_clicked(id); });
    } else if (auto* picture = qobject_cast<QAbstractButton*>(c.widget);
               picture && c.kind == Control_Kind::bitmap_button) {
      const int id = c.id;
      // Check boxes and radio buttons are abstract buttons too, hence the test of the kind. A
      // picture goes straight to command, whatever its id.
      connect(picture, &QAbstractButton::clicked, this, [this, id] { command(id); });
    } else if (auto* list_box = qobject_cast<QListWidget*>(c.widget)) {
      const int id = c.id;
      bool notify = false;
      // A built control carries no style flags, so Notify is looked up in the template by id.
      for (const Control_Template& t : template_.controls)
        if (t.id == id && (t.style & Notify)) notify = true;
      if (notify) {
        connect(list_box, &QListWidget::currentRowChanged, this, [this, id] { selection_changed(id); });
        connect(list_box, &QListWidget::itemDoubleClicked, this, [this, id] { double_clicked(id); });
      }
    } else if (auto* table = qobject_cast<QTreeWidget*>(c.widget)) {
      const int id = c.id;
      // The signal also comes when code changes an item already in the table, so item_changed can
      // run while setup fills it.
      connect(table, &QTreeWidget::itemChanged, this, [this, id] { item_changed(id); });
    }
  }
  apply_look(this, template_.look);
}

QWidget* Template_Dialog::control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// The typed lookups rely on qobject_cast turning both a null pointer and a control of another type
// into nullptr.
QLineEdit* Template_Dialog::edit(int id) const { return qobject_cast<QLineEdit*>(control(id)); }
QPlainTextEdit* Template_Dialog::text_box(int id) const { return qobject_cast<QPlainTextEdit*>(control(id)); }
QLabel* Template_Dialog::label(int id) const { return qobject_cast<QLabel*>(control(id)); }
QPushButton* Template_Dialog::button(int id) const { return qobject_cast<QPushButton*>(control(id)); }
QRadioButton* Template_Dialog::radio(int id) const { return qobject_cast<QRadioButton*>(control(id)); }
QCheckBox* Template_Dialog::check_box(int id) const { return qobject_cast<QCheckBox*>(control(id)); }
QListWidget* Template_Dialog::list(int id) const { return qobject_cast<QListWidget*>(control(id)); }
QTreeWidget* Template_Dialog::table(int id) const { return qobject_cast<QTreeWidget*>(control(id)); }

std::string Template_Dialog::text(int id) const {
  if (QLineEdit* e = edit(id)) return e->text().toStdString();
  // Qt ends the lines with "\n" alone: "a\nb" is returned as "a\r\nb". An id without a text
  // control gives an empty string.
  if (QPlainTextEdit* box = text_box(id))
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
  if (QLabel* l = label(id)) return l->text().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(control(id))) return b->text().toStdString();
  return {};
}

void Template_Dialog::set_text(int id, std::string_view text) {
  const QString value = qtext(text);
  if (QLineEdit* e = edit(id)) e->setText(value);
  else if (QPlainTextEdit* box = text_box(id)) box->setPlainText(label_text(text));
  else if (QLabel* l = label(id)) l->setText(label_text(text));
  else if (auto* b = qobject_cast<QAbstractButton*>(control(id))) b->setText(value);
}

void Template_Dialog::refuse_entry(const std::optional<Message>& message, int id,
                                   std::optional<Text_Selection> selection) {
  if (message) show_message_box(this, *message);
  activateWindow();
  QLineEdit* field = edit(id);
  if (!field) return;
  field->setFocus();
  // The field takes a start and a length, so a selection from 2 to 5 becomes (2, 3).
  if (selection) field->setSelection(selection->start, selection->end - selection->start);
}

int Template_Dialog::run() {
  ended_ = false;
  setup();
  // The result given to end_dialog is returned here because exec would reset it and show the
  // dialog.
  if (ended_) return result();
  for (const auto& [id, widget] : controls_)
    if (auto* rows = qobject_cast<QListWidget*>(widget)) fit_list_to_whole_rows(*rows);
  // The order matters from here: setup may have set the focus and the caption, and the width must
  // be final before the dialog is placed.
  select_opening_text();
  fit_caption();
  place_on_screen(*this, dialog_position(template_, units_, parentWidget()), parentWidget());
  return exec();
}

namespace {

std::function<void(Template_Dialog&)>& dialog_help() {
  // One function shared by the dialogs, made on first use; while it is empty, F1 goes to QDialog.
  static std::function<void(Template_Dialog&)> help;
  return help;
}

}  // namespace

void set_dialog_help(std::function<void(Template_Dialog&)> help) { dialog_help() = std::move(help); }

int caption_width(const QString& caption) {
  // The window manager draws the caption in a bold face of the desktop's
  // size, beside the icon and the close button, each about a line high.
  QFont title = QApplication::font();
  title.setBold(true);
  const QFontMetrics metrics(title);
  // With a line height of 16 a button counts 24, so a caption 200 wide needs 200 + 72 + 16 = 288.
  const int button = metrics.height() + 8;
  return metrics.horizontalAdvance(caption) + 3 * button + 16;
}

void Template_Dialog::fit_caption() {
  if (!template_.title_bar) return;
  const int needed = caption_width(windowTitle());
  if (needed <= width()) return;
  // The controls keep their places to each other, in the middle.
  const int shift = (needed - width()) / 2;
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) child->move(child->pos() + QPoint(shift, 0));
  setFixedWidth(needed);
}

void Template_Dialog::select_opening_text() {
  QWidget* first = focusWidget();
  // A focus set in setup wins; otherwise the chain, a ring, is followed until it comes back to the
  // dialog. isVisibleTo is asked because nothing is visible before the dialog is shown.
  for (QWidget* w = nextInFocusChain(); !first && w && w != this; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) first = w;
  if (auto* line = qobject_cast<QLineEdit*>(first)) {
    line->setFocus(Qt::TabFocusReason);
    line->selectAll();
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(first); box && !box->isReadOnly()) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
  }
}

void Template_Dialog::button_clicked(int id) {
  if (id == Ok_Id) ok();
  else if (id == Cancel_Id) cancel();
  else command(id);
}

void Template_Dialog::keyPressEvent(QKeyEvent* event) {
  // Shift and the keypad flag do not change what the keys below mean; with Ctrl, Alt or Meta they
  // are left to QDialog.
  if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
    QDialog::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // The focused button (unless Enter is kept off it), else the default
      // button, else button 1.
      if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
          focused && focused->isEnabled() && focused->autoDefault()) {
        focused->click();
        return;
      }
      for (const auto& [id, widget] : controls_)
        if (auto* b = qobject_cast<QPushButton*>(widget); b && b->isDefault() && b->isEnabled()) {
          b->click();
          return;
        }
      // This calls the handler itself, so Enter works in a dialog without a button 1 too.
      ok();
      return;
    }
    case Qt::Key_Escape: cancel(); return;
    case Qt::Key_F1:
      if (dialog_help() && !(event->modifiers() & Qt::ShiftModifier)) {
        dialog_help()(*this);
        return;
      }
      QDialog::keyPressEvent(event);
      return;
    default: QDialog::keyPressEvent(event);
  }
}

// Clearing the state brings another change event, which finds neither flag set and ends there.
void Template_Dialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Some window managers draw minimise and maximise buttons whatever the
  // dialog asks for: a modal dialog stays in view at its size.
  if (event->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void Template_Dialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (template_.title_bar) return;
  // A modal frame of its own where there is no title bar.
  QPainter painter(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.lineWidth = 2;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Raised;
  frame.frameShape = QFrame::Panel;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

Dialog_3D::Dialog_3D(QWidget* parent, const Dialog_Template& dialog_template)
    : Template_Dialog(parent, dialog_template) {
  // This runs after the base constructor has applied the template's look, so three_d is applied
  // last whatever the template names.
  apply_look(this, Dialog_Look::three_d);
}
