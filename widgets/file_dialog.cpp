// SPDX-License-Identifier: MIT
#include "widgets/file_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "widgets/message_box.h"
#include "widgets/screen_placement.h"

namespace {

// The details with whole columns: size, type and date as wide as their
// texts, the name taking the rest, and the dialog wide enough for a name of
// 30 characters beside them (as far as the screen allows).
void show_whole_columns(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return;
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  const QFontMetrics metrics(view->font());
  // The widest texts these columns usually show.
  const QString widest[] = {
      QLocale::system().formattedDataSize(999'900'000),
      QStringLiteral("Einfaches Textdokument"),
      QLocale::system().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
  };
  int columns = 30 * metrics.averageCharWidth();
  for (int column = 1; column < header->count(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    const QString& text = widest[std::min<std::size_t>(static_cast<std::size_t>(column - 1), std::size(widest) - 1)];
    const QString title = header->model() ? header->model()->headerData(column, Qt::Horizontal).toString() : QString();
    columns += std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(title)) +
               4 * metrics.averageCharWidth();
  }
  const QWidget* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
  const int wanted = columns + (sidebar ? sidebar->sizeHint().width() : 0) + 8 * metrics.averageCharWidth();
  const int room = available_area(dialog.parentWidget()).width() - window_decoration(dialog.parentWidget()).left() -
                   window_decoration(dialog.parentWidget()).right();
  dialog.resize(std::clamp(wanted, dialog.width(), std::max(dialog.width(), room)), dialog.height());
}

void set_up(QFileDialog& dialog, const QString& filter) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  show_whole_columns(dialog);
  dialog.setNameFilter(filter);
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Datei&name:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
}

QString file_refused(const QString& path) {
  return QStringLiteral("In die Datei „%1“ darf nicht geschrieben werden.").arg(QDir::toNativeSeparators(path));
}

// Why the folder of path, or path itself, takes no file; empty when
// nothing stands in the way.
QString refusal(const QString& path) {
  const QFileInfo folder(QFileInfo(path).absolutePath());
  if (!folder.exists())
    return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(QDir::toNativeSeparators(folder.filePath()));
  if (!folder.isDir()) return QStringLiteral("„%1“ ist kein Ordner.").arg(QDir::toNativeSeparators(folder.filePath()));
  if (QFileInfo(path).isDir()) return QStringLiteral("„%1“ ist ein Ordner.").arg(QDir::toNativeSeparators(path));
  // A read-only or immutable file in a folder that may be written to.
  if (QFileInfo::exists(path) && !QFileInfo(path).isWritable()) return file_refused(path);
  return {};
}

QString folder_refused(const QString& path) {
  return QStringLiteral("In den Ordner „%1“ darf nicht geschrieben werden.")
      .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

QString write_failed() {
  return QStringLiteral("Beim Schreiben trat ein Fehler auf; vielleicht ist der Datenträger voll.");
}

QString sync_failed() { return QStringLiteral("Beim Übertragen auf den Datenträger trat ein Fehler auf."); }

QString not_placed() { return QStringLiteral("Die fertige Datei ließ sich nicht an ihren Platz bringen."); }

// The file a save writes: a symbolic link's target, as the link stays.
QString save_target(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return info.absoluteFilePath();
  return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

constexpr std::string_view Temporary_Mark = ".zavrolin-";
constexpr std::string_view Name_Characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t Random_Length = 6;

// The start of every temporary name for the file name: the name (cut to
// leave room in NAME_MAX), then the mark; six random characters follow.
std::string temporary_prefix(const std::string& name) {
  const std::size_t room = NAME_MAX - Temporary_Mark.size() - Random_Length;
  return name.substr(0, room) + std::string(Temporary_Mark);
}

std::string random_name(const std::string& prefix) {
  static thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, Name_Characters.size() - 1);
  std::string name = prefix;
  for (std::size_t i = 0; i < Random_Length; ++i) name += Name_Characters[pick(random)];
  return name;
}

bool write_all(int fd, const QByteArray& bytes) {
  const char* at = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    left -= n;
  }
  return true;
}

// An open file descriptor, closed at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Whether name is prefix and six characters of a temporary name.
bool temporary_name(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + Random_Length && name.starts_with(prefix) &&
         name.find_first_not_of(Name_Characters, prefix.size()) == std::string_view::npos;
}

