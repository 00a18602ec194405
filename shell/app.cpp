// SPDX-License-Identifier: MIT
#include "shell/app.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <cstring>
#include <iostream>

#include "cli/help_text.h"
#include "shell/help_window.h"
#include "shell/main_frame.h"
#include "widgets/dialog_3d.h"
#include "widgets/look.h"
#include "widgets/menu_item_access.h"
#include "widgets/qt_text.h"
#include "widgets/resources.h"
#include "windows/calculator_dialogs.h"
#include "windows/case_commands.h"
#include "windows/case_pdf.h"
#include "windows/friction_chart_window.h"
#include "windows/friction_law_command.h"
#include "windows/medium_table_dialogs.h"
#include "windows/recent_case_commands.h"
#include "windows/report_printing.h"
#include "windows/selection_dialogs.h"
#include "windows/total_dialog.h"

// Takes the desktop program from its command line into the message loop. run_app first lets
// information_answer deal with the options that only print text, then sets the locale, builds and
// sets up the application object, constructs the frame and has the command groups register on it.
// Two registrations return objects that later ones take as arguments, so their order is fixed. The
// case file is opened last, once the commands are bound and the frame is shown.
std::string desktop_help_text() {
  return "Aufruf: zavrolin [--help] [--version] [FALL.zavrolin]\n"
         "Zavrolin berechnet den Druckverlust einer Flüssigkeit in einem\n"
         "Rohrleitungselement. Im Fenster wählt man Element und Medium, F3 berechnet,\n"
         "F1 öffnet die Hilfe.\n"
         "\n"
         "  --help     diese Hilfe\n"
         "  --version  Name und Version\n"
         "  FALL       öffnet den gespeicherten Fall (eine .zavrolin-Datei)\n"
         "Dazu gelten die Optionen von Qt, etwa -platform NAME.\n"
         "\n"
         "Die Datendateien WASSER.DAT und STOFFE.DAT sucht das Programm neben sich,\n"
         "in ../share/zavrolin von seinem Verzeichnis aus, im installierten\n"
         "Datenverzeichnis und im aktuellen Verzeichnis.\n"
         "ZAVROLIN_NO_START_DIALOG=1 startet ohne Startdialog.\n"
         "Ohne Bildschirm rechnet zavrolin-calc (zavrolin-calc --help).\n";
}

// The first match from the left decides: "--version --help" prints the version.
std::optional<std::string> information_answer(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return desktop_help_text();
    if (std::strcmp(argv[i], "--version") == 0) return version_text("zavrolin");
  }
  return std::nullopt;
}

QString case_file_argument(const QStringList& arguments) {
  bool options = true;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (options && argument == QStringLiteral("--")) {
      // Only the first "--" is a separator. After it a name such as "-fall.zavrolin", or even a
      // second "--", is taken as a file.
      options = false;
      continue;
    }
    if (argument.isEmpty() || (options && argument.startsWith(QLatin1Char('-')))) continue;
    // The first name that gets here wins and later ones are ignored. A relative name is resolved
    // against the current directory at this moment.
    return QFileInfo(argument).absoluteFilePath();
  }
  return {};
}

void open_case_argument(Case_Files& cases, const QStringList& arguments) {
  if (const QString file = case_file_argument(arguments); !file.isEmpty()) cases.open(file);
}

void use_german_locale() {
  // Qt's own views (the file dialogs' dates and sizes) take the system
  // locale, which Qt reads from the environment once: its time and numbers
  // are made German; the other categories stay as the environment has them.
  if (const QByteArray all = qgetenv("LC_ALL"); !all.isEmpty()) {
    // LC_ALL outranks every single category, so LC_TIME and LC_NUMERIC below would have no effect
    // beside it. Its value moves to LANG, the fallback: LC_ALL=C becomes LANG=C with German times
    // and numbers.
    qputenv("LANG", all);
    qunsetenv("LC_ALL");
  }
  qputenv("LC_TIME", "de_DE.UTF-8");
  qputenv("LC_NUMERIC", "de_DE.UTF-8");
  // The environment above serves QLocale::system(); this serves each QLocale made without a name.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

bool install_qt_translation() {
  // installTranslator takes no ownership, so the application object becomes the parent and keeps
  // the translator alive. It must therefore exist before this call.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    return true;
  delete translator;
  return false;
}

void set_up_application() {
  QApplication::setApplicationName(QStringLiteral("Zavrolin"));
  QApplication::setApplicationVersion(qtext(program_version()));
  QGuiApplication::setDesktopFileName(QStringLiteral("zavrolin"));
  // The result is ignored on purpose of starting anyway: without the translation file only Qt's
  // own texts stay untranslated.
  install_qt_translation();
  install_application_look();
  load_program_resources();
  set_dialog_help(show_dialog_help);
  install_menu_item_access();
}

int run_app(int argc, char** argv) {
  if (const std::optional<std::string> answer = information_answer(argc, argv)) {
    std::cout << *answer;
    return 0;
  }
  use_german_locale();
  QApplication app(argc, argv);
  set_up_application();
  Main_Frame::Options options;
  // For scripted runs: ZAVROLIN_NO_START_DIALOG=1 leaves the start dialog out.
  options.start_dialog = qEnvironmentVariableIntValue("ZAVROLIN_NO_START_DIALOG") != 1;
  // Declared after app and so destroyed before it: the frame's destructor still needs qApp to
  // remove its event filter.
  Main_Frame frame(options);
  // The commands whose dialogs live beside their subjects.
  register_selection_commands(frame);
  register_medium_table_commands(frame);
  Total_Memory& totals = register_total_command(frame);
  register_friction_chart_command(frame);
  register_calculator_commands(frame);
  register_print_commands(frame);
  Case_Files& cases = register_case_commands(frame);
  register_recent_case_commands(frame, cases);
  register_case_pdf_command(frame, cases, totals);
  // A tick changes the case on the screen.
  register_friction_law_command(frame, [&frame] { frame.mark_modified(); });
  frame.show();
  // Qt has already removed the options it handles itself from these arguments, so the NAME of
  // "-platform NAME" is not mistaken for a case file.
  open_case_argument(cases, QCoreApplication::arguments());
  return app.exec();
}
