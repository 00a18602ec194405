// SPDX-License-Identifier: MIT
// The program's modal dialogs: built from a template, answering their buttons
// through virtual handlers, run once by run_dialog and destroyed after it.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/message.h"
#include "widgets/dialog_builder.h"
#include "widgets/dialog_template.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTreeWidget;

// The width a title bar needs to show caption whole, with its buttons.
int caption_width(const QString& caption);

// What F1 does in a dialog; the screen sets it (nothing without it).
void set_dialog_help(std::function<void(class Template_Dialog&)> help);

// Button ids as the old dialog manager numbered them.
inline constexpr int Ok_Id = 1;
inline constexpr int Cancel_Id = 2;

// A dialog built from its template, in the template's look. The start
// dialog and the about box use it directly with the plain look.
class Template_Dialog : public QDialog {
  Q_OBJECT

 public:
  Template_Dialog(QWidget* parent, const Dialog_Template& dialog_template);

  const Dialog_Template& dialog_template() const { return template_; }
  const Dialog_Units& units() const { return units_; }

  // The control of that id, or nullptr (also for a control of another type).
  QWidget* control(int id) const;
  QLineEdit* edit(int id) const;
  QPlainTextEdit* text_box(int id) const;  // a Multi_Line edit
  QLabel* label(int id) const;
  QPushButton* button(int id) const;
  QRadioButton* radio(int id) const;
  QCheckBox* check_box(int id) const;
  QListWidget* list(int id) const;
  QTreeWidget* table(int id) const;

  // Text of an edit field or label as UTF-8, and setting it. The lines of a
  // multi-line edit end in "\r\n", as its text is given.
  std::string text(int id) const;
  void set_text(int id, std::string_view text);

  // A refused entry: the message (if any) over the dialog, then the dialog
  // active again and the focus in edit field id (if it has one) with the
  // selection (if any) selected. The dialog stays open.
  void refuse_entry(const std::optional<Message>& message, int id, std::optional<Text_Selection> selection);

  // Runs setup, places the dialog and runs it modally. The result is what
  // end_dialog was given (Cancel_Id when closed by Escape or the close box).
  // A setup that ends the dialog itself (a data file that cannot be read)
  // returns at once, without showing it.
  int run();
  void end_dialog(int result) {
    ended_ = true;
    done(result);
  }

 protected:
  // Called once before the dialog is shown; the controls exist.
  virtual void setup() {}
  // Button 1, and Enter when no other button takes it.
  virtual void ok() { end_dialog(Ok_Id); }
  // Button 2, Escape and the close box.
  virtual void cancel() { end_dialog(Cancel_Id); }
  // Every other button.
  virtual void command(int) {}
  // A notifying list box changed its selection or was double-clicked.
  virtual void selection_changed(int) {}
  virtual void double_clicked(int) {}
  // A box in a table was ticked or cleared.
  virtual void item_changed(int) {}

  void accept() override { ok(); }
  void reject() override { cancel(); }
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

  void paintEvent(QPaintEvent* event) override;

 private:
  void button_clicked(int id);
  // The edit that gets the focus on opening has its whole text selected, so
  // that typing replaces the proposal.
  void select_opening_text();
  // At least as wide as the title bar needs for the caption, the controls
  // in the middle.
  void fit_caption();

  const Dialog_Template& template_;
  Dialog_Units units_;
  std::map<int, QWidget*> controls_;
  bool ended_ = false;  // end_dialog was called during this run
};

// Base of every dialog that run_dialog runs: the 3-D look, and the frame
// painted in it while frame_3d is set.
class Dialog_3D : public Template_Dialog {
  Q_OBJECT

 public:
  Dialog_3D(QWidget* parent, const Dialog_Template& dialog_template);
  bool frame_3d = false;
};

// Builds a dialog of type D (a Dialog_3D taking (parent, template, args...))
// from the template, sets frame_3d, runs it modally and destroys it.
template <class D, class... Args>
int run_dialog(QWidget* parent, const Dialog_Template& dialog_template, Args&&... args) {
  D dialog(parent, dialog_template, std::forward<Args>(args)...);
  dialog.frame_3d = true;
  return dialog.run();
}

// The same, with the template found by its name (case ignored). -1 when no
// template has that name.
template <class D, class... Args>
int run_dialog(QWidget* parent, std::string_view name, Args&&... args) {
  const Dialog_Template* dialog_template = Dialog_Templates::find(name);
  if (!dialog_template) return -1;
  return run_dialog<D>(parent, *dialog_template, std::forward<Args>(args)...);
}
