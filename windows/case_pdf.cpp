// SPDX-License-Identifier: MIT
#include "windows/case_pdf.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "run/case_document.h"
#include "run/pipe_run_total.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "windows/case_commands.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/output_window.h"
#include "windows/report_page.h"
#include "windows/report_printing.h"
#include "windows/total_dialog.h"

namespace {

// Gathers the case on the screen into a list of texts and writes them as one PDF. The command's
// handler settles the path first, then builds the parts from the open windows, so the document
// holds what they show now, saved or not. The same date and case name go through to the title
// page. The handlers keep references to the frame, the case files and the totals memory, so these
// must live as long as the command can run.
void save_case_pdf(Frame_Commands& frame, const Case_Files& cases, const Total_Memory& totals) {
  const QFileInfo file(cases.file());
  // completeBaseName drops just the last suffix: "Netz.2.zavrolin" proposes "Netz.2.pdf".
  const QString name = cases.file().isEmpty() ? qtext(Unnamed_Case) : file.completeBaseName();
  const QString folder = cases.file().isEmpty() ? Case_Files::last_folder() : file.absolutePath();
  const QString path = ask_save_path(frame.owner(), QStringLiteral("Alle Wertausgaben als PDF"),
                                     QStringLiteral("PDF-Dateien (*.pdf)"),
                                     QDir(folder).filePath(name + QStringLiteral(".pdf")));
  // Without a path nothing is built or written.
  if (path.isEmpty()) return;
  const std::string date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
  const std::vector<std::string> parts = case_document_parts(frame, name.toStdString(), date, totals);
  const QString failure = write_pdf(path, QStringLiteral("Zavrolin – %1").arg(name),
                                    [&parts](QPagedPaintDevice& device) { return paint_document(device, parts); });
  if (!failure.isEmpty())
    show_message_box(frame.owner(), {Message_Kind::data_error, not_saved_text(path, failure).toStdString()});
}

}  // namespace

std::vector<std::string> case_document_parts(const Frame_Commands& frame, const std::string& case_name,
                                             const std::string& date, const Total_Memory& totals) {
  std::vector<std::string> parts{case_title_block(case_name, date, screen_case(frame))};
  for (const Output_Window* window : frame.output_windows()) parts.push_back(window->report_text());
  // The rows are taken once, so the table and the sum beneath it come from the same state.
  const std::vector<Total_Row> rows = totals.rows(frame);
  parts.push_back(total_report(rows, pipe_run_total(rows)));
  return parts;
}

void register_case_pdf_command(Frame_Commands& frame, const Case_Files& cases, Total_Memory& totals) {
  // The ticks the dialog showed belong to the case it showed.
  QObject::connect(&cases, &Case_Files::case_replaced, &totals, &Total_Memory::forget);
  frame.set_command(Command::save_all_pdf, [&frame, &cases, &totals] { save_case_pdf(frame, cases, totals); });
  frame.set_enabled_test(Command::save_all_pdf, [&frame] { return !frame.output_windows().empty(); });
}
