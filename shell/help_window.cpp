// SPDX-License-Identifier: MIT
#include "shell/help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "widgets/picture.h"
#include "widgets/screen_placement.h"

Help_Window::Help_Window(QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("Zavrolin-Hilfe"));
  setWindowIcon(program_icon(QStringLiteral("agesamt_ico")));
  browser_->setSearchPaths({QStringLiteral(":/help")});
  browser_->setOpenExternalLinks(false);

  auto* index = new QPushButton(QStringLiteral("&Inhalt"), this);
  auto* back = new QPushButton(QStringLiteral("&Zurück"), this);
  auto* close_button = new QPushButton(QStringLiteral("&Schließen"), this);
  connect(index, &QPushButton::clicked, this, &Help_Window::show_index);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  back->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(index);
  buttons->addWidget(back);
  buttons->addStretch();
  buttons->addWidget(close_button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  resize(560, 480);
}

void Help_Window::show_index() {
  browser_->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
  browser_->clearHistory();
  if (!isVisible()) place_over_owner();
  show();
  raise();
  activateWindow();
}

void Help_Window::show_page(const QString& page) {
  browser_->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
  if (!isVisible()) place_over_owner();
  show();
  raise();
  activateWindow();
}

void Help_Window::place_over_owner() {
  QWidget* owner = parentWidget();
  const QMargins decoration = window_decoration(owner);
  // No larger than the screen has room for, and centred over the frame.
  resize(size().boundedTo(available_area(owner).size().shrunkBy(decoration)));
  const QSize frame = size().grownBy(decoration);
  const QPoint corner = owner ? owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2)
                              : available_area(nullptr).topLeft();
  place_on_screen(*this, corner, owner);
}
