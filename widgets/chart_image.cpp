// SPDX-License-Identifier: MIT
#include "widgets/chart_image.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSvgGenerator>

#include "widgets/file_dialog.h"

namespace {

constexpr auto Not_Drawn = "Das Bild ließ sich nicht zeichnen.";

}  // namespace

QString save_chart_image(const QString& path, QSize size, const Chart_Render& render, const Chart_Image_Names& names) {
  // The whole image first, so that saving it can tell a short write.
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(area);
    svg.setResolution(96);  // pixels of the screen
    svg.setTitle(names.title);
    svg.setDescription(names.description);
    QPainter painter;
    if (!painter.begin(&svg)) return QString::fromUtf8(Not_Drawn);
    render(painter, area);
    painter.end();
  } else {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter, area);
    painter.end();
    if (!image.save(&file, "PNG")) return QString::fromUtf8(Not_Drawn);
  }
  return save_file(path, bytes);
}
