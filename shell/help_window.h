// SPDX-License-Identifier: MIT
// The help "zavro.hlp": German pages of the program's own, with an index.
#pragma once

#include <QWidget>

class QTextBrowser;

class Help_Window : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, kept above its owner.
  explicit Help_Window(QWidget* owner);
  // Shows the index page and brings the window forward.
  void show_index();
  // Shows a page of the help ("gesamt.html") and brings the window forward.
  void show_page(const QString& page);
  QTextBrowser* browser() const { return browser_; }

 private:
  // Over the middle of the owner, inside the screen's available area.
  void place_over_owner();

  QTextBrowser* browser_;
};
