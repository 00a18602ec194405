// SPDX-License-Identifier: MIT
#include "windows/medium_window.h"

#include "model/output_window_list.h"
#include "widgets/qt_text.h"
#include "widgets/screen_fonts.h"

namespace {

// Builds the medium window from the Medium_Fields table: each entry becomes a label and an edit
// field, placed by place_of and added under numbers computed from the field. The accessors find
// the controls again by these numbers, and the later methods go through the accessors, so they
// depend on the constructor having added every control.
struct Place {
  QRect label, field;
};

// Label and field places, in client pixels.
Place place_of(Medium_Field field) {
  switch (field) {
    case Medium_Field::name: return {{10, 7, 120, 20}, {150, 2, 150, 25}};
    case Medium_Field::volume_flow: return {{310, 7, 250, 20}, {510, 2, 50, 25}};
    case Medium_Field::density: return {{10, 35, 200, 20}, {150, 30, 50, 25}};
    // Viscosity takes the return after the switch, which also gives the function a result on every
    // path.
    case Medium_Field::viscosity: break;
  }
  return {{310, 35, 250, 20}, {510, 30, 50, 25}};
}

}  // namespace

Medium_Window::Medium_Window() : Window_3D(QStringLiteral("Fördermedium"), QStringLiteral("med_ico")) {
  for (const Medium_Field_Definition& definition : Medium_Fields) {
    const Place place = place_of(definition.field);
    auto* label = new Static_3D(qtext(definition.label), nullptr);
    auto* field = new Edit_3D(qtext(definition.initial_text), definition.capacity, nullptr);
    // Both numbers follow from the enum value: 0 gives label 1205 and field 508, 1 gives 1206 and
    // 509.
    add_control(medium_label_control(definition.field), label, place.label);
    add_control(medium_field_control(definition.field), field, place.field);
    label->name_field(*field);
  }
  const Window_Rect rect = Window_Places::medium_window(screen_fonts().caption_excess);
  setGeometry(rect.x, rect.y, rect.width, rect.height);
}

QLineEdit* Medium_Window::field(Medium_Field field) const {
  // The cast gives null when the control is not a line edit.
  return qobject_cast<QLineEdit*>(control(medium_field_control(field)));
}

QLabel* Medium_Window::field_label(Medium_Field field) const {
  return qobject_cast<QLabel*>(control(medium_label_control(field)));
}

void Medium_Window::show_medium_texts(const Medium_Data& medium) {
  // Replaces whatever was typed in these three fields.
  field(Medium_Field::density)->setText(QString::fromStdString(medium.density_text));
  field(Medium_Field::viscosity)->setText(QString::fromStdString(medium.viscosity_text));
  field(Medium_Field::name)->setText(QString::fromStdString(medium.medium_name));
}

void Medium_Window::set_up() {
  for (const Medium_Field_Definition& definition : Medium_Fields)
    apply_field_font({field_label(definition.field), field(definition.field)});
}

bool Medium_Window::focus_field(Medium_Field which) { return focus_control(field(which)); }
