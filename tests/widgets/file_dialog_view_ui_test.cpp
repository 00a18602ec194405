// SPDX-License-Identifier: MIT
// The file dialogs as they are read: German types and dates whatever
// the environment's locale, in columns that show their texts whole; a file
// not to be replaced gives the dialog back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTreeView>

#include "widgets/file_dialog.h"
#include "support/keys_ui.h"
#include "support/modal_watch_ui.h"
#include "support/temp_folder.h"

namespace {

// The row of the file in the dialog's details, once the folder is read.
QModelIndex row_of(const QTreeView& view, const QString& name) {
  // QFileDialog's model reads a folder in the background, so the name may not be there at first.
  // Events are handled between the looks to let the rows arrive; after five seconds an invalid
  // index is returned.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    // Model and root are fetched again in each round, since handling events can change them.
    const QAbstractItemModel* model = view.model();
    const QModelIndex root = view.rootIndex();
    for (int row = 0; model && row < model->rowCount(root); ++row)
      if (model->index(row, 0, root).data().toString() == name) return model->index(row, 0, root);
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return {};
}

TEST(File_Dialog_View, GermanTextsInWholeColumnsWhateverTheEnvironment) {
  const Temp_Folder folder;
  folder.write("Notiz.txt", "Hallo");
  // ask_open_path returns only once its dialog is closed, so what is to happen in the dialog has
  // to be arranged before the call.
  Modal_Watch watch;
  watch.expect_dialog("Öffnen", [](QDialog& d) {
    auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible()) << "the dialog does not show its details";
    const QModelIndex file = row_of(*view, QStringLiteral("Notiz.txt"));
    ASSERT_TRUE(file.isValid()) << "the folder was not read";
    settle();
    EXPECT_EQ(file.siblingAtColumn(2).data().toString().toStdString(), "Einfaches Textdokument");
    const QString date = file.siblingAtColumn(3).data().toString();
    // Two digits each for day, month, year, hour and minute, as in 25.12.26 14:05. A date with
    // slashes or a time with AM or PM does not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d$")).match(date).hasMatch())
        << date.toStdString();

    // Each column as wide as its texts and title, the name column with room
    // for 30 characters, and nothing cut at the right.
    const QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    int sum = 0;
    for (int column = 0; column < header->count(); ++column) {
      SCOPED_TRACE(column);
      sum += header->sectionSize(column);
      // A file name can be of any length, so this column is held to a minimum width and left out
      // of the comparison with its texts.
      if (column == 0) {
        EXPECT_GE(header->sectionSize(column), 30 * metrics.averageCharWidth()) << "no room for a name";
        continue;
      }
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QString text = view->model()->index(row, column, root).data().toString();
        // Strictly greater, because a column just as wide as its text would leave nothing for the
        // margins of the cell.
        EXPECT_GT(header->sectionSize(column), metrics.horizontalAdvance(text)) << text.toStdString();
      }
      const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
      EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(title));
    }
    // Together the columns must fit into the visible part, so that no scrolling sideways is needed
    // to read the last one.
    EXPECT_LE(sum, view->viewport()->width());
    // Ends the modal dialog, which lets ask_open_path return.
    d.reject();
  });
  ask_open_path(nullptr, QStringLiteral("Öffnen"), QStringLiteral("Texte (*.txt)"),
                QFile::decodeName(folder.path().c_str()));
  EXPECT_TRUE(watch.wait_until_done());
}

TEST(File_Dialog_View, NeinToReplacingGivesTheDialogBackWithTheNameSelected) {
  const Temp_Folder folder;
  folder.write("alt.pdf", "alt");
  const QString place = QFile::decodeName(folder.path().c_str());
  Modal_Watch watch;
  // Three windows are expected in this order: the dialog, accepted with a name that exists; the
  // question, answered with Nein; and the dialog once more, where a new name is given.
  watch.expect_dialog("Als PDF speichern", [](QDialog& d) {
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("alt.pdf"));
    QMetaObject::invokeMethod(&d, "accept");
  });
  watch.expect_message("Achtung", "Die Datei „alt.pdf“ gibt es schon.\nSoll sie ersetzt werden?", "Nein");
  watch.expect_dialog("Als PDF speichern", [place](QDialog& d) {
    auto& dialog = static_cast<QFileDialog&>(d);
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    settle();
    // Canonical paths on both sides let the folders compare equal even if the temporary folder is
    // reached through a link.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(place).canonicalPath());
    EXPECT_EQ(name->text().toStdString(), "alt.pdf");
    EXPECT_EQ(name->selectedText().toStdString(), "alt.pdf") << "typing does not replace the name";
    EXPECT_TRUE(name->hasFocus());
    // With the whole name selected, the typed text takes its place instead of being added to it.
    type_text(name, QStringLiteral("neu"));
    QMetaObject::invokeMethod(&d, "accept");
  });
  // The suggested bericht.pdf does not exist in the folder; the question comes up only because the
  // first dialog's name is changed to alt.pdf.
  const QString path = ask_save_path(nullptr, QStringLiteral("Als PDF speichern"), QStringLiteral("PDF (*.pdf)"),
                                     place + QStringLiteral("/bericht.pdf"));
  EXPECT_TRUE(watch.wait_until_done());
  // Only "neu" was typed, so the ending must have been added on the way to the result.
  EXPECT_EQ(QFileInfo(path).fileName().toStdString(), "neu.pdf");
}

TEST(File_Dialog_View, QtFormatsGermanDatesAndNumbers) {
  EXPECT_EQ(QLocale().language(), QLocale::German);
  EXPECT_EQ(QLocale().toString(QDate(2026, 12, 25), QStringLiteral("d. MMMM yyyy")).toStdString(), "25. Dezember 2026");
  EXPECT_EQ(QLocale().toString(1.5).toStdString(), "1,5");
  // The system's locale is a different object from the default one checked above, and it must give
  // German dates as well.
  EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 25), QLocale::ShortFormat).toStdString(), "25.12.26");
}

}  // namespace
