// SPDX-License-Identifier: MIT
// A shown frame without the start dialog, active, with a watch for the
// boxes and prompts of the test.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "shell/main_frame.h"
#include "support/modal_watch_ui.h"

class Frame_Test : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Field n of the element window, a field of the medium window.
  QLineEdit* element_field(int n) const;
  QLineEdit* medium_field(Medium_Field field) const;
  // F3 as the user presses it, then waits for every expected box.
  void press_f3();
  // The roughness prompt answered with text (OK), or cancelled.
  void expect_roughness_prompt(const std::string& text = "0,1");
  void expect_roughness_prompt_cancelled();

  // A calculation as the user types it, and the answers to its questions.
  struct Typed_Run {
    std::vector<QString> fields;  // element fields from 1; the kind's defaults beyond
    QString flow = QStringLiteral("10");
    std::string roughness = "0,1";  // empty: the run asks for none (laminar)
    std::string branch_flow = "4";
    std::string surface = "Ja";
  };
  // Selects s, types the texts and presses F3, answering each question the
  // kind asks.
  void calculate_typed(Element_Selection s, const Typed_Run& run);

  std::unique_ptr<Main_Frame> frame;
  std::unique_ptr<Modal_Watch> watch;
};

// The report zavrolin-calc prints for these arguments.
std::string calc_report(const std::vector<std::string>& arguments = {});

// Fills field 101 of a dialog and clicks the button.
void fill_and_click(QDialog& dialog, const std::string& text, const std::string& button);
