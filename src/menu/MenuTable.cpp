/*
 * Adds one table row to a menu; a Submenu row creates a submenu and stores it in the caller's
 * submenu pointer, and later submenu rows go into it.
 */
#include "menu/MenuTable.h"

namespace nerith::menus {

QAction *addEntry(QMenu &menu, QMenu *&submenu, const QString &name, const QString &caption,
                  Kind kind) {
    QAction *action = nullptr;
    switch (kind) {
    case Kind::Submenu:
        submenu = menu.addMenu(caption);
        submenu->setObjectName(name);
        action = submenu->menuAction();
        break;
    case Kind::SubmenuCommand:
    case Kind::SubmenuCheckable:
        // A Submenu row must come before this one, since the entry goes into the submenu that row
        // set.
        action = submenu->addAction(caption);
        break;
    case Kind::Separator:
        action = menu.addSeparator();
        break;
    case Kind::Command:
    case Kind::Checkable:
    // A Blank row still gets a plain action, with an empty caption.
    case Kind::Blank:
        action = menu.addAction(caption);
        break;
    }
    action->setObjectName(name);
    action->setCheckable(kind == Kind::Checkable || kind == Kind::SubmenuCheckable);
    return action;
}

} // namespace nerith::menus
