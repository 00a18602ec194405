// SPDX-License-Identifier: MIT
// The program at home on the desktop: Qt's own texts in German.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

#include "shell/app.h"

namespace {

// The texts of a menu's actions without their shortcut part.
QStringList action_texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  return texts;
}

TEST(Qt_German, ContextMenusOfFieldsAndReportsAreGerman) {
  QLineEdit field;
  std::unique_ptr<QMenu> field_menu(field.createStandardContextMenu());
  QPlainTextEdit report;
  std::unique_ptr<QMenu> report_menu(report.createStandardContextMenu());
  QTextEdit rich;
  std::unique_ptr<QMenu> rich_menu(rich.createStandardContextMenu());
  for (const QMenu* menu : {field_menu.get(), report_menu.get(), rich_menu.get()}) {
    const QStringList texts = action_texts(menu);
    SCOPED_TRACE(texts.join(QLatin1Char('|')).toStdString());
    for (const char* german : {"&Rückgängig", "&Kopieren", "Alles auswählen"})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(german))) << german;
    for (const char* english : {"&Undo", "&Copy", "Select All"}) EXPECT_FALSE(texts.contains(QLatin1String(english)));
  }
}

TEST(Qt_German, SubWindowSystemMenuAndStandardButtonsAreGerman) {
  QMdiArea area;
  QMdiSubWindow* window = area.addSubWindow(new QWidget);
  const QStringList menu = action_texts(window->systemMenu());
  SCOPED_TRACE(menu.join(QLatin1Char('|')).toStdString());
  for (const char* german : {"Wieder&herstellen", "Ver&schieben", "Schl&ießen"})
    EXPECT_TRUE(menu.contains(QString::fromUtf8(german))) << german;

  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

}  // namespace
