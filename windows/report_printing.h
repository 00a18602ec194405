// SPDX-License-Identifier: MIT
// Printing a report on the system's default printer (command 701) and saving
// it as a PDF file: the same page, drawn by paint_report.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "windows/print_outcome.h"

class Frame_Commands;
class QPagedPaintDevice;
class QWidget;

// Prints the report on the default printer, as one job named "Zavrolin".
// The scheduler is asked off the screen's thread, each wait bounded, with a
// progress window when it takes a moment. Every outcome but a job taken on
// a running queue ends with its message (print_outcome_text), without
// owner; without a default printer, No_Printer_Text. The wait cursor shows
// meanwhile.
void print_report(const std::string& report);

// Writes the report as a PDF to path with the given document title: through
// a temporary file beside it, so a failed write leaves no partial file (and
// an old file as it was). The German reason when it fails, else empty.
QString write_report_pdf(const std::string& report, const QString& path, const QString& title);

// The same for any pages: paint draws them onto the PDF, on the page the
// report gets.
QString write_pdf(const QString& path, const QString& title, const std::function<bool(QPagedPaintDevice&)>& paint);

// Binds 701 "&Drucken" and "Als &PDF speichern..." to the report of the
// frame's report window.
void register_print_commands(Frame_Commands& frame);
