// SPDX-License-Identifier: MIT
// The help "zavro.hlp": German pages of the program's own, with an index.
#pragma once

#include <QWidget>
#include <string_view>

class QTextBrowser;
class Template_Dialog;

// The page that explains the dialog of that template name; the index for
// one without a page of its own.
QString help_page(std::string_view template_name);

// F1 in a dialog: its page in a help window of the dialog's own (a modal
// dialog blocks every other window), reused while the dialog is open.
void show_dialog_help(Template_Dialog& dialog);
// The same with a page for a dialog without a template: a message box, a
// file dialog.
void show_help_over(QWidget& dialog, const QString& page);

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
