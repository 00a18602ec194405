// SPDX-License-Identifier: MIT
#include "windows/report_printing.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <pthread.h>
#include <thread>

#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/output_window.h"
#include "windows/print_job.h"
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

// Over the program's window: a box of its own could open behind it.
void show_message(QWidget* owner, Message_Kind kind, const QString& text) {
  show_message_box(owner ? owner->window() : nullptr, {kind, text.toStdString()});
}

// Each wait for the scheduler may take this long.
constexpr std::chrono::milliseconds Scheduler_Timeout{5000};
// A wait shorter than this shows no progress window.
constexpr int Progress_Delay_Ms = 1000;

// Runs work on a thread of its own while the screen goes on. After a moment
// a progress window (application-modal, "Abbrechen" or Esc sets the flag
// work gets) shows what is being waited for.
void wait_off_screen(const QString& label, const std::function<void(const std::atomic<bool>& stop)>& work) {
  std::atomic<bool> stop{false};
  QEventLoop loop;
  // Owned by the top-level window: an output window closed meanwhile must
  // not take the dialog with it.
  QWidget* owner = focus_window();
  QProgressDialog progress(label, QStringLiteral("Abbrechen"), 0, 0, owner ? owner->window() : nullptr);
  progress.setWindowTitle(QString::fromLatin1(Program_Name));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.setMinimumDuration(std::numeric_limits<int>::max());  // shown by the timer below, not by Qt
  const auto stop_waiting = [&stop, &progress] {
    stop = true;
    progress.setLabelText(QStringLiteral("Der Druckauftrag wird abgebrochen …"));
  };
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, stop_waiting);
  QObject::connect(&progress, &QDialog::rejected, &progress, stop_waiting);
  QTimer show_later;
  show_later.setSingleShot(true);
  // Over the progress window the arrow, for its button.
  bool arrow = false;
  QObject::connect(&show_later, &QTimer::timeout, &progress, [&progress, &arrow] {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    arrow = true;
    progress.show();
  });
  show_later.start(Progress_Delay_Ms);
  std::thread worker([&] {
    // A scheduler that closes the connection must not end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    work(stop);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  if (arrow) QApplication::restoreOverrideCursor();
}

// The printer's page with its printable area: positions count from there.
QPageLayout printable_page(const QPrinter& printer) {
  QPageLayout layout = printer.pageLayout();
  layout.setMargins(layout.minimumMargins());
  return layout;
}

QPageLayout page_of(const Print_Paper& paper) {
  const QPageSize size(QSizeF(paper.width, paper.height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(paper.left, paper.top, paper.right, paper.bottom),
                     QPageLayout::Millimeter);
}

// The page of the default printer, or A4 when there is none (or the print
// service does not answer): asked off the screen's thread, as for a print.
QPageLayout report_page_layout() {
  Print_Destination found;
  wait_off_screen(QStringLiteral("Der Drucker wird gesucht …"), [&found](const std::atomic<bool>& stop) {
    found = find_print_destination(std::string(), {Scheduler_Timeout, &stop});
  });
  return page_of(found.outcome.result == Print_Result::printed ? found.paper : Print_Paper{});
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
  if (!failure.isEmpty()) show_message(&window, Message_Kind::data_error, not_saved_text(path, failure));
}

// The printer, paper and orientation chosen in "Druckereinrichtung", for as
// long as the program runs; without a choice, CUPS's default destination
// and its default paper.
struct Printer_Choice {
  std::unique_ptr<QPrinter> printer;  // made when first asked for
  bool chosen = false;

  QPrinter& get() {
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
  }
};

// Prints the report as the choice says, every wait off the screen's thread.
// The message for the outcome, empty when none.
QString print_on(const Printer_Choice& choice, const std::string& report) {
  const std::string wanted = choice.chosen ? choice.printer->printerName().toStdString() : std::string();
  Print_Destination found;
  wait_off_screen(QStringLiteral("Der Drucker wird gesucht …"), [&](const std::atomic<bool>& stop) {
    found = find_print_destination(wanted, {Scheduler_Timeout, &stop});
  });
  if (found.outcome.result != Print_Result::printed) return qtext(print_outcome_text(found.outcome, wanted));
  // The page goes to the scheduler as a PDF of the printer's paper.
  QByteArray pdf;
  bool painted = false;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(choice.chosen ? printable_page(*choice.printer) : page_of(found.paper));
    writer.setTitle(QString::fromLatin1(Program_Name));
    writer.setCreator(QString::fromLatin1(Program_Name));
    painted = paint_report(writer, report);
  }
  if (!painted) return qtext(print_outcome_text({Print_Result::not_painted}, found.name));
  Print_Outcome sent;
  const int copies = choice.chosen ? choice.printer->copyCount() : 1;
  const QString label = QStringLiteral("Der Bericht geht an den Drucker „%1“ …").arg(qtext(found.name));
  wait_off_screen(label, [&](const std::atomic<bool>& stop) {
    sent = send_print_job(found.name, pdf.toStdString(), Program_Name, copies, {Scheduler_Timeout, &stop});
  });
  return qtext(print_outcome_text(sent, found.name));
}

void print_with(const Printer_Choice& choice, const std::string& report, QWidget* owner) {
  // One job at a time: a second 701 during the wait does nothing.
  static bool printing = false;
  if (printing) return;
  printing = true;
  Wait_Cursor wait;
  const QString failure = print_on(choice, report);
  printing = false;
  if (!failure.isEmpty()) show_message(owner, Message_Kind::printer, failure);
}

// Qt's print dialog on the choice's printer: what the user takes there holds
// for every later print.
void set_up_printer(Printer_Choice& choice, QWidget* owner) {
  QPrintDialog dialog(&choice.get(), owner);
  dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
  // A printer, its paper, orientation and copies; no file, no page range.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  // It only chooses: "Drucken" would promise a print that does not come.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  if (dialog.exec() == QDialog::Accepted) choice.chosen = true;
}

// The report's pages as they will print, on the chosen printer's paper (or
// the default printer's).
void show_preview(Printer_Choice& choice, const std::string& report, QWidget* owner) {
  QPrinter& printer = choice.get();
  printer.setPageLayout(printable_page(printer));
  QPrintPreviewDialog preview(&printer, owner);
  preview.setWindowTitle(QStringLiteral("Seitenansicht"));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&report](QPrinter* device) { paint_report(*device, report); });
  // Its print button prints as "Drucken" does, off the screen's thread,
  // after the preview has closed; Qt's own way would wait on the screen's.
  bool print_asked = false;
  const QString print_text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* action : preview.findChildren<QAction*>())
    if (action->text() == print_text) {
      QObject::disconnect(action, SIGNAL(triggered(bool)), &preview, nullptr);
      QObject::connect(action, &QAction::triggered, &preview, [&preview, &print_asked] {
        print_asked = true;
        preview.accept();
      });
    }
  preview.exec();
  if (print_asked) print_with(choice, report, owner);
}

}  // namespace

