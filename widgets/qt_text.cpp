// SPDX-License-Identifier: MIT
#include "widgets/qt_text.h"

QString label_text(std::string_view text) {
  QString result = qtext(text);
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}
