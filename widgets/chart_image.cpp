// SPDX-License-Identifier: MIT
#include "widgets/chart_image.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSvgGenerator>

#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

namespace {

// Draws a chart into memory as PNG or SVG and hands the finished bytes to save_file. Errors travel
// back as texts, an empty one meaning success, and the function that asks for the path turns a
// failure into a message box.
constexpr auto Not_Drawn = "Das Bild ließ sich nicht zeichnen.";
constexpr auto Save_Caption = "Als Bild speichern";
constexpr auto Save_Filters = "PNG-Bild (*.png);;SVG-Grafik (*.svg)";

}  // namespace

QString save_chart_image(const QString& path, QSize size, const Chart_Render& render, const Chart_Image_Names& names) {
  // The whole image first, so that saving it can tell a short write.
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  // "Chart.SVG" counts as SVG too, and a name with any other ending, or none, gets PNG data.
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
    // The generator completes the document when the painter ends, so bytes must not be used
    // earlier.
    painter.end();
  } else {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the ground is filled first.
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter, area);
    painter.end();
    if (!image.save(&file, "PNG")) return QString::fromUtf8(Not_Drawn);
  }
  return save_file(path, bytes);
}

void ask_and_save_chart_image(QWidget* owner, const QString& proposed_name,
                              const std::function<QString(const QString& path)>& save) {
  const QString proposal = QDir::current().filePath(proposed_name);
  const QString path = ask_save_path(owner, QString::fromUtf8(Save_Caption), QString::fromUtf8(Save_Filters), proposal);
  // Without a path, save is not called and no message appears.
  if (path.isEmpty()) return;
  const QString failure = save(path);
  if (!failure.isEmpty())
    show_message_box(owner, {Message_Kind::data_error, not_saved_text(path, failure).toStdString()});
}
