// SPDX-License-Identifier: MIT
// The calculation run's way to the screen: the frame's windows, prompts and
// message boxes.
#pragma once

#include "model/host.h"

class Main_Frame;
class QLineEdit;

class Screen_Host : public Run_Host {
 public:
  explicit Screen_Host(Main_Frame& frame) : frame_(frame) {}

  std::string element_field_text(int n) override;
  bool first_option_checked() override;
  std::string medium_field_text(Medium_Field field) override;
  void show_message(const Message& message) override;
  bool ask_yes_no(const Message& message) override;
  void focus_field(Input_Field field, std::optional<Text_Selection> selection) override;
  std::optional<std::string> ask_roughness(Real diameter) override;
  std::optional<std::string> ask_branch_flow(Real volume_flow) override;
  void open_output_window() override;
  void close_current_output_window() override;
  void write_report(const std::string& report, const Loss_Result& result) override;

  // The window's edit control of the field, or nullptr.
  QLineEdit* field(Input_Field field) const;

 private:
  Main_Frame& frame_;
};
