// SPDX-License-Identifier: MIT
#include "shell/help_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <string>

#include "widgets/dialog_3d.h"
#include "widgets/picture.h"
#include "widgets/screen_placement.h"

// Chooses the help page for a dialog and shows it in a window around a text browser.
// show_dialog_help maps the dialog's template name to a page, with the index as fallback, and
// show_help_over finds or makes the help window that belongs to that dialog. Pages requested by
// the program go through show_page, which loads them from the compiled-in resources and starts a
// new history. Links inside a page are followed by the browser itself, and these fill the history
// that the back button walks.
QString help_page(std::string_view template_name) {
  struct Page {
    std::string_view name;
    const char* page;
  };
  static constexpr Page Pages[] = {
      {"GERADE", "elemente.html"},
      {"EINLAUF", "elemente.html"},
      {"QUERSCHNITT", "elemente.html"},
      {"UMLENKUNGEN", "elemente.html"},
      {"VERZWEIGUNG", "elemente.html"},
      {"DEHNUNG", "elemente.html"},
      {"ABSPERRUNGEN", "elemente.html"},
      {"RUECKSCHLAG", "elemente.html"},
      {"DROSSEL", "elemente.html"},
      {"DIALOG_WASSER", "medium.html"},
      {"DIALOG_MEDIEN", "medium.html"},
      {"RAUHIGKEIT_DIALOG1", "rauhigkeit.html"},
      {"RAUHIGKEIT_DIALOG2", "rauhigkeit.html"},
      {"VOLUMENSTROM", "rauhigkeit.html"},
      {"NENNWEITE", "rechner.html#nennweite"},
      {"FOERDERHOEHE", "rechner.html#foerderhoehe"},
      {"W_IN_V", "rechner.html#w-in-v"},
      {"V_IN_W", "rechner.html#v-in-w"},
      {"VISKO", "rechner.html#visko"},
      {"GESAMTDRUCKVERLUST", "gesamt.html"},
  };
  std::string upper(template_name);
  // The table is in capitals, so "Visko" finds rechner.html#visko too. The parameter is unsigned
  // char because toupper is undefined for negative values, which a plain char above 127 can be.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const Page& p : Pages)
    if (p.name == upper) return QString::fromLatin1(p.page);
  return QStringLiteral("index.html");
}

void show_dialog_help(Template_Dialog& dialog) { show_help_over(dialog, help_page(dialog.dialog_template().name)); }

void show_help_over(QWidget& dialog, const QString& page) {
  // Only direct children count, so the help window of a dialog nested in this one is not picked
  // up.
  auto* help = dialog.findChild<Help_Window*>(QString(), Qt::FindDirectChildrenOnly);
  if (!help) {
    help = new Help_Window(&dialog);
    // Closing deletes the window, and a later F1 makes a new one. Main_Frame leaves this attribute
    // unset and deletes its help window itself.
    help->setAttribute(Qt::WA_DeleteOnClose);
  }
  help->show_page(page);
}

Help_Window::Help_Window(QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("Zavrolin-Hilfe"));
  setWindowIcon(program_icon(QStringLiteral("agesamt_ico")));
  browser_->setSearchPaths({QStringLiteral(":/help")});
  browser_->setOpenExternalLinks(false);
  browser_->setAccessibleName(QStringLiteral("Hilfetext"));

  auto* index = new QPushButton(QStringLiteral("&Inhalt"), this);
  auto* back = new QPushButton(QStringLiteral("&Zurück"), this);
  auto* close_button = new QPushButton(QStringLiteral("&Schließen"), this);
  connect(index, &QPushButton::clicked, this, &Help_Window::show_index);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  // Nothing has been shown yet; from here on the backwardAvailable signal keeps the button in
  // step.
  back->setEnabled(false);
  // Escape closes the help, as it closes a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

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

void Help_Window::show_index() { show_page(QStringLiteral("index.html")); }

void Help_Window::show_page(const QString& page) {
  browser_->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
  // Must follow setSource: the requested page becomes the start, and the back button cannot return
  // to the page of an earlier request.
  browser_->clearHistory();
  // A window already open stays where the user has moved it.
  if (!isVisible()) place_over_owner();
  show();
  raise();
  activateWindow();
}

void Help_Window::place_over_owner() {
  QWidget* owner = parentWidget();
  // The owner's decoration stands in for this window's own, which is not known before it is shown.
  const QMargins decoration = window_decoration(owner);
  // No larger than the screen has room for, and centred over the frame.
  resize(size().boundedTo(available_area(owner).size().shrunkBy(decoration)));
  const QSize frame = size().grownBy(decoration);
  // Centres the whole frame, title bar included. With the owner's centre at (800, 500) and margins
  // of 4 at the sides and bottom and 30 on top, 560 x 480 grows to 568 x 514 and the corner is
  // (516, 243).
  const QPoint corner = owner ? owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2)
                              : available_area(nullptr).topLeft();
  place_on_screen(*this, corner, owner);
}
