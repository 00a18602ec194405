// SPDX-License-Identifier: MIT
// Printing a report on the system's default printer (command 701) and saving
// it as a PDF file: the same page, drawn by paint_report.
#pragma once

#include <QString>
#include <string>

class Frame_Commands;
class QWidget;

inline constexpr const char* No_Printer_Text = "Der Drucker läßt sich nicht öffnen";

// Prints the report on the default printer, as one job named "Zavrolin".
// Without a default printer (or one that cannot be opened) the message
// No_Printer_Text, without owner; a job the printer does not take ends with
// a message too. The wait cursor shows while the page is handed over.
void print_report(const std::string& report);

// Writes the report as a PDF to path with the given document title: through
// a temporary file beside it, so a failed write leaves no partial file (and
// an old file as it was). The German reason when it fails, else empty.
QString write_report_pdf(const std::string& report, const QString& path, const QString& title);

// Binds 701 "&Drucken" and "Als &PDF speichern..." to the report of the
// frame's report window.
void register_print_commands(Frame_Commands& frame);
