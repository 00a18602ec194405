// SPDX-License-Identifier: MIT
#include "support/frame_fixture_ui.h"

#include <QApplication>
#include <QProcess>

#include "element/catalogue.h"
#include "model/session.h"
#include "windows/element_window.h"
#include "windows/medium_window.h"
#include "support/keys_ui.h"

// Drives the main frame as a user would: texts go into the fields, F3 starts the calculation and a
// watch answers the boxes that appear. The expected boxes are registered with the watch before the
// key is pressed, and press_f3 then waits until none is pending. The watch is created after the
// frame and destroyed before it.
void Frame_Test::SetUp() {
  frame = std::make_unique<Main_Frame>(Main_Frame::Options{false});
  frame->show();
  frame->activateWindow();
  settle();
  watch = std::make_unique<Modal_Watch>();
}

void Frame_Test::TearDown() {
  watch.reset();
  frame.reset();
  settle();
}

QLineEdit* Frame_Test::element_field(int n) const { return frame->element_window()->field(n); }

QLineEdit* Frame_Test::medium_field(Medium_Field field) const { return frame->medium_window()->field(field); }

void Frame_Test::press_f3() {
  // Offscreen, a closed box does not hand the activation back.
  frame->activateWindow();
  settle();
  // With no focused widget the key is sent to the frame itself.
  press_key(QApplication::focusWidget() ? nullptr : frame.get(), Qt::Key_F3);
  EXPECT_TRUE(watch->wait_until_done()) << watch->pending() << " boxes did not appear";
  settle();
}

void fill_and_click(QDialog& dialog, const std::string& text, const std::string& button) {
  // A missing field is reported as a failure, but the button is still clicked.
  if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("control_101")))
    field->setText(QString::fromStdString(text));
  else ADD_FAILURE() << "no field 101 in " << dialog.windowTitle().toStdString();
  if (!click_button(dialog, button)) ADD_FAILURE() << "no button " << button;
}

void Frame_Test::expect_roughness_prompt(const std::string& text) {
  // The text is captured by value because the lambda runs after this function has returned.
  watch->expect_dialog("Rauhigkeitswerte", [text](QDialog& d) { fill_and_click(d, text, "OK"); });
}

void Frame_Test::calculate_typed(Element_Selection s, const Typed_Run& run) {
  select_element(frame->session(), s);
  // Rebuilt after the selection changes, so that the fields filled below belong to s.
  frame->rebuild_element_window();
  settle();
  // Index 0 is field 1, and an empty text leaves the field as it is: {"", "50"} sets only field 2.
  for (std::size_t i = 0; i < run.fields.size(); ++i)
    if (!run.fields[i].isEmpty()) element_field(static_cast<int>(i) + 1)->setText(run.fields[i]);
  medium_field(Medium_Field::volume_flow)->setText(run.flow);
  // An empty roughness registers no prompt here, which leaves the caller free to expect a
  // cancelled one beforehand.
  if (s.group == 1 && !run.roughness.empty()) expect_roughness_prompt(run.roughness);
  if (is_branch_piece(s))
    watch->expect_dialog("Achtung!", [answer = run.branch_flow](QDialog& d) { fill_and_click(d, answer, "OK"); });
  if (choice_definition(s.group, s.kind).mode == Choice_Mode::surface_question)
    watch->expect_message("Achtung", std::string(Surface_Question_Text), run.surface);
  press_f3();
}

void Frame_Test::expect_roughness_prompt_cancelled() {
  watch->expect_dialog("Rauhigkeitswerte", [](QDialog& d) { click_button(d, "Abbruch"); });
}

std::string calc_report(const std::vector<std::string>& arguments) {
  QProcess process;
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  process.start(QStringLiteral(ZAVROLIN_CALC_EXE), args);
  // A failed start or a run over 20 seconds yields this text in place of the report.
  if (!process.waitForFinished(20000)) return "(zavrolin-calc did not finish)";
  return process.readAllStandardOutput().toStdString();
}
