// SPDX-License-Identifier: MIT
// A chart written as an image file: PNG, or SVG when the name ends in .svg,
// through save_file, so the old file stays when writing fails.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QRectF;
class QWidget;

// What the image shows, drawn into the area given.
using Chart_Render = std::function<void(QPainter& painter, const QRectF& area)>;

// The SVG's title and description.
struct Chart_Image_Names {
  QString title;
  QString description;
};

// Draws the chart at size and saves it. Empty when saved, else why not.
QString save_chart_image(const QString& path, QSize size, const Chart_Render& render, const Chart_Image_Names& names);

// "Als Bild speichern": asks for a PNG or SVG file over owner, proposing
// proposed_name in the current folder, and gives its path to save (empty
// when saved, else why not); a failure is told in a message box.
void ask_and_save_chart_image(QWidget* owner, const QString& proposed_name,
                              const std::function<QString(const QString& path)>& save);
