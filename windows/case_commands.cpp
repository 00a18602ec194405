// SPDX-License-Identifier: MIT
#include "windows/case_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QWidget>

#include "element/catalogue.h"
#include "model/session.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "windows/commands.h"
#include "windows/element_window.h"
#include "windows/frame_commands.h"
#include "windows/medium_window.h"
#include "windows/output_window.h"

namespace {

// Saves what the windows show as a case file, restores it, and tracks whether the screen differs
// from the saved state. screen_case collects the texts, results and settings, and show_case puts
// them back. Case_Files keeps the last saved case in saved_; signals from the windows update its
// difference flags, and modified() merely reads them. watch_windows has to run whenever windows
// come or go, because it connects those signals and recounts. While restoring_ is set, the signals
// are ignored.
const QString Folder_Key = QStringLiteral("cases/last_folder");

// QSettings cannot be copied; returning the temporary directly builds it in the caller.
QSettings settings() { return QSettings(QStringLiteral("Zavrolin"), QStringLiteral("Zavrolin")); }

// The element and medium windows and the friction law: the case without its output windows.
Calculation_Case fixed_windows_case(const Frame_Commands& frame) {
  Calculation_Case c;
  if (const Element_Window* e = frame.element_window()) {
    c.selection = e->selection();
    // True also when the element has no second option: a null button makes the bracket false.
    c.first_option = !(e->second_option() && e->second_option()->isChecked());
    // Fields count from 1 and the loop ends at the first missing one, so field n lands at index n
    // − 1.
    for (int n = 1; n <= Max_Fields && e->field(n); ++n) c.field_texts.push_back(e->field(n)->text().toStdString());
  }
  if (const Medium_Window* m = frame.medium_window())
    for (std::size_t i = 0; i < c.medium_texts.size(); ++i)
      c.medium_texts[i] = m->field(static_cast<Medium_Field>(i))->text().toStdString();
  c.friction = frame.session().friction;
  c.curve = frame.curve_settings();
  return c;
}

// The fields are compared as text, not as numbers: \"1,0\" changed to \"1,00\" counts as a
// difference.
bool same_fixed_windows(const Calculation_Case& a, const Calculation_Case& b) {
  return a.selection == b.selection && a.first_option == b.first_option && a.field_texts == b.field_texts &&
         a.medium_texts == b.medium_texts && a.friction == b.friction && a.curve == b.curve;
}

// Two windows' results compared as the file writes them (only when their
// reports are the same: rarely).
bool same_kept(const std::optional<Kept_Result>& a, const std::optional<Kept_Result>& b) {
  // A result on one side only is a difference; past the next line both sides have one.
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  // Both results go into otherwise equal cases with the same window number and an empty report, so
  // a difference in the file text can come from the results alone.
  Calculation_Case one, other;
  one.windows.push_back({1, {}, a, {}});
  other.windows.push_back({1, {}, b, {}});
  return case_text(one) == case_text(other);
}

}  // namespace

// The windows keep the order in which the frame lists them; watch_windows later compares by that
// position.
Calculation_Case screen_case(const Frame_Commands& frame) {
  Calculation_Case c = fixed_windows_case(frame);
  for (const Output_Window* w : frame.output_windows())
    c.windows.push_back({w->number(), w->report_text(), w->kept(), w->run_inputs()});
  return c;
}

void show_case(Frame_Commands& frame, const Calculation_Case& c) {
  frame.session().selection = c.selection;
  frame.session().friction = c.friction;
  frame.set_curve_settings(c.curve);
  // The selection is in the session before the rebuild, and the texts follow after it, so that
  // they land in the fields of the case's element.
  frame.rebuild_element_window();
  if (Element_Window* e = frame.element_window()) {
    for (std::size_t i = 0; i < c.field_texts.size(); ++i)
      if (QLineEdit* field = e->field(static_cast<int>(i) + 1)) field->setText(qtext(c.field_texts[i]));
    if (!c.first_option && e->second_option()) e->second_option()->setChecked(true);
  }
  if (Medium_Window* m = frame.medium_window())
    for (std::size_t i = 0; i < c.medium_texts.size(); ++i)
      m->field(static_cast<Medium_Field>(i))->setText(qtext(c.medium_texts[i]));
  std::vector<int> numbers;
  for (const Case_Window& w : c.windows) numbers.push_back(w.number);
  // The loop below pairs windows and case entries by position, so the frame has to return the
  // windows in the order of numbers, and no more of them than were asked for.
  const std::vector<Output_Window*> windows = frame.replace_output_windows(numbers);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Case_Window& w = c.windows[i];
    if (w.kept) windows[i]->set_report(w.report, *w.kept, w.inputs);
    else windows[i]->set_report(w.report);
  }
}

Case_Files::Case_Files(Frame_Commands& frame) : QObject(frame.owner()), frame_(frame) {}

bool Case_Files::modified() const {
  // Without a file there is no saved state to compare with: the work counts as modified as soon as
  // an output window is open, while changed entries alone do not count.
  if (file_.isEmpty()) return any_output_window_;
  return fixed_windows_differ_ || window_numbers_differ_ || !reports_differ_.empty();
}

