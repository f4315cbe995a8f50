#pragma once

#include <span>

#include <QHash>
#include <QMenu>
#include <QString>

// The program's menus as tables: the widget's right-click menu and the preferences window's
// own are built by the same few lines.
namespace nerith::menus {

enum class Kind {
    Command,
    Checkable,
    Separator,
    Blank, // an entry without a caption that does nothing
    Submenu,
    SubmenuCommand,   // follows its submenu's row
    SubmenuCheckable, // follows its submenu's row
};

template <typename Owner> struct Row {
    const char *name;
    const char *caption; // nullptr: the caption comes from `platformCaption`
    Kind kind;
    void (Owner::*click)() = nullptr;
    QString (*platformCaption)() = nullptr;
};

// Adds one entry of a table to `menu`, or to the submenu last added; returns its action.
QAction *addEntry(QMenu &menu, QMenu *&submenu, const QString &name, const QString &caption,
                  Kind kind);

// Builds `menu` from `rows`, top to bottom, each chosen entry running its owner's handler;
// returns the entries by name (a submenu answers with its own entry).
template <typename Owner>
QHash<QString, QAction *> build(QMenu &menu, std::span<const Row<Owner>> rows, Owner *owner) {
    QHash<QString, QAction *> entries;
    QMenu *submenu = nullptr;
    for (const Row<Owner> &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption =
            row.caption ? QString::fromLatin1(row.caption) : row.platformCaption();
        QAction *action = addEntry(menu, submenu, name, caption, row.kind);
        if (row.click)
            QObject::connect(action, &QAction::triggered, owner,
                             [owner, click = row.click] { (owner->*click)(); });
        entries.insert(name, action);
    }
    return entries;
}

} // namespace nerith::menus
