// SPDX-License-Identifier: MIT
#include "widgets/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "widgets/message_box.h"

namespace {

void set_up(QFileDialog& dialog, const QString& filter) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(filter);
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Datei&name:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
}

QString file_refused(const QString& path) {
  return QStringLiteral("In die Datei „%1“ darf nicht geschrieben werden.").arg(QDir::toNativeSeparators(path));
}

// Why a QSaveFile on path failed: to open (opened false) or to commit.
QString save_failure(const QSaveFile& file, bool opened, const QString& path) {
  if (!opened) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists())
      return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
      return QStringLiteral("„%1“ ist kein Ordner.").arg(QDir::toNativeSeparators(folder.filePath()));
    if (QFileInfo(path).isDir()) return QStringLiteral("„%1“ ist ein Ordner.").arg(QDir::toNativeSeparators(path));
    // A read-only or immutable file in a folder that may be written to.
    if (QFileInfo::exists(path) && !QFileInfo(path).isWritable()) return file_refused(path);
    return QStringLiteral("In den Ordner „%1“ darf nicht geschrieben werden.")
        .arg(QDir::toNativeSeparators(folder.filePath()));
  }
  if (file.error() == QFileDevice::RenameError)
    return QStringLiteral("Die fertige Datei ließ sich nicht an ihren Platz bringen.");
  return QStringLiteral("Beim Schreiben trat ein Fehler auf; vielleicht ist der Datenträger voll.");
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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().constFirst();
  if (QFileInfo::exists(path)) {
    const QString question =
        QStringLiteral("Die Datei „%1“ gibt es schon.\rSoll sie ersetzt werden?").arg(QFileInfo(path).fileName());
    if (!show_message_box(owner, {Message_Kind::question, question.toStdString()})) return {};
  }
  return path;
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

QString save_file(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // Unbuffered: Qt's buffered flush passes over a short write, and the
  // commit would put a cut file in place of the old one.
  const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  if (!opened) return save_failure(file, false, path);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return save_failure(file, true, path);
  }
  if (!file.commit()) return save_failure(file, true, path);
  return {};
}

QString not_saved_text(const QString& path, const QString& failure) {
  return QStringLiteral("Die Datei „%1“ läßt sich nicht schreiben.\r%2").arg(QDir::toNativeSeparators(path), failure);
}
