// SPDX-License-Identifier: MIT
#include "windows/recent_case_commands.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QWidget>

#include "run/case_file.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "windows/case_commands.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"

namespace {

// Keeps the menu's recent cases in step with the stored list. The settings are read once, in the
// constructor; after that add and remove change list_ and end in keep, which writes the settings
// and then refreshes the menu items. The file_named signal feeds add, and a menu command reaches
// open with its position.
const QString Recent_Key = QStringLiteral("cases/recent");

// A new object for each call; its destructor writes out what is still pending.
QSettings settings() { return QSettings(QStringLiteral("Zavrolin"), QStringLiteral("Zavrolin")); }

// The settings hold the paths as the file system names them.
std::string stored(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString shown(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

Recent_Case_Commands::Recent_Case_Commands(Frame_Commands& frame, Case_Files& cases)
    : QObject(frame.owner()), frame_(frame), cases_(cases) {
  std::vector<std::string> paths;
  for (const QString& path : settings().value(Recent_Key).toStringList()) paths.push_back(stored(path));
  list_ = Recent_Cases(paths);
  show_items();
  connect(&cases_, &Case_Files::file_named, this, &Recent_Case_Commands::add);
}

void Recent_Case_Commands::open(int position) {
  // Positions count from 1, the list from 0: with two paths, 1 reads index 0 and 3 is turned away.
  if (position < 1 || static_cast<std::size_t>(position) > list_.paths().size()) return;
  // A string of its own, so the message can still name the file after remove has changed the list.
  const QString path = shown(list_.paths()[static_cast<std::size_t>(position) - 1]);
  if (!QFileInfo::exists(path)) {
    remove(path);
    show_message_box(frame_.owner(), case_problem_message(
                                         QFileInfo(path).fileName().toStdString(),
                                         "Es gibt sie nicht mehr; sie wird aus der Liste der letzten Fälle genommen."));
    return;
  }
  cases_.open(path);
}

void Recent_Case_Commands::add(const QString& path) {
  // Made absolute, since a relative path would point elsewhere once the program starts in another
  // folder.
  list_.add(stored(QFileInfo(path).absoluteFilePath()));
  keep();
}

void Recent_Case_Commands::remove(const QString& path) {
  list_.remove(stored(path));
  keep();
}

void Recent_Case_Commands::keep() {
  QStringList paths;
  for (const std::string& path : list_.paths()) paths << shown(path);
  settings().setValue(Recent_Key, paths);
  show_items();
}

void Recent_Case_Commands::show_items() {
  for (std::size_t n = 1; n <= Recent_Case_Count; ++n) {
    const int id = Command::recent_case(static_cast<int>(n));
    // Positions past the end get an empty text, so no item keeps a removed path: with three paths,
    // item 4 is emptied.
    frame_.set_item_text(id,
                         n <= list_.paths().size() ? qtext(recent_case_item_text(n, list_.paths()[n - 1])) : QString());
  }
}

Recent_Case_Commands& register_recent_case_commands(Frame_Commands& frame, Case_Files& cases) {
  // Not deleted here: the constructor makes frame.owner() its QObject parent, which deletes it.
  auto* commands = new Recent_Case_Commands(frame, cases);
  for (int n = 1; n <= static_cast<int>(Recent_Case_Count); ++n)
    frame.set_command(Command::recent_case(n), [commands, n] { commands->open(n); });
  return *commands;
}