void Case_Files::take_as_saved(Calculation_Case saved) {
  saved_ = std::move(saved);
  saved_windows_.clear();
  // Maps a window's number to its index in saved_: windows 2 and 5 give 2 → 0 and 5 → 1. The map
  // is valid just for this saved_, so both are replaced together.
  for (std::size_t i = 0; i < saved_.windows.size(); ++i) saved_windows_[saved_.windows[i].number] = i;
  fixed_windows_differ_ = false;
  window_numbers_differ_ = false;
  reports_differ_.clear();
}

// Works only as a slot, because it finds the window through sender(): the signal comes from the
// report's edit field, and the loop climbs its parents up to the Output_Window.
void Case_Files::report_changed() {
  if (restoring_) return;
  const Output_Window* window = nullptr;
  for (QObject* o = sender(); o && !window; o = o->parent()) window = qobject_cast<const Output_Window*>(o);
  if (!window) return;
  const auto saved = saved_windows_.find(window->number());
  // The costlier comparison of the results runs last, when number and report already agree. A
  // window whose number is not in the saved case counts as different.
  const bool same = saved != saved_windows_.end() && saved_.windows[saved->second].report == window->report_text() &&
                    same_kept(saved_.windows[saved->second].kept, window->kept());
  // A set of window numbers, not a flag: when window 2 is back at its saved report, a change in
  // window 3 still counts.
  if (same) reports_differ_.erase(window->number());
  else reports_differ_.insert(window->number());
  show_title();
}

QString Case_Files::shown_name() const { return file_.isEmpty() ? qtext(Unnamed_Case) : QFileInfo(file_).fileName(); }

void Case_Files::refresh() {
  if (restoring_) return;
  // Compares the fixed windows alone. Reports are judged one window at a time in report_changed,
  // so typing in a field does not compare them all.
  fixed_windows_differ_ = !same_fixed_windows(fixed_windows_case(frame_), saved_);
  show_title();
}

void Case_Files::show_title() {
  QWidget* frame = frame_.owner();
  // "[*]" is where Qt puts the mark; one in the file's name is doubled to be shown as it is.
  QString name = shown_name();
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  const QString title = file_.isEmpty() ? QStringLiteral("Zavrolin[*]") : QStringLiteral("Zavrolin - %1[*]").arg(name);
  frame->setWindowTitle(title);
  frame_.show_modified(modified());
}

// Can run any number of times: Qt::UniqueConnection keeps a widget that is already watched from
// being connected twice.
void Case_Files::watch_windows() {
  if (Element_Window* e = frame_.element_window()) {
    for (int n = 1; n <= Max_Fields; ++n)
      if (QLineEdit* field = e->field(n))
        connect(field, &QLineEdit::textChanged, this, &Case_Files::refresh, Qt::UniqueConnection);
    if (e->first_option())
      connect(e->first_option(), &QRadioButton::toggled, this, &Case_Files::refresh, Qt::UniqueConnection);
  }
  if (Medium_Window* m = frame_.medium_window())
    for (int i = 0; i < Medium_Field_Count; ++i)
      connect(m->field(static_cast<Medium_Field>(i)), &QLineEdit::textChanged, this, &Case_Files::refresh,
              Qt::UniqueConnection);
  const std::vector<Output_Window*> windows = frame_.output_windows();
  any_output_window_ = !windows.empty();
  // Sizes are compared first, so that saved_.windows[i] below stays in range. With equal sizes the
  // numbers decide: saved 1, 2 against open 1, 3 differs at the second place.
  window_numbers_differ_ = windows.size() != saved_.windows.size();
  std::unordered_set<int> open;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Output_Window* w = windows[i];
    connect(w->report_edit(), &QPlainTextEdit::textChanged, this, &Case_Files::report_changed, Qt::UniqueConnection);
    if (!window_numbers_differ_ && saved_.windows[i].number != w->number()) window_numbers_differ_ = true;
    open.insert(w->number());
  }
  // A closed window's report no longer differs; its number is missed instead.
  std::erase_if(reports_differ_, [&open](int number) { return !open.contains(number); });
  // Comes last, because the title it sets depends on the flags worked out above.
  refresh();
}

QString Case_Files::last_folder() {
  const QString folder = settings().value(Folder_Key).toString();
  // A remembered folder that no longer exists gives way to the current directory, as does a
  // missing setting.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void Case_Files::remember_folder(const QString& path) {
  settings().setValue(Folder_Key, QFileInfo(path).absolutePath());
}