QString write_pdf(const QString& path, const QString& title, const std::function<bool(QPagedPaintDevice&)>& paint) {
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
    painted = paint(writer);
  }
  if (!painted) return QStringLiteral("Die Seite ließ sich nicht zeichnen.");
  return save_file(path, bytes);
}

QString write_report_pdf(const std::string& report, const QString& path, const QString& title) {
  return write_pdf(path, title, [&report](QPagedPaintDevice& device) { return paint_report(device, report); });
}

void print_report(const std::string& report) { print_with(Printer_Choice{}, report, focus_window()); }

void register_print_commands(Frame_Commands& frame) {
  auto choice = std::make_shared<Printer_Choice>();
  frame.set_command(Command::print, [&frame, choice] {
    if (Output_Window* window = frame.report_window()) print_with(*choice, window->report_text(), frame.owner());
  });
  auto last_folder = std::make_shared<QString>(QDir::currentPath());
  frame.set_command(Command::save_pdf, [&frame, last_folder] {
    if (Output_Window* window = frame.report_window()) save_pdf(*window, *last_folder);
  });
  frame.set_command(Command::printer_setup, [&frame, choice] { set_up_printer(*choice, frame.owner()); });
  frame.set_command(Command::print_preview, [&frame, choice] {
    if (Output_Window* window = frame.report_window()) show_preview(*choice, window->report_text(), frame.owner());
  });
  frame.set_enabled_test(Command::print_preview, [&frame] { return frame.report_window() != nullptr; });
}
