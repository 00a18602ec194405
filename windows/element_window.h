// SPDX-License-Identifier: MIT
// The element window: heading, picture, the kind's label-field pairs and its
// two-option choice, built for the current selection.
#pragma once

#include <array>

#include "element/catalogue.h"
#include "widgets/picture.h"
#include "widgets/window_3d.h"

class QGroupBox;
class QRadioButton;
struct Session;

inline constexpr int Element_Heading = 507;
inline constexpr int First_Option_Button = 513;
inline constexpr int Second_Option_Button = 514;
inline constexpr int Element_Label_Base = 1200;  // label n is 1200 + n
inline constexpr int Element_Field_Base = 519;   // field n is 519 + n

class Element_Window : public Window_3D {
  Q_OBJECT

 public:
  // Makes the session's selection current (its defaults go into the inputs)
  // and builds the window for it.
  explicit Element_Window(Session& session);

  Element_Selection selection() const { return selection_; }
  // Field n (1 to 4), or nullptr when the kind has no such field.
  QLineEdit* field(int n) const;
  QLabel* field_label(int n) const;
  QRadioButton* first_option() const { return first_option_; }
  QRadioButton* second_option() const { return second_option_; }
  QGroupBox* choice_frame() const { return choice_frame_; }
  QLabel* heading() const { return heading_; }
  // Where the picture is drawn, in client pixels.
  static QRect picture_area() { return {75, 20, 100, 100}; }
  bool has_picture() const { return picture_.is_valid(); }

  // The window's own setup: Field_Font, the first option checked, the
  // Title_Font on the heading, the focus into field 1.
  void set_up();
  // Focus to the window, then to field n; false when there is none.
  bool focus_field(int n);

 private:
  void paint_picture(QPainter& painter);

  Element_Selection selection_;
  Picture picture_;  // parsed once for the window's selection
  QLabel* heading_ = nullptr;
  std::array<QLabel*, Max_Fields> labels_{};
  std::array<QLineEdit*, Max_Fields> fields_{};
  QGroupBox* choice_frame_ = nullptr;
  QRadioButton* first_option_ = nullptr;
  QRadioButton* second_option_ = nullptr;
};
