// SPDX-License-Identifier: MIT
#include "widgets/window_3d.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPainter>
#include <QStyle>

#include "widgets/child_window.h"
#include "widgets/field_filter.h"
#include "widgets/look.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"

// Builds the child windows, with their labels and edit fields, on a shared grey client area.
// Window_3D puts a Client_Area inside itself; add_control stores an id on each control as a
// property, and control() later finds the widget by that id. Close requests are refused until
// destroy_window sets the flag that closeEvent reads.
void Client_Area::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Calling an empty std::function would throw, so a client area without a painter stops here.
  if (!paint) return;
  QPainter painter(this);
  paint(painter);
}

Window_3D::Window_3D(const QString& caption, const QString& icon_name) : client_(new Client_Area) {
  setWindowTitle(caption);
  setWindowIcon(program_icon(icon_name));
  setWindowFlags(Flags);
  set_up_child_window(*this, false);
  client_->setPalette(three_d_palette());
  client_->setAutoFillBackground(true);
  setWidget(client_);
}

QWidget* Window_3D::control(int id) const {
  // toInt() gives 0 for a child without the property, so isValid() keeps such a child from passing
  // as control 0.
  for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->property("control_id").toInt() == id && child->property("control_id").isValid()) return child;
  return nullptr;
}

void Window_3D::destroy_window() {
  // Must come before close(), which runs closeEvent at once. The deletion then waits for the event
  // loop, so code still running in the window can finish.
  closing_for_good_ = true;
  close();
  deleteLater();
}

void Window_3D::closeEvent(QCloseEvent* event) {
  if (closing_for_good_) QMdiSubWindow::closeEvent(event);
  else event->ignore();
}

void Window_3D::add_control(int id, QWidget* control, const QRect& place) {
  control->setParent(client_);
  control->setProperty("control_id", id);
  control->setObjectName(QStringLiteral("control_%1").arg(id));
  control->setGeometry(place);
  apply_3d_style(control);
  control->show();
}

bool Window_3D::focus_control(QWidget* control) {
  if (!control) return false;
  // The window comes first, since activating it may move the focus to another of its controls.
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
  control->setFocus(Qt::OtherFocusReason);
  return true;
}

Edit_3D::Edit_3D(const QString& text, int max_length, QWidget* parent) : QLineEdit(parent) {
  keep_out_control_characters(*this);
  limit_characters(*this, max_length);
  setText(text);
  setFrame(true);
  setFocusPolicy(Qt::StrongFocus);
  apply_3d_style(this);
}

// Plain text drawn by the style, which underlines the mnemonic itself: a
// rich-text label would build a text document for each of these short lines.
Static_3D::Static_3D(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setText(text);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFocusPolicy(Qt::NoFocus);
  // Qt would read the marks out: the label binds no key.
  setAccessibleName(plain_text());
  apply_3d_style(this);
}

QString Static_3D::plain_text() const { return without_mnemonics(text()); }

void Static_3D::name_field(QWidget& field) const { field.setAccessibleName(field_name(text())); }

void Static_3D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // TextShowMnemonic turns '&' into an underline; without it the mark itself would be drawn.
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()) | Qt::TextShowMnemonic, palette(),
                        isEnabled(), text(), foregroundRole());
}
