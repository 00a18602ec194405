// SPDX-License-Identifier: MIT
// The program's file dialogs, and files saved whole or not at all.
// The dialogs are Qt's own, so they speak German on every desktop.
#pragma once

#include <QString>

#include <unistd.h>

class QByteArray;
class QWidget;

// A save dialog with caption and filter, on the proposed file (its folder
// and name); a name without a suffix gets the one of the file type chosen
// ("*.svg" gives .svg). A file that exists is replaced only after "Die Datei
// „...“ gibt es schon. Soll sie ersetzt werden?" is answered Ja; Nein goes
// back to the dialog with the name selected. The path chosen, or empty.
QString ask_save_path(QWidget* owner, const QString& caption, const QString& filter, const QString& proposal);

// An open dialog with caption and filter in folder. An existing file's
// path, or empty.
QString ask_open_path(QWidget* owner, const QString& caption, const QString& filter, const QString& folder);

// How a save brings data to the disk: the file's data, then the folder's
// entry; 0 when done, else -1 and errno, as fdatasync and fsync give it. Tests put failing
// ones in place.
struct Save_Sync {
  int (*file)(int fd) = ::fdatasync;
  int (*folder)(int fd) = ::fsync;
};

// Writes bytes to path (a symbolic link's target) through a temporary file
// beside it, renamed over path only once every byte is written and on the
// disk: a failed write (a full disk) or sync leaves the old file as it was.
// The old file's permissions carry over. Temporary files "path.zavrolin-"
// and six letters or digits that an earlier save of path left when killed
// before its rename are removed. Empty when saved, and its name on
// the disk too, else why not, in the user's words.
QString save_file(const QString& path, const QByteArray& bytes, const Save_Sync& sync = {});

// The message of a file not saved: "Die Datei „path“ läßt sich nicht
// schreiben.", then why (as save_file gives it).
QString not_saved_text(const QString& path, const QString& failure);
