// SPDX-License-Identifier: MIT
#include "widgets/field_filter.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <string>

#include "core/text.h"

namespace {

// Takes every text, less its control characters and the characters past the
// capacity; the cursor stays after what was typed or pasted.
class Field_Filter : public QValidator {
 public:
  using QValidator::QValidator;

  std::size_t capacity = 0;  // characters; 0 for no limit

  State validate(QString& input, int& position) const override {
    QString kept = without_control_characters(input);
    if (kept.size() != input.size()) {
      position = static_cast<int>(without_control_characters(input.left(position)).size());
      input = std::move(kept);
    }
    if (capacity > 0) keep_within_capacity(input, position);
    return Acceptable;
  }

 private:
  // What was typed or pasted ends at the cursor: the characters past the
  // capacity go from there, as a field refuses what does not fit.
  void keep_within_capacity(QString& input, int& position) const {
    const std::string before = input.left(position).toStdString();
    const std::string after = input.mid(position).toStdString();
    const std::size_t after_length = std::min(text_length(after), capacity);
    if (text_length(before) + after_length <= capacity) return;
    const QString kept_before = QString::fromStdString(text_left(before, capacity - after_length));
    position = static_cast<int>(kept_before.size());
    input = kept_before + QString::fromStdString(text_left(after, after_length));
  }
};

}  // namespace

void keep_out_control_characters(QLineEdit& field) { field.setValidator(new Field_Filter(&field)); }

void limit_characters(QLineEdit& field, int characters) {
  auto* filter = const_cast<Field_Filter*>(dynamic_cast<const Field_Filter*>(field.validator()));
  if (!filter || characters <= 0) return;
  filter->capacity = static_cast<std::size_t>(characters);
  // Qt counts UTF-16 units, two for a character beyond U+FFFF: its own
  // limit, twice the characters, never cuts into the ones that fit.
  field.setMaxLength(2 * characters);
}

int field_capacity(const QLineEdit& field) {
  const auto* filter = dynamic_cast<const Field_Filter*>(field.validator());
  return filter ? static_cast<int>(filter->capacity) : 0;
}

QString without_control_characters(const QString& text, bool keep_layout) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text)
    if (!is_control_character(c.unicode()) || (keep_layout && is_layout_character(c.unicode()))) kept += c;
  return kept;
}