bool Case_Files::open(const QString& path) {
  const std::string name = QFile::encodeName(path).toStdString();
  Case_Reading reading = read_case_file(name);
  // Asked only once the file is known to be sound. A Ja may save the work
  // over this very file, so it is read again after the question.
  if (reading.value && modified()) {
    if (!may_discard()) return false;
    reading = read_case_file(name);
  }
  if (!reading.value) {
    show_message_box(frame_.owner(), case_problem_message(QFileInfo(path).fileName().toStdString(), reading.problem));
    return false;
  }
  // show_case sets many texts, and each would otherwise be compared with the old case and change
  // the title halfway through.
  restoring_ = true;
  show_case(frame_, *reading.value);
  restoring_ = false;
  file_ = path;
  // Taken from the screen, not from the file just read: if a field alters a text on entry, the
  // freshly opened case still counts as unmodified.
  take_as_saved(screen_case(frame_));
  watch_windows();
  emit file_named(path);
  emit case_replaced();
  return true;
}

bool Case_Files::save() { return file_.isEmpty() ? save_as() : save_to(file_); }

bool Case_Files::save_as() {
  // A named case proposes its own path, an unnamed one its default name in the last folder used.
  const QString proposal =
      file_.isEmpty() ? QDir(last_folder()).filePath(qtext(Unnamed_Case) + QStringLiteral(".zavrolin")) : file_;
  const QString path = ask_save_path(frame_.owner(), QStringLiteral("Speichern unter"), qtext(Case_Filter), proposal);
  // An empty path means the dialog was cancelled. The false reaches may_discard through save(), so
  // the work is kept.
  if (path.isEmpty()) return false;
  remember_folder(path);
  return save_to(path);
}

bool Case_Files::save_to(const QString& path) {
  // One snapshot serves both the file and saved_, so what counts as saved is exactly what was
  // written.
  Calculation_Case shown = screen_case(frame_);
  const std::string text = case_text(shown);
  const QString failure = save_file(path, QByteArray::fromStdString(text));
  if (!failure.isEmpty()) {
    show_message_box(frame_.owner(), {Message_Kind::data_error, not_saved_text(path, failure).toStdString()});
    return false;
  }
  // Reached only after a successful write; a failure keeps the old file name and the modified
  // state.
  file_ = path;
  take_as_saved(std::move(shown));
  refresh();
  emit file_named(path);
  return true;
}

bool Case_Files::may_discard() {
  if (!modified()) return true;
  const QString question = QStringLiteral("Die Änderungen an %1 speichern?").arg(shown_name());
  switch (ask_yes_no_cancel(frame_.owner(), question.toStdString())) {
    // Yes permits discarding only if the save succeeds; a cancelled file dialog or a failed write
    // stops the caller as Abbruch does.
    case Yes_No_Cancel::yes: return save();
    case Yes_No_Cancel::no: return true;
    case Yes_No_Cancel::cancel: break;
  }
  return false;
}

bool Case_Files::open_from_dialog() {
  const QString path = ask_open_path(frame_.owner(), QStringLiteral("Öffnen"), qtext(Case_Filter), last_folder());
  if (path.isEmpty()) return false;
  remember_folder(path);
  return open(path);
}

Case_Files& register_case_commands(Frame_Commands& frame) {
  // The constructor passes the frame's widget as QObject parent, which deletes the object; the
  // commands below just borrow the pointer.
  auto* files = new Case_Files(frame);
  frame.set_command(Command::open_case, [files] { files->open_from_dialog(); });
  frame.set_command(Command::save_case, [files] { files->save(); });
  frame.set_command(Command::save_case_as, [files] { files->save_as(); });
  frame.set_windows_changed([files] { files->watch_windows(); });
  frame.set_close_test([files] { return files->may_discard(); });
  frame.set_command(Command::new_case, [files] { files->new_case(); });
  frame.set_file_drop([](const QString& path) { return is_case_file_name(path); },
                      [files](const QString& path) { files->open(path); });
  frame.set_modified_check([files] { files->refresh(); });
  // Connects the windows that are already open and sets the first title, without waiting for a
  // change.
  files->watch_windows();
  return *files;
}

bool is_case_file_name(const QString& path) {
  // The file must exist as well: a folder whose name ends in the suffix is turned down.
  return path.endsWith(qtext(Case_Suffix), Qt::CaseInsensitive) && QFileInfo(path).isFile();
}

bool Case_Files::new_case() {
  if (!may_discard()) return false;
  Session& session = frame_.session();
  // Kept across the reset below, which puts the rest of the session back to its defaults.
  const Friction_Law friction = session.friction;
  session = Session{};
  session.friction = friction;
  select_element(session, Element_Selection{1, 1});
  // Emptying and refilling the windows fires their change signals, which must not be judged
  // against the old case.
  restoring_ = true;
  frame_.replace_output_windows({});
  // The old case's pump and range would be saved with the new one.
  frame_.set_curve_settings(std::nullopt);
  frame_.rebuild_element_window();
  if (Medium_Window* m = frame_.medium_window())
    for (const Medium_Field_Definition& d : Medium_Fields) m->field(d.field)->setText(qtext(d.initial_text));
  restoring_ = false;
  file_.clear();
  // An empty case is enough here: with file_ cleared, modified() asks only for open output
  // windows, and watch_windows recounts those next.
  take_as_saved({});
  watch_windows();
  emit case_replaced();
  return true;
}
