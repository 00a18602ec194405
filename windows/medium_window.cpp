// SPDX-License-Identifier: MIT
#include "windows/medium_window.h"

#include <QMdiArea>

#include "model/output_window_list.h"
#include "widgets/screen_fonts.h"

namespace {

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct Place {
  QRect label, field;
};

// Label and field places of 508 to 511, in client pixels.
Place place_of(int id) {
  switch (id) {
    case Medium_Name_Field: return {{10, 7, 120, 20}, {150, 2, 150, 25}};
    case Volume_Flow_Field: return {{310, 7, 250, 20}, {510, 2, 50, 25}};
    case Density_Field: return {{10, 35, 200, 20}, {150, 30, 50, 25}};
    default: return {{310, 35, 250, 20}, {510, 30, 50, 25}};
  }
}

}  // namespace

Medium_Window::Medium_Window() : Window_3D(QStringLiteral("Fördermedium"), QStringLiteral("med_ico")) {
  for (const Medium_Field_Definition& definition : Medium_Fields) {
    const Place place = place_of(definition.id);
    add_control(definition.label_id, new Static_3D(qtext(definition.label), nullptr), place.label);
    add_control(definition.id, new Edit_3D(qtext(definition.initial_text), definition.capacity, nullptr), place.field);
  }
  const Window_Rect rect = Window_Places::medium_window(screen_fonts().caption_excess);
  setGeometry(rect.x, rect.y, rect.width, rect.height);
}

QLineEdit* Medium_Window::field(int id) const { return qobject_cast<QLineEdit*>(control(id)); }

QLabel* Medium_Window::field_label(int id) const { return qobject_cast<QLabel*>(control(medium_field(id).label_id)); }

void Medium_Window::show_medium_texts(const Medium_Data& medium) {
  field(Density_Field)->setText(QString::fromStdString(medium.density_text));
  field(Viscosity_Field)->setText(QString::fromStdString(medium.viscosity_text));
  field(Medium_Name_Field)->setText(QString::fromStdString(medium.medium_name));
}

void Medium_Window::set_up() {
  for (const Medium_Field_Definition& definition : Medium_Fields)
    apply_field_font({control(definition.label_id), control(definition.id)});
}

bool Medium_Window::focus_field(int id) {
  QLineEdit* target = field(id);
  if (!target) return false;
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
  target->setFocus(Qt::OtherFocusReason);
  return true;
}