// Removes the temporary files an earlier save to a file starting its names
// with prefix left in folder when it was killed before its rename: plain
// files of this user, written before this save began, that no running save
// holds locked.
void remove_leftovers(int folder, const std::string& prefix, const timespec& started) {
  const int listed = ::dup(folder);
  DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!entries) {
    if (listed >= 0) ::close(listed);
    return;
  }
  ::rewinddir(entries);
  while (const dirent* entry = ::readdir(entries)) {
    if (!temporary_name(entry->d_name, prefix)) continue;
    const Descriptor file(::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat s {};
    if (file.get() < 0 || ::fstat(file.get(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::geteuid()) continue;
    const bool older = s.st_mtim.tv_sec < started.tv_sec ||
                       (s.st_mtim.tv_sec == started.tv_sec && s.st_mtim.tv_nsec < started.tv_nsec);
    if (older && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(entries);
}

// Gives the unnamed file fd the name in folder; false with errno.
bool link_unnamed(int fd, int folder, const std::string& name) {
  if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

QString ask_save_path(QWidget* owner, const QString& caption, const QString& filter, const QString& proposal) {
  QFileDialog dialog(owner, caption);
  set_up(dialog, filter);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Speichern in:"));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Speichern"));
  dialog.setDirectory(QFileInfo(proposal).absolutePath());
  dialog.selectFile(QFileInfo(proposal).fileName());
  // A name without a suffix gets the one of the type chosen, as it changes.
  const auto take_suffix = [&dialog](const QString& type) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(type);
    dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : QString());
  };
  take_suffix(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, take_suffix);
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    if (!QFileInfo::exists(path)) return path;
    const QString question =
        QStringLiteral("Die Datei „%1“ gibt es schon.\rSoll sie ersetzt werden?").arg(QFileInfo(path).fileName());
    if (show_message_box(owner, {Message_Kind::question, question.toStdString()})) return path;
    // Nein: back to the dialog in that folder, the name selected, so that
    // typing gives another.
    dialog.setDirectory(QFileInfo(path).absolutePath());
    dialog.selectFile(QFileInfo(path).fileName());
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      QTimer::singleShot(0, name, [name] {
        name->setFocus(Qt::TabFocusReason);
        name->selectAll();
      });
  }
}

QString ask_open_path(QWidget* owner, const QString& caption, const QString& filter, const QString& folder) {
  QFileDialog dialog(owner, caption);
  set_up(dialog, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Ö&ffnen"));
  dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString save_file(const QString& path, const QByteArray& bytes, const Save_Sync& sync) {
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  const QString target = save_target(path);
  if (QString why = refusal(target); !why.isEmpty()) return why;
  const std::string name = QFile::encodeName(QFileInfo(target).fileName()).toStdString();
  const Descriptor folder(
      ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return folder_refused(target);
  struct stat old {};
  const bool replaces = ::fstatat(folder.get(), name.c_str(), &old, 0) == 0;

  // Unnamed until complete where the file system allows it, so that a save
  // cut short leaves nothing behind; else named from the start.
  const std::string prefix = temporary_prefix(name);
  remove_leftovers(folder.get(), prefix, started);
  std::string temporary;
  Descriptor file(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  const bool unnamed = file.get() >= 0;
  for (int attempt = 0; !unnamed && attempt < 100; ++attempt) {
    temporary = random_name(prefix);
    file.reset(::openat(folder.get(), temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
    if (file.get() >= 0 || errno != EEXIST) break;
  }
  if (file.get() < 0)
    return errno == EACCES || errno == EPERM || errno == EROFS ? folder_refused(target) : write_failed();
  // Held until the rename, so that a save running beside leaves it alone.
  ::flock(file.get(), LOCK_EX);
  const auto abandon = [&](const QString& why) {
    if (!temporary.empty()) ::unlinkat(folder.get(), temporary.c_str(), 0);
    return why;
  };
  if (replaces) {
    ::fchmod(file.get(), old.st_mode & 07777);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      // Root keeps the owner of a file it saves; others keep what they may.
      if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) ::fchmod(file.get(), old.st_mode & 0777);
    }
  }
  if (!write_all(file.get(), bytes)) return abandon(write_failed());
  // The data must be on the disk before its name replaces the old file.
  if (sync.file(file.get()) != 0) return abandon(sync_failed());
  for (int attempt = 0; unnamed && temporary.empty() && attempt < 100; ++attempt) {
    const std::string candidate = random_name(prefix);
    if (link_unnamed(file.get(), folder.get(), candidate)) temporary = candidate;
    else if (errno != EEXIST) return errno == ENOSPC || errno == EDQUOT ? write_failed() : not_placed();
  }
  if (temporary.empty()) return not_placed();
  if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
    const int why = errno;
    return abandon(why == EACCES || why == EPERM ? file_refused(target) : not_placed());
  }
  file.reset(-1);
  // The new name itself must reach the disk too; EINVAL is a file system
  // that cannot sync a folder, not a failure.
  if (sync.folder(folder.get()) != 0 && errno != EINVAL) return sync_failed();
  return {};
}

QString not_saved_text(const QString& path, const QString& failure) {
  return QStringLiteral("Die Datei „%1“ läßt sich nicht schreiben.\r%2").arg(QDir::toNativeSeparators(path), failure);
}
