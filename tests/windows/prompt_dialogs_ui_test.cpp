// SPDX-License-Identifier: MIT
// The prompts as the eye reads them: the roughness table in columns with
// whole rows, and one-line labels that show their whole text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <set>

#include "prompts/prompt_rules.h"
#include "shell/start_dialog.h"
#include "widgets/dialog_3d.h"
#include "windows/branch_flow_dialog.h"
#include "windows/roughness_dialog.h"
#include "windows/selection_dialogs.h"
#include "support/keys_ui.h"
#include "support/modal_watch_ui.h"

namespace {

TEST(Roughness_Table, ColumnsLineUpInSightAndEveryRowShownIsWhole) {
  Modal_Watch watch;
  watch.expect_dialog("Rauhigkeitswerte von Rohrleitungen", [](QDialog& table) {
    auto* rows = table.findChild<QListWidget*>(QStringLiteral("control_101"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), static_cast<int>(Roughness_Table.size()));
    // Material at the left, the condition (where there is one) and the range
    // each in one column for all 42 rows, none running into the next.
    std::set<qreal> conditions, ranges;
    for (int r = 0; r < rows->count(); ++r) {
      SCOPED_TRACE(rows->item(r)->text().toStdString());
      const std::vector<Tab_Segment> texts = tab_segments(*rows, r);
      ASSERT_GE(texts.size(), 2u);
      ASSERT_LE(texts.size(), 3u);
      EXPECT_EQ(texts.front().x, 0);
      if (texts.size() == 3) conditions.insert(texts[1].x);
      ranges.insert(texts.back().x);
      for (std::size_t i = 0; i + 1 < texts.size(); ++i) EXPECT_LT(texts[i].x + texts[i].width, texts[i + 1].x);
      EXPECT_LE(texts.back().x + texts.back().width + 2 * Tab_Text_Margin, rows->viewport()->width())
          << "the range is cut off";
    }
    EXPECT_EQ(conditions.size(), 1u);
    EXPECT_EQ(ranges.size(), 1u);
    // The row 39 of stoneware has no condition; its range stands with the others.
    EXPECT_EQ(tab_segments(*rows, 39).size(), 2u);

    const int row = rows->sizeHintForRow(0);
    EXPECT_EQ(rows->viewport()->height() % row, 0) << "a row cut in half at the bottom";
    EXPECT_GE(rows->viewport()->height() / row, 10);
    const QPushButton* take_over = table.findChild<QPushButton*>(QStringLiteral("control_1"));
    ASSERT_NE(take_over, nullptr);
    EXPECT_LT(rows->geometry().bottom(), take_over->geometry().top());
    click_button(table, "Abbruch");
  });
  QLineEdit prompt_field;
  run_dialog<Roughness_Table_Dialog>(nullptr, Roughness_Table_Template, prompt_field);
  EXPECT_EQ(watch.pending(), 0u);
  settle();
}

// A label one line high shows all of its text on that line, inside its dialog.
TEST(Prompt_Labels, OneLineLabelsShowTheirWholeText) {
  std::vector<const Dialog_Template*> templates{&Roughness_Prompt_Template, &Roughness_Table_Template,
                                                &Branch_Flow_Template, &Start_Dialog_Template, &About_Box_Template};
  for (Element_Group g = 1; g < 10; ++g) templates.push_back(&selection_template(g));
  int checked = 0;
  for (const Dialog_Template* t : templates) {
    Template_Dialog dialog(nullptr, *t);
    for (const Control_Template& c : t->controls) {
      auto* label = qobject_cast<QLabel*>(dialog.control(c.id));
      if (!label || c.kind != Control_Kind::label) continue;
      const QFontMetrics metrics(label->font());
      if (label->height() >= 2 * metrics.lineSpacing()) continue;
      SCOPED_TRACE(std::string(t->name) + ": " + std::string(c.text));
      QString shown = label->text();
      shown.remove(QLatin1Char('&'));
      EXPECT_LE(metrics.horizontalAdvance(shown), label->contentsRect().width());
      EXPECT_FALSE(label->wordWrap());
      EXPECT_TRUE(dialog.rect().contains(label->geometry()));
      ++checked;
    }
  }
  EXPECT_GT(checked, 5);
}

TEST(Prompt_Labels, TheBranchFlowUnitReadsCubicMetresPerHourBesideItsField) {
  Template_Dialog dialog(nullptr, Branch_Flow_Template);
  QLabel* unit = nullptr;
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text() == QStringLiteral("m^3/h")) unit = label;
  ASSERT_NE(unit, nullptr);
  EXPECT_GE(unit->contentsRect().width(), unit->fontMetrics().horizontalAdvance(QStringLiteral("m^3/h")));
  EXPECT_FALSE(unit->geometry().intersects(dialog.edit(Branch_Flow_Field)->geometry()));
}

}  // namespace
