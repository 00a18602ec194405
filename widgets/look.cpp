// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

QStyle* make_style(const char* name) {
  QStyle* style = QStyleFactory::create(QString::fromLatin1(name));
  if (!style) style = QStyleFactory::create(QStringLiteral("Fusion"));
  if (style) style->setParent(qApp);
  return style;
}

}  // namespace

QStyle* three_d_style() {
  static QStyle* style = make_style("Fusion");
  return style;
}

QStyle* plain_style() {
  static QStyle* style = make_style("Windows");
  return style;
}

QPalette three_d_palette() {
  // The light grey of the old 3-D controls, a shade lighter for the faces.
  const QColor face(0xc0, 0xc0, 0xc0);
  QPalette p(face);
  p.setColor(QPalette::Window, face);
  p.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xf0, 0xf0, 0xf0));
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::Light, Qt::white);
  p.setColor(QPalette::Midlight, QColor(0xdf, 0xdf, 0xdf));
  p.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
  p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
  p.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::Base, face);
  // Roles a desktop theme would otherwise fill with its own colours.
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff));
  p.setColor(QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
  p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
  return p;
}

QPalette look_palette(Dialog_Look look) {
  if (look == Dialog_Look::three_d) return three_d_palette();
  QStyle* style = plain_style();
  return style ? style->standardPalette() : QPalette();
}

void apply_3d_style(QWidget* control) {
  if (QStyle* style = three_d_style()) control->setStyle(style);
}

void apply_look(QWidget* root, Dialog_Look look) {
  QStyle* style = look == Dialog_Look::three_d ? three_d_style() : plain_style();
  if (!style) return;
  root->setStyle(style);
  root->setPalette(look_palette(look));
  root->setAutoFillBackground(true);
  for (QWidget* child : root->findChildren<QWidget*>()) child->setStyle(style);
}

void install_application_look() {
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
  // One grey look for every window: a dark desktop theme would otherwise
  // darken the output windows, the help and the title bars beside the grey
  // element and medium windows.
  QApplication::setPalette(three_d_palette());
}
