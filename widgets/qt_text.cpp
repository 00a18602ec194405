// SPDX-License-Identifier: MIT
#include "widgets/qt_text.h"

#include <QRegularExpression>

// Prepares engine texts and labels for Qt; field_name strips the mnemonic marks first, so that a
// number behind a '&' stands at the start where its pattern looks.
QString label_text(std::string_view text) {
  QString result = qtext(text);
  // Pairs go first, or each "\r\n" would end as two line breaks.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}

QString without_mnemonics(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Drops the mark and keeps what follows, even another '&'; a lone '&' at the end stays.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

QString field_name(const QString& label) {
  static const QRegularExpression numbering(QStringLiteral("^\\d+\\.\\s+"));
  QString name = without_mnemonics(label).simplified();
  name.remove(numbering);
  while (name.endsWith(QLatin1Char(':'))) name.chop(1);
  return name.trimmed();
}
