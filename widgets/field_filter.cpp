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
    QString kept;
    int removed_before_cursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
      if (!is_control_character(input[i].unicode())) kept += input[i];
      else if (i < position) ++removed_before_cursor;
    }
    if (kept.size() != input.size()) {
      input = kept;
      position -= removed_before_cursor;
    }
    return Acceptable;
  }
};

}  // namespace

void keep_out_control_characters(QLineEdit& field) { field.setValidator(new Without_Control_Characters(&field)); }
