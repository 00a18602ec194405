// SPDX-License-Identifier: MIT
// The screen's fields never take control characters: a paste of text with
// line breaks, tabs or terminal escapes keeps only the rest, in the element
// and medium windows and in the prompts, so the report keeps its lines.
#include <QClipboard>
#include <QGuiApplication>

#include "windows/commands.h"
#include "windows/output_window.h"
#include "support/frame_fixture_ui.h"
#include "support/keys_ui.h"

namespace {

using Field_Paste_Test = Frame_Test;

// Clears the field, gives it the focus and pastes text as "&Einfügen" does.
void paste_into(Main_Frame& frame, QLineEdit& field, const QString& text) {
  field.clear();
  field.setFocus();
  settle();
  QGuiApplication::clipboard()->setText(text);
  frame.command(Command::paste);
}

TEST_F(Field_Paste_Test, PastedControlCharactersAreLeftOut) {
  struct Case {
    const char* clipboard;
    const char* kept;
    int medium;  // 1: into the medium name, 0: into element field 1
    const char* why;
  };
  const Case cases[] = {
      {"150\r\n", "150", 0, "a number copied with its line break"},
      {"1\t5", "15", 0, "a cell pasted from a table"},
      {"\x1b[1m", "[1m", 0, "a terminal escape loses its ESC; the rest stays for the check to refuse"},
      {"a\rb\nc", "abc", 1, "CR and LF would break the report's lines"},
      {"Sole\xc2\x9b"
       "1m",
       "Sole1m", 1, "the C1 escape CSI"},
      {"Wasser\x7f", "Wasser", 1, "DEL"},
      {"Kühlsole äöüß", "Kühlsole äöüß", 1, "umlauts are no control characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QLineEdit* field = c.medium ? medium_field(Medium_Field::name) : element_field(1);
    paste_into(*frame, *field, QString::fromUtf8(c.clipboard));
    EXPECT_EQ(field->text().toStdString(), c.kept);
    EXPECT_EQ(field->cursorPosition(), field->text().size()) << "the cursor stays after the paste";
  }
}

TEST_F(Field_Paste_Test, APasteInTheMiddleKeepsTheCursorAfterIt) {
  QLineEdit* name = medium_field(Medium_Field::name);
  name->setText(QStringLiteral("Wasser"));
  name->setFocus();
  name->setCursorPosition(3);
  QGuiApplication::clipboard()->setText(QStringLiteral("\r\n-\t"));
  frame->command(Command::paste);
  EXPECT_EQ(name->text().toStdString(), "Was-ser");
  EXPECT_EQ(name->cursorPosition(), 4);
  name->setText(QStringLiteral("Öl\tdick"));
  EXPECT_EQ(name->text().toStdString(), "Öldick") << "a text set by the program is filtered too";
}

TEST_F(Field_Paste_Test, TheReportKeepsItsLinesAfterAHostilePaste) {
  paste_into(*frame, *medium_field(Medium_Field::name), QStringLiteral("Sole\r\nDichte:\t\t\t9"));
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& d) {
    auto* prompt = d.findChild<QLineEdit*>(QStringLiteral("control_101"));
    ASSERT_NE(prompt, nullptr);
    prompt->clear();
    prompt->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("0,1\n"));
    prompt->paste();
    EXPECT_EQ(prompt->text().toStdString(), "0,1") << "the prompt's field filters too";
    click_button(d, "OK");
  });
  press_f3();
  Output_Window* window = frame->current_output_window();
  ASSERT_NE(window, nullptr);
  const std::string report = window->report_text();
  EXPECT_NE(report.find("\t\t\tSoleDichte:9\r\n"), std::string::npos) << report;
  EXPECT_EQ(report, calc_report({"--medium", "SoleDichte:9", "--roughness", "0,1"}));
}

}  // namespace
