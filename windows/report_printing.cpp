// SPDX-License-Identifier: MIT
#include "windows/report_printing.h"

#include <cups/cups.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <memory>

#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/output_window.h"
#include "windows/report_page.h"

namespace {

constexpr const char* Program_Name = "Zavrolin";

// The wait cursor for as long as it lives.
class Wait_Cursor {
 public:
  Wait_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Wait_Cursor() { QApplication::restoreOverrideCursor(); }
  Wait_Cursor(const Wait_Cursor&) = delete;
  Wait_Cursor& operator=(const Wait_Cursor&) = delete;
};

void show_message(Message_Kind kind, const QString& text) { show_message_box(nullptr, {kind, text.toStdString()}); }

// Why the scheduler refused a job, in German for the refusals a user meets;
// any other in the scheduler's words (which follow the locale's language
// only where its translations are installed).
QString refusal_reason(ipp_status_t status, const QString& scheduler_text) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QStringLiteral("Er nimmt zur Zeit keine Druckaufträge an.");
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE: return QStringLiteral("Es gibt ihn nicht mehr.");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return QStringLiteral("Der Druckdienst ist nicht erreichbar.");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED: return QStringLiteral("Das Drucken auf ihm ist nicht erlaubt.");
    default: break;
  }
  if (scheduler_text.isEmpty()) return QStringLiteral("Der Drucker antwortet nicht.");
  return QStringLiteral("Der Druckdienst meldet: %1").arg(scheduler_text);
}

// Hands a finished PDF to the scheduler as a job named "Zavrolin". Empty
// when the scheduler took it, else its reason.
QString submit_job(const QString& printer_name, const QString& file) {
  // An instance ("queue/instance") prints on its queue.
  const QByteArray queue = printer_name.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray path = QFile::encodeName(file);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), path.constData(), Program_Name, 0, nullptr);
  if (job > 0) return {};
  return refusal_reason(cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
}

QString job_failed_text(const QString& printer_name, const QString& reason) {
  return QStringLiteral("Der Drucker „%1“ hat den Druckauftrag nicht angenommen.\r%2").arg(printer_name, reason);
}

// The printer's page with its printable area: positions count from there.
QPageLayout printable_page(const QPrinter& printer) {
  QPageLayout layout = printer.pageLayout();
  layout.setMargins(layout.minimumMargins());
  return layout;
}

// The page of the default printer, or A4 when there is none.
QPageLayout report_page_layout() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  return printable_page(QPrinter(info, QPrinter::HighResolution));
}

void save_pdf(Output_Window& window, QString& last_folder) {
  const std::string report = window.report_text();  // the text as it is now, edits included
  const QString proposal = QDir(last_folder).filePath(QStringLiteral("Wertausgabe-%1.pdf").arg(window.number()));
  const QString path = ask_save_path(window.window(), QStringLiteral("Als PDF speichern"),
                                     QStringLiteral("PDF-Dateien (*.pdf)"), proposal);
  if (path.isEmpty()) return;
  last_folder = QFileInfo(path).absolutePath();
  const QString title = QStringLiteral("Zavrolin – Wertausgabe %1").arg(window.number());
  const QString failure = write_report_pdf(report, path, title);
  if (!failure.isEmpty()) show_message(Message_Kind::data_error, not_saved_text(path, failure));
}

}  // namespace

QString write_report_pdf(const std::string& report, const QString& path, const QString& title) {
  // The whole file first, so that saving it can tell a short write.
  QByteArray bytes;
  bool painted = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(report_page_layout());
    writer.setTitle(title);
    writer.setCreator(QString::fromLatin1(Program_Name));
    painted = paint_report(writer, report);
  }
  if (!painted) return QStringLiteral("Die Seite ließ sich nicht zeichnen.");
  return save_file(path, bytes);
}

void print_report(const std::string& report) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  std::unique_ptr<QPrinter> printer;
  if (!info.isNull()) printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer || !printer->isValid()) {
    show_message(Message_Kind::printer, QString::fromUtf8(No_Printer_Text));
    return;
  }
  const QString name = printer->printerName();
  QString failure;
  {
    Wait_Cursor wait;
    // The page goes to the scheduler as a PDF of the printer's page size.
    QTemporaryDir spool;
    const QString file = spool.filePath(QStringLiteral("report.pdf"));
    bool painted = false;
    if (spool.isValid()) {
      QPdfWriter writer(file);
      writer.setPageLayout(printable_page(*printer));
      writer.setTitle(QString::fromLatin1(Program_Name));
      writer.setCreator(QString::fromLatin1(Program_Name));
      painted = paint_report(writer, report);
    }
    failure = painted ? submit_job(name, file) : QStringLiteral("Die Druckseite ließ sich nicht anlegen.");
  }
  if (!failure.isEmpty()) show_message(Message_Kind::printer, job_failed_text(name, failure));
}

void register_print_commands(Frame_Commands& frame) {
  frame.set_command(Command::print, [&frame] {
    if (Output_Window* window = frame.report_window()) print_report(window->report_text());
  });
  auto last_folder = std::make_shared<QString>(QDir::currentPath());
  frame.set_command(Command::save_pdf, [&frame, last_folder] {
    if (Output_Window* window = frame.report_window()) save_pdf(*window, *last_folder);
  });
}
