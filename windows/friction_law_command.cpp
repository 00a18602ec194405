// SPDX-License-Identifier: MIT
#include "windows/friction_law_command.h"

#include <QMdiArea>
#include <QSettings>

#include "model/session.h"
#include "windows/commands.h"
#include "windows/frame_commands.h"
#include "windows/friction_chart_window.h"

namespace {

// Keeps the choice between two friction laws in step in the session, the stored settings and the
// open charts. Registration loads the stored choice into the session. Each run of the command
// flips it there, stores it, refreshes the charts in the MDI area and only then calls the caller's
// hook.
const QString Colebrook_Key = QStringLiteral("calculation/colebrook_white");

QSettings settings() { return QSettings(QStringLiteral("Zavrolin"), QStringLiteral("Zavrolin")); }

}  // namespace

void register_friction_law_command(Frame_Commands& frame, std::function<void()> changed) {
  Session& session = frame.session();
  // With nothing stored yet, the default false gives Friction_Law::program.
  session.friction = settings().value(Colebrook_Key, false).toBool() ? Friction_Law::colebrook_white
                                                                     : Friction_Law::program;
  frame.set_command(Command::colebrook_white, [&frame, changed = std::move(changed)] {
    // A reference, so the flip is already in the session when refresh and changed run.
    Friction_Law& law = frame.session().friction;
    law = law == Friction_Law::colebrook_white ? Friction_Law::program : Friction_Law::colebrook_white;
    settings().setValue(Colebrook_Key, law == Friction_Law::colebrook_white);
    // An open chart draws the ticked law.
    if (QMdiArea* area = frame.mdi_area())
      for (QMdiSubWindow* window : area->subWindowList())
        if (auto* chart = qobject_cast<Friction_Chart_Window*>(window)) chart->refresh();
    if (changed) changed();
  });
  frame.set_checked_test(Command::colebrook_white,
                         [&frame] { return frame.session().friction == Friction_Law::colebrook_white; });
}
