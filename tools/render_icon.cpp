// SPDX-License-Identifier: MIT
// Renders an SVG icon to a square PNG for the desktop's icon theme:
//     render_icon INPUT.svg SIZE OUTPUT.png
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Checks its arguments, loads the SVG, draws it on a transparent square and writes that as PNG.
// The drawing fills the whole square, so an icon of other proportions is stretched. A wrong number
// of arguments or a size that is not a positive integer returns 2, an unreadable input or
// unwritable output returns 1.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  bool size_ok = false;
  const int size = args.size() == 4 ? args[2].toInt(&size_ok) : 0;
  if (!size_ok || size <= 0) {
    std::fprintf(stderr, "usage: render_icon INPUT.svg SIZE OUTPUT.png\n");
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter, QRectF(0, 0, size, size));
  painter.end();
  if (!image.save(args[3], "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(args[3]));
    return 1;
  }
  return 0;
}
