// SPDX-License-Identifier: MIT
// Element pictures and icons from the resources, drawn from their SVG files.
// A picture that is not there draws nothing.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

// ":/pictures/1601.svg" and ":/icons/ele_ico.svg".
QString picture_path(int bitmap_id);
QString icon_path(QString name);

// The icon of that name, the same one each time, or an empty icon.
QIcon program_icon(const QString& name);

// One picture, parsed once when it is made; drawing it again costs only
// the drawing. Missing or unreadable, it draws nothing.
class Picture {
 public:
  explicit Picture(int bitmap_id);
  ~Picture();
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;

  int bitmap_id() const { return bitmap_id_; }
  bool is_valid() const { return renderer_ != nullptr; }
  // Draws into area: scaled keeps the aspect ratio and centres it; unscaled
  // draws it at its own size from area's top-left corner, a drawing larger
  // than area fitted in with its aspect ratio. False when there is none.
  bool draw(QPainter& painter, const QRect& area, bool scaled) const;

 private:
  int bitmap_id_;
  std::unique_ptr<QSvgRenderer> renderer_;
};

// A push button whose face is a picture (the bitmap of control id + 1000).
class Picture_Button : public QAbstractButton {
 public:
  Picture_Button(int bitmap_id, QWidget* parent);
  int bitmap_id() const { return picture_.bitmap_id(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Picture picture_;
};
