// SPDX-License-Identifier: MIT
#include "widgets/menu_item_access.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QWindow>

#include "widgets/qt_text.h"

namespace {

// The menu or menu bar that shows action, or nullptr.
QWidget* owner_of(const QAction& action) {
  // An action can also hang on widgets that show no menu, such as a tool button; those are passed
  // over. The first menu or bar found wins, so an action shown in two menus is described in one
  // place only.
  for (QObject* object : action.associatedObjects())
    if (qobject_cast<QMenu*>(object) || qobject_cast<QMenuBar*>(object)) return static_cast<QWidget*>(object);
  return nullptr;
}

// An item as Qt's own menu item reads it, but with the name and shortcut
// split at the '\t'.
class Menu_Item_Access : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // Both pointers are QPointers: a screen reader may hold this object after the action or the menu
  // is gone, and they then read as null instead of dangling.
  Menu_Item_Access(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

  bool isValid() const override { return action_ && owner_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
  // A submenu is an item's only child, so 0 is the one index that child accepts.
  int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Compared by the QObject behind the interface, which identifies the submenu whichever
    // interface pointer the caller brings.
    return child && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
  }

  // Splits at the first '\t': "&Öffnen...\tStrg+O" has the name "Öffnen..." and the accelerator
  // "Strg+O". Without a tab indexOf gives -1, and left(-1) returns the whole text, so the name
  // needs no case of its own.
  QString text(QAccessible::Text which) const override {
    if (!action_) return {};
    const QString text = action_->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (which == QAccessible::Name) return without_mnemonics(text.left(tab));
    if (which != QAccessible::Accelerator) return {};
    if (tab >= 0) return text.mid(tab + 1);
    // No key shown: the mnemonic, as Qt gives it.
    const QString plain = text.left(tab);
    // Looks for the first single '&'. In "Ein && &Aus" the pair is stepped over and the later mark
    // gives Alt+A. The bound i + 1 keeps a '&' at the very end from reading past the text.
    for (qsizetype i = 0; i + 1 < plain.size(); ++i) {
      if (plain[i] != QLatin1Char('&')) continue;
      if (plain[i + 1] != QLatin1Char('&'))
        return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + plain[i + 1];
      // Steps over the second '&' of a pair, which would otherwise be taken as a mark: "A&&B"
      // would give Alt+B.
      ++i;
    }
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    QRect place;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_)) place = bar->actionGeometry(action_);
    else if (auto* menu = qobject_cast<QMenu*>(owner_)) place = menu->actionGeometry(action_);
    // actionGeometry counts from the owner's corner, while accessibility wants screen coordinates:
    // an item at (0, 22) in a menu at (100, 50) lies at (100, 72).
    return owner_ ? place.translated(owner_->mapToGlobal(QPoint(0, 0))) : place;
  }
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    // Past this check neither pointer is null, so a menu without an active item (active stays
    // nullptr) can't match action_ below.
    if (!isValid()) return state;
    if (!owner_->isVisible() || !action_->isVisible()) state.invisible = true;
    const QAction* active = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_)) active = bar->activeAction();
    else if (auto* menu = qobject_cast<QMenu*>(owner_)) active = menu->activeAction();
    // The menu's active item counts as the focused one, since items are not widgets and can't hold
    // the keyboard focus themselves.
    if (active == action_) state.focused = true;
    if (owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking)) state.hotTracked = true;
    if (action_->isSeparator() || !action_->isEnabled()) state.disabled = true;
    if (action_->isCheckable()) state.checkable = true;
    if (action_->isChecked()) state.checked = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: with two base classes the action part lies at another address than the
    // object's start, and a void* made from plain this would be read as the wrong type.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) return {};
    // An item with a submenu offers to show it, others to be pressed; doAction tells the two apart
    // by these same names.
    return {action_->menu() ? showMenuAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    if (!isValid() || !action_->isEnabled()) return;
    if (name == pressAction()) {
      action_->trigger();
    } else if (name == showMenuAction()) {
      // Works as a switch: an open submenu is closed, otherwise the item becomes the active one of
      // its bar or menu.
      if (action_->menu() && action_->menu()->isVisible()) action_->menu()->hide();
      else if (auto* bar = qobject_cast<QMenuBar*>(owner_)) bar->setActiveAction(action_);
      else if (auto* menu = qobject_cast<QMenu*>(owner_)) menu->setActiveAction(action_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAction> action_;
  QPointer<QWidget> owner_;
};

// Qt calls this with a class name and an object; nullptr leaves the object to other factories. The
// new interface passes to Qt, which keeps and deletes it.
QAccessibleInterface* menu_item_access(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("QAction")) return nullptr;
  auto* action = qobject_cast<QAction*>(object);
  QWidget* owner = action ? owner_of(*action) : nullptr;
  return owner ? new Menu_Item_Access(action, owner) : nullptr;
}

}  // namespace

void install_menu_item_access() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(menu_item_access);
}
