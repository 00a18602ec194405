// SPDX-License-Identifier: MIT
// Bases of the element and medium windows: an MDI child with a light grey
// client area and 3-D controls, which the user cannot close.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <functional>

class QPainter;

// The client area of a child window; paints with the window's painter.
class Client_Area : public QWidget {
 public:
  explicit Client_Area(QWidget* parent = nullptr) : QWidget(parent) {}
  std::function<void(QPainter&)> paint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class Window_3D : public QMdiSubWindow {
  Q_OBJECT

 public:
  // caption as shown; icon_name of the window's icon (":/icons/<name>.svg").
  Window_3D(const QString& caption, const QString& icon_name);

  // Title bar with system menu, minimise and maximise; the close box is
  // greyed. Give them again to QMdiArea::addSubWindow.
  static constexpr Qt::WindowFlags Flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                           Qt::WindowMaximizeButtonHint;

  Client_Area* client() const { return client_; }
  // The control with that id among the client's children, or nullptr.
  QWidget* control(int id) const;
  // Closes for good, past the refusal the user meets.
  void destroy_window();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Registers a control under its id, with the 3-D style.
  void add_control(int id, QWidget* control, const QRect& place);
  // Focus to the window, then to the control; false when there is none.
  bool focus_control(QWidget* control);

 private:
  Client_Area* client_;
  bool closing_for_good_ = false;
};

// Single-line edit field of a 3-D window: border, horizontal scrolling, a
// character limit, no control characters.
class Edit_3D : public QLineEdit {
  Q_OBJECT

 public:
  Edit_3D(const QString& text, int max_length, QWidget* parent);
};

// Label of a 3-D window. An '&' underlines the next character; the window's
// frame owns the Alt+digit keys, so the label binds none.
class Static_3D : public QLabel {
  Q_OBJECT

 public:
  Static_3D(const QString& text, QWidget* parent);
  // The text without the mnemonic marks.
  QString plain_text() const;
  // Names field after this label for a screen reader ("Rohrdurchmesser D in
  // mm"), as a buddy would, without binding the label's key.
  void name_field(QWidget& field) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
