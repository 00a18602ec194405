// SPDX-License-Identifier: MIT
#include "widgets/field_filter.h"

#include <QLineEdit>
#include <QValidator>

#include "core/text.h"

namespace {

// Takes every text, less its control characters; the cursor stays after
// what was typed or pasted.
class Without_Control_Characters : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& position) const override {
    QString kept = without_control_characters(input);
    if (kept.size() != input.size()) {
      position = static_cast<int>(without_control_characters(input.left(position)).size());
      input = std::move(kept);
    }
    return Acceptable;
  }
};

}  // namespace

void keep_out_control_characters(QLineEdit& field) { field.setValidator(new Without_Control_Characters(&field)); }

QString without_control_characters(const QString& text, bool keep_layout) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text)
    if (!is_control_character(c.unicode()) || (keep_layout && is_layout_character(c.unicode()))) kept += c;
  return kept;
}
