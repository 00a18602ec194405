// SPDX-License-Identifier: MIT
// The program's file dialogs, and files saved whole or not at all.
// The dialogs are Qt's own, so they speak German on every desktop.
#pragma once

#include <QString>

class QByteArray;
class QWidget;

// A save dialog with caption and filter, on the proposed file (its folder
// and name); a name without a suffix gets the one of the file type chosen
// ("*.svg" gives .svg). A file that exists is replaced only after "Die Datei
// „...“ gibt es schon. Soll sie ersetzt werden?" is answered Ja. The path
// chosen, or empty.
QString ask_save_path(QWidget* owner, const QString& caption, const QString& filter, const QString& proposal);

// An open dialog with caption and filter in folder. An existing file's
// path, or empty.
QString ask_open_path(QWidget* owner, const QString& caption, const QString& filter, const QString& folder);

// Writes bytes to path through a temporary file beside it, renamed over
// path only once every byte is written: a failed write (a full disk) leaves
// the old file as it was. Empty when saved, else why not, in the user's words.
QString save_file(const QString& path, const QByteArray& bytes);

// The message of a file not saved: "Die Datei „path“ läßt sich nicht
// schreiben.", then why (as save_file gives it).
QString not_saved_text(const QString& path, const QString& failure);
