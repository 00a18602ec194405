// SPDX-License-Identifier: MIT
// Element pictures and icons from the resources, drawn from their SVG files.
// A picture that is not there draws nothing.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QString>

class QPainter;
class QSvgRenderer;

// ":/pictures/1601.svg" and ":/icons/ele_ico.svg".
QString picture_path(int bitmap_id);
QString icon_path(QString name);

// The icon of that name, or an empty icon.
QIcon program_icon(const QString& name);

// Draws picture bitmap_id into area: scaled keeps the aspect ratio and
// centres it; unscaled draws it at its own size from area's top-left corner,
// a drawing larger than area fitted in with its aspect ratio. False when
// there is no such picture.
bool draw_picture(QPainter& painter, int bitmap_id, const QRect& area, bool scaled);

// A push button whose face is a picture (the bitmap of control id + 1000).
class Picture_Button : public QAbstractButton {
 public:
  Picture_Button(int bitmap_id, QWidget* parent);
  int bitmap_id() const { return bitmap_id_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int bitmap_id_;
};
