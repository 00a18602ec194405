// SPDX-License-Identifier: MIT
#include "shell/start_dialog.h"

#include "widgets/dialog_3d.h"

namespace {

constexpr Control_Template Start_Controls[] = {
    {500, Control_Kind::bitmap_button, "", -7, 5, 205, 120, No_Style, 0, "Zavrolin"},  // shows picture 1500
    {Ok_Id, Control_Kind::push_button, "&OK", 100, 139, 35, 14, Tab_Stop | Default_Button},
};

constexpr Control_Template About_Controls[] = {
    {-1, Control_Kind::label, "Zavrolin für Windows", 10, 6, 145, 8, Centred},
    {-1, Control_Kind::label, "Version 1.0", 30, 20, 105, 8, Centred},
    {-1, Control_Kind::icon, "aGesamt_Ico", 15, 40, 0, 0},
    {Ok_Id, Control_Kind::push_button, "OK", 60, 80, 55, 14, Tab_Stop | Default_Button},
};

// A plain dialog whose only way out is its OK button (Escape too).
class Plain_Dialog : public Template_Dialog {
 public:
  using Template_Dialog::Template_Dialog;

 protected:
  void cancel() override { end_dialog(Ok_Id); }
};

}  // namespace

const Dialog_Template Start_Dialog_Template{"START_DLG",        "",   30, 18, 233, 155, Start_Controls,
                                            Dialog_Look::plain, false};
const Dialog_Template About_Box_Template{"UEBER",        "Über Zavrolin",    18,   18,          164, 100,
                                         About_Controls, Dialog_Look::plain, true, "Helvetica", 10};

void run_start_dialog(QWidget* parent) {
  Plain_Dialog dialog(parent, Start_Dialog_Template);
  // The picture is not a button of its own: it takes no focus and no click.
  if (QWidget* picture = dialog.control(500)) {
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  dialog.run();
}

void run_about_box(QWidget* parent) {
  Plain_Dialog dialog(parent, About_Box_Template);
  dialog.run();
}
