// SPDX-License-Identifier: MIT
#include "windows/element_window.h"

#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>

#include "element/catalogue.h"
#include "model/output_window_list.h"
#include "model/session.h"
#include "widgets/look.h"
#include "widgets/picture.h"
#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"

// Builds the window for one pipe element from the catalogue: heading, up to Max_Fields label and
// field pairs, and a two-option choice where the kind has one. The selection is copied from the
// session first, since the picture and each catalogue lookup depend on it. The layout is fixed at
// construction, so another element needs a new window. Fields and options that the kind lacks stay
// nullptr, and the accessors pass that on. Fonts, the checked option and the focus come later, in
// set_up.
Element_Window::Element_Window(Session& session)
    : Window_3D(QStringLiteral("Rohrleitungselement"), QStringLiteral("ele_ico")),
      selection_(session.selection),
      picture_(element_bitmap_id(selection_.group, selection_.kind)) {
  select_element(session, selection_);

  heading_ = new Static_3D(qtext(element_title(selection_.group, selection_.kind)), nullptr);
  add_control(Element_Heading, heading_, {10, 2, 500, 16});

  const auto definitions = field_definitions(selection_.group, selection_.kind);
  // Bounded by the slots as well as the definitions, so a longer catalogue entry cannot write past
  // the arrays.
  for (std::size_t i = 0; i < definitions.size() && i < fields_.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    // Each pair sits 30 pixels below the last: the third has step 60, so its label is at 70 and
    // its field at 65.
    const int step = 30 * static_cast<int>(i);
    auto* label = new Static_3D(qtext(definitions[i].label), nullptr);
    labels_[i] = label;
    add_control(Element_Label_Base + n, labels_[i], {280, 10 + step, 210, 16});
    fields_[i] = new Edit_3D(qtext(definitions[i].default_text), Field_Text_Capacity, nullptr);
    add_control(Element_Field_Base + n, fields_[i], {505, 5 + step, 50, 25});
    label->name_field(*fields_[i]);
  }

  const Choice_Definition& choice = choice_definition(selection_.group, selection_.kind);
  // In any other mode no choice is built, and the frame and both options stay nullptr.
  if (choice.mode == Choice_Mode::radio_upper || choice.mode == Choice_Mode::radio_lower) {
    const int top = choice.mode == Choice_Mode::radio_upper ? 50 : 62;
    choice_frame_ = new QGroupBox(qtext(choice.title));
    // The title's box is cut at the font's ascent: the dots of "Ö" need room.
    choice_frame_->setStyleSheet(QStringLiteral("QGroupBox::title { padding-top: 3px; }"));
    add_control(0, choice_frame_, {280, top, 200, 70});
    first_option_ = new QRadioButton(qtext(choice.first_option));
    add_control(First_Option_Button, first_option_, {310, top + 20, 150, 20});
    second_option_ = new QRadioButton(qtext(choice.second_option));
    add_control(Second_Option_Button, second_option_, {310, top + 40, 150, 20});
    // Beneath its siblings, so that the frame does not cover the option buttons placed over its
    // area.
    choice_frame_->lower();
  }

  client()->paint = [this](QPainter& painter) { paint_picture(painter); };
  const Window_Rect place = Window_Places::element_window(screen_fonts().caption_excess);
  setGeometry(place.x, place.y, place.width, place.height);
}

QLineEdit* Element_Window::field(int n) const {
  // Fields count from 1 and slots from 0. A number in range whose slot was not filled also gives
  // nullptr.
  return n >= 1 && n <= Max_Fields ? fields_[static_cast<std::size_t>(n - 1)] : nullptr;
}

QLabel* Element_Window::field_label(int n) const {
  return n >= 1 && n <= Max_Fields ? labels_[static_cast<std::size_t>(n - 1)] : nullptr;
}

void Element_Window::set_up() {
  // The list holds nullptr for whatever the kind lacks, so apply_field_font has to cope with such
  // entries.
  apply_field_font({labels_[0], labels_[1], labels_[2], labels_[3], fields_[0], fields_[1], fields_[2], fields_[3],
                    first_option_, second_option_, choice_frame_});
  if (first_option_) first_option_->setChecked(true);
  heading_->setFont(screen_fonts().title_font);
  focus_field(1);
}

bool Element_Window::focus_field(int n) { return focus_control(field(n)); }

void Element_Window::paint_picture(QPainter& painter) { picture_.draw(painter, picture_area(), false); }
