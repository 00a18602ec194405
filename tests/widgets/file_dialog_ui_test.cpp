// SPDX-License-Identifier: MIT
// Saves whole or not at all: data and name on the disk before a save counts,
// a failed sync leaving the old file, and what a replaced file keeps.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "widgets/file_dialog.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs save_file on real files in a temporary folder and looks at what is then on the disk. Two
// functions stand in for the sync calls: they count their calls, note the state of the files at
// that moment, and then sync for real or fail with a chosen errno. Being plain functions, they
// share their settings and findings with the test through one global record, which has to be reset
// before each case. The later tests save without them and check permissions, owners, links, long
// names and the clearing of leftover temporary files.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The stream's state tells whether the file could be opened. A missing file thus gives the
  // marker text and is not mistaken for an empty one, which gives an empty string.
  return in ? text.str() : "(unreadable)";
}

QString qpath(const fs::path& path) { return QFile::decodeName(path.c_str()); }

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // A directory iterator promises no order, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// What the stand-ins saw when they were called: the file's size at its
// sync, the target's bytes at the folder's sync.
struct Sync_Record {
  int file_calls = 0, folder_calls = 0;
  long long file_size = -1;
  std::string target_at_folder_sync;
  fs::path target;
  bool fail_file = false;
  int folder_error = 0;  // 0: synced
};
Sync_Record record;

int file_stand_in(int fd) {
  ++record.file_calls;
  struct stat s {};
  // Taken from a regular file only. With any other descriptor the size stays at -1 and the test's
  // comparison fails.
  if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) record.file_size = s.st_size;
  if (!record.fail_file) return ::fdatasync(fd);
  errno = EIO;
  return -1;
}

int folder_stand_in(int fd) {
  ++record.folder_calls;
  struct stat s {};
  EXPECT_TRUE(::fstat(fd, &s) == 0 && S_ISDIR(s.st_mode)) << "the folder is synced, not the file";
  // Read at this very moment to prove the order: had the rename not happened yet, the old bytes or
  // the marker for an unreadable file would be recorded.
  record.target_at_folder_sync = read_bytes(record.target);
  if (record.folder_error == 0) return ::fsync(fd);
  errno = record.folder_error;
  return -1;
}

constexpr Save_Sync Stand_Ins{file_stand_in, folder_stand_in};

TEST(Save_File, ASyncThatFailsIsAFailedSaveAndTheOldFileStays) {
  const std::string fresh = std::string(100000, 'n');
  struct Case {
    const char* why;
    bool old_file, fail_file;
    int folder_error;
    const char* failure;  // empty when saved
    bool new_bytes_in_place;
  };
  // What is left depends on when the failure comes. Before the rename the target is untouched;
  // after it the new bytes are in place, even if the save is reported as failed. Of the folder's
  // errors EINVAL still counts as saved, EIO does not.
  const Case cases[] = {
      {"both syncs done: saved", true, false, 0, "", true},
      {"the file's sync fails: the old file stays", true, true, 0,
       "Beim Übertragen auf den Datenträger trat ein Fehler auf.", false},
      {"the file's sync fails on a new file: none appears", false, true, 0,
       "Beim Übertragen auf den Datenträger trat ein Fehler auf.", false},
      {"the folder's sync fails: in place, yet not known to be on the disk", true, false, EIO,
       "Beim Übertragen auf den Datenträger trat ein Fehler auf.", true},
      {"a file system that cannot sync a folder: saved", true, false, EINVAL, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Temp_Folder folder;
    const fs::path target = folder.path() / "fall.zavrolin";
    if (c.old_file) folder.write("fall.zavrolin", "alt");
    // The reset wipes the counts and settings of the case before, so it must come before the three
    // assignments below.
    record = {};
    record.target = target;
    record.fail_file = c.fail_file;
    record.folder_error = c.folder_error;
    const QString failure = save_file(qpath(target), QByteArray::fromStdString(fresh), Stand_Ins);
    EXPECT_EQ(failure.toStdString(), c.failure);
    EXPECT_EQ(record.file_calls, 1);
    EXPECT_EQ(record.file_size, static_cast<long long>(fresh.size())) << "synced once every byte is written";
    EXPECT_EQ(record.folder_calls, c.fail_file ? 0 : 1) << "no rename after a failed sync";
    if (!c.fail_file) {
      EXPECT_EQ(record.target_at_folder_sync, fresh) << "the folder synced after the rename";
    }
    if (c.new_bytes_in_place) {
      EXPECT_EQ(read_bytes(target), fresh);
    } else if (c.old_file) {
      EXPECT_EQ(read_bytes(target), "alt");
    }
    // One name is expected if there was an old file or the new bytes arrived. If a first save
    // fails, both are false, the count is 0 and the folder must be empty.
    EXPECT_EQ(names_in(folder.path()),
              std::vector<std::string>(c.old_file || c.new_bytes_in_place ? 1 : 0, "fall.zavrolin"))
        << "no temporary file stays behind";
  }
}

TEST(Save_File, AReplacedFileKeepsItsPermissionsAndOwnerAndALinkItsTarget) {
  const Temp_Folder folder;
  const fs::path file = folder.write("privat.zavrolin", "alt");
  // Narrower than what a usual umask gives a new file, so finding it again shows that the mode was
  // carried over.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(save_file(qpath(file), "neu"), QString());
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Giving a file to another user needs root, so for other users this part is skipped.
  if (::geteuid() == 0) {
    // Root saving another user's file leaves it theirs.
    ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
    ASSERT_EQ(save_file(qpath(file), "wieder"), QString());
    struct stat s {};
    ASSERT_EQ(::stat(file.c_str(), &s), 0);
    EXPECT_EQ(s.st_uid, 4321u);
    EXPECT_EQ(s.st_gid, 4322u);
    // The mask 07777 takes in the set-id and sticky bits too, so none of these may have been
    // added.
    EXPECT_EQ(s.st_mode & 07777, 0600u);
  }

  // Through a link: the file it points to is written, the link stays.
  fs::create_directory(folder.path() / "woanders");
  const fs::path real = folder.write("woanders/echt.zavrolin", "alt");
  const fs::path link = folder.path() / "verweis.zavrolin";
  fs::create_symlink(real, link);
  ASSERT_EQ(save_file(qpath(link), "neu"), QString());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_bytes(real), "neu");
  // The linked file's own folder is searched, as a temporary file could have been left there
  // instead of beside the link.
  EXPECT_EQ(names_in(real.parent_path()), std::vector<std::string>{"echt.zavrolin"});
}

