#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include "settings/Settings.h"

class QAction;
class QMenu;
class QWidget;

namespace nerith {

class planetPrefs;
class Placement;
struct WidgetContext;

namespace prefs {

// How the window explains itself and answers the resting mouse: the tooltips of its controls,
// the help balloons of its frames, its own right-click menu, and the cover that hides the About
// text's scroll bar until the mouse is over the text.
class PrefsHelp : public QObject {
    Q_OBJECT
public:
    PrefsHelp(planetPrefs &window, WidgetContext &context, Placement &placement);

    // Puts on or clears the ordinary tooltips, as the setting says.
    void setPrefsTooltips();

    QMenu *prefsMnuPopmenu() const { return prefsMnuPopmenu_; }
    QAction *menuEntry(const QString &name) const { return menuEntries_.value(name); }
    void popUpMenu(QPoint globalPos);

    // Shows the cover over the About text's scroll bar, or takes it away.
    void showScrollBarCover(bool shown);

    // The menu's commands.
    void mnuAbout_Click();
    void mnuCoffee_Click();
    void mnuSupport_Click();
    void mnuLight_Click();
    void mnuDark_Click();
    void mnuAuto_Click();
    void mnuClosePreferences_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch();
    void showBalloon(QWidget *owner);
    void showBalloonIf(QWidget *owner, SettingField gate, const char *title, const char *text);
    static QString wrappedTip(const QString &tip);

    planetPrefs &window_;
    WidgetContext &context_;
    Placement &placement_;
    QSet<QObject *> helpOwners_, menuOwners_;
    QMenu *prefsMnuPopmenu_ = nullptr;
    QHash<QString, QAction *> menuEntries_;
};

} // namespace prefs
} // namespace nerith
