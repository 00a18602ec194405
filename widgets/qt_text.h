// SPDX-License-Identifier: MIT
// The engine's texts (UTF-8, '\r' or "\r\n" for a line break) as Qt takes them.
#pragma once

#include <QString>
#include <string_view>

// A UTF-8 text as a QString.
inline QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text as a label or a message box shows it: '\r' and "\r\n" become line breaks.
QString label_text(std::string_view text);

// Text without its mnemonic marks: "&1. Rohr" as "1. Rohr", "&&" as "&".
QString without_mnemonics(const QString& text);

// A label's text as the name of the field it stands for, as a screen reader
// says it: without the mnemonic marks, the leading "1. " and the trailing
// colon, its lines on one ("&1. Rohrdurchmesser D in mm:" gives
// "Rohrdurchmesser D in mm").
QString field_name(const QString& label);