TEST(Save_File, ANameAsLongAsTheFileSystemAllowsIsSavedAndReplaced) {
  // The temporary name must still fit beside it.
  const Temp_Folder folder;
  // The ending has nine characters, so the name is exactly NAME_MAX bytes long. A temporary name
  // made by appending ".zavrolin-" and six characters would be 16 bytes too long.
  const std::string name = std::string(NAME_MAX - 9, 'x') + ".zavrolin";
  const fs::path file = folder.path() / name;
  // The first round creates the file, the second replaces it.
  for (const char* bytes : {"erst", "dann"}) {
    SCOPED_TRACE(bytes);
    ASSERT_EQ(save_file(qpath(file), bytes), QString());
    EXPECT_EQ(read_bytes(file), bytes);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{name});
  }
}

TEST(Save_File, ASaveRemovesTheTemporaryFilesAKilledSaveOfTheSameFileLeft) {
  struct Planted {
    const char* name;
    enum { file, folder, link } kind;
    int age_hours;  // negative: written after the save began
    bool locked;    // held by a save running beside
    bool stays;
  };
  // To be removed, an entry must be a regular file, be named after the target plus ".zavrolin-"
  // and exactly six letters or digits, be older than the save, and be unlocked. The first two meet
  // all of this; each other entry fails at least one condition. "Ab3xY" has five characters,
  // "Ab3xY99" seven and "Ab3-Y9" a hyphen, while "all" and "kein-fall" catch a comparison with
  // only part of the target's name.
  const Planted planted[] = {
      {"fall.zavrolin.zavrolin-Ab3xY9", Planted::file, 1, false, false},
      {"fall.zavrolin.zavrolin-zzzzzz", Planted::file, 1000, false, false},
      {"fall.zavrolin.zavrolin-Ab3xY8", Planted::file, -1, false, true},
      {"fall.zavrolin.zavrolin-Ab3xY7", Planted::file, 1, true, true},
      {"fall.zavrolin.zavrolin-Ab3xY", Planted::file, 1, false, true},
      {"fall.zavrolin.zavrolin-Ab3xY99", Planted::file, 1, false, true},
      {"fall.zavrolin.zavrolin-Ab3-Y9", Planted::file, 1, false, true},
      {"fall.zavrolin.Ab3xY9", Planted::file, 1, false, true},
      {"anderer.zavrolin.zavrolin-Ab3xY9", Planted::file, 1, false, true},
      {"all.zavrolin.zavrolin-Ab3xY9", Planted::file, 1, false, true},
      {"kein-fall.zavrolin.zavrolin-Ab3xY9", Planted::file, 1, false, true},
      {"fall.zavrolin.zavrolin-Ordner", Planted::folder, 1, false, true},
      {"fall.zavrolin.zavrolin-Verwei", Planted::link, 1, false, true},
  };
  const Temp_Folder folder;
  const fs::path target = folder.write("fall.zavrolin", "alt");
  const fs::path linked = folder.write("ziel", "bleibt");
  std::vector<int> locks;
  for (const Planted& p : planted) {
    const fs::path at = folder.path() / p.name;
    if (p.kind == Planted::folder) fs::create_directory(at);
    else if (p.kind == Planted::link) fs::create_symlink(linked, at);
    else folder.write(p.name, "übrig");
    // Links are left out because setting the time would follow them and change the linked file. An
    // age of -1 hours gives a time one hour ahead.
    if (p.kind != Planted::link)
      fs::last_write_time(at, fs::file_time_type::clock::now() - std::chrono::hours(p.age_hours));
    if (p.locked) {
      // A flock belongs to this one opening of the file, so it also holds against another opening
      // in the same process. Closing would release it, hence the descriptors stay open until the
      // checks are done.
      locks.push_back(::open(at.c_str(), O_RDONLY));
      EXPECT_EQ(::flock(locks.back(), LOCK_EX), 0);
    }
  }
  ASSERT_EQ(save_file(qpath(target), "neu"), QString());
  EXPECT_EQ(read_bytes(target), "neu");
  // symlink_status looks at the link itself, so a link counts as present whatever has become of
  // its target.
  for (const Planted& p : planted) EXPECT_EQ(fs::exists(fs::symlink_status(folder.path() / p.name)), p.stays) << p.name;
  // Clearing up must not reach through the link to the file behind it.
  EXPECT_EQ(read_bytes(linked), "bleibt");
  for (int fd : locks) ::close(fd);
}

}  // namespace
