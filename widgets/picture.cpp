// SPDX-License-Identifier: MIT
#include "widgets/picture.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QStyleOptionButton>
#include <QSvgRenderer>

// Turns bitmap numbers and icon names into resource paths and draws the SVG files found there.
// Icons are shared through a cache, while a Picture owns its parsed renderer, and a Picture_Button
// paints its Picture over the style's bevel. A Picture looks for its file only when it is
// constructed, so the resources must be registered before that; program_icon looks again on each
// call until the file exists.
QString picture_path(int bitmap_id) { return QStringLiteral(":/pictures/%1.svg").arg(bitmap_id); }

QString icon_path(QString name) { return QStringLiteral(":/icons/%1.svg").arg(name.toLower()); }

QIcon program_icon(const QString& name) {
  // One icon per name: a new QIcon would parse its SVG file again. Never
  // destroyed, as icons must not outlive the application.
  static auto* const icons = new QHash<QString, QIcon>;
  // The key is the name as given, though icon_path lowers its case: "Ele_Ico" and "ele_ico" share
  // a file but have an entry each.
  if (const auto it = icons->constFind(name); it != icons->constEnd()) return *it;
  const QString path = icon_path(name);
  if (!QFile::exists(path)) return QIcon();  // not kept: the resources may come later
  return *icons->insert(name, QIcon(path));
}

Picture::Picture(int bitmap_id) : bitmap_id_(bitmap_id) {
  const QString path = picture_path(bitmap_id);
  if (!QFile::exists(path)) return;
  auto renderer = std::make_unique<QSvgRenderer>(path);
  // A file that can't be parsed leaves renderer_ null, just like a missing one, so draw has one
  // case to test.
  if (renderer->isValid()) renderer_ = std::move(renderer);
}

// Defined here because the header only declares QSvgRenderer, and unique_ptr needs the full type
// to delete it.
Picture::~Picture() = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

bool Picture::draw(QPainter& painter, const QRect& area, bool scaled) const {
  if (!renderer_) return false;
  QSize size = renderer_->defaultSize();
  // A drawing that states no size of its own takes the whole area.
  if (size.isEmpty()) size = area.size();
  painter.save();
  painter.setClipRect(area);
  if (scaled) {
    // A 100 x 50 drawing in a 64 x 64 area becomes 64 x 32, with 16 pixels free above and below.
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    renderer_->render(&painter, target);
  } else {
    // Own size from the corner; a drawing larger than the area is fitted in.
    if (size.width() > area.width() || size.height() > area.height()) size.scale(area.size(), Qt::KeepAspectRatio);
    renderer_->render(&painter, QRectF(area.topLeft(), size));
  }
  painter.restore();
  return true;
}

Picture_Button::Picture_Button(int bitmap_id, QWidget* parent) : QAbstractButton(parent), picture_(bitmap_id) {
  setFocusPolicy(Qt::StrongFocus);
}

QSize Picture_Button::sizeHint() const { return {64, 64}; }

void Picture_Button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.features = QStyleOptionButton::None;
  if (isDown()) option.state |= QStyle::State_Sunken;
  else option.state |= QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  const int inset = 3;
  // Keeps the picture off the bevel's edges: a 64 x 64 button leaves it 58 x 58.
  QRect face = rect().adjusted(inset, inset, -inset, -inset);
  // The picture moves with the pressed bevel.
  if (isDown()) face.translate(1, 1);
  picture_.draw(painter, face, true);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}
