#include <algorithm>

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>

#include "menu/MenuForm.h"
#include "prefs/TabButton.h"
#include "prefs/Tooltips.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"

// How the window explains itself: the tooltips of its controls, the help balloons of its
// frames, and its own right-click menu.

namespace nerith {

using namespace prefs;

namespace {

// Tooltips wrap as the balloons do.
constexpr int kTooltipWrap = 50;

// Controls whose tooltip is theirs whether tooltips are on or off.
const char *const kDesignTooltips[] = {"lblPosition6"};

enum class Entry { Command, Separator, Submenu, SubmenuCheck };
struct MenuEntry {
    const char *name;
    const char *caption;
    Entry kind;
    void (planetPrefs::*click)();
};
// Top to bottom; a submenu takes the checkable entries that follow it.
const MenuEntry kMenu[] = {
    {"mnuAbout", "About Nerith", Entry::Command, &planetPrefs::mnuAbout_Click},
    {"mnuBlank1", "-", Entry::Separator, nullptr},
    {"mnuCoffee", "Donate a coffee with KoFi", Entry::Command, &planetPrefs::mnuCoffee_Click},
    {"mnuSupport", "Contact Support", Entry::Command, &planetPrefs::mnuSupport_Click},
    {"mnuBlank2", "-", Entry::Separator, nullptr},
    {"mnuButton", "Theme Colours", Entry::Submenu, nullptr},
    {"mnuLight", "Light Theme Enable", Entry::SubmenuCheck, &planetPrefs::mnuLight_Click},
    {"mnuDark", "High Contrast Theme Enable", Entry::SubmenuCheck, &planetPrefs::mnuDark_Click},
    {"mnuAuto", "Auto Theme Selection", Entry::SubmenuCheck, &planetPrefs::mnuAuto_Click},
    {"mnuClosePreferences", "Close Preferences", Entry::Command, &planetPrefs::btnCancel_Click},
};

} // namespace

void planetPrefs::setPrefsTooltips() {
    step("setPrefsTooltips", [&] {
        const bool on = context_.store.value(&Settings::enableTooltips) == u"1";
        for (const ControlRow &row : controlRows()) {
            const QString tip = controlTooltip(row);
            const bool design =
                std::any_of(std::begin(kDesignTooltips), std::end(kDesignTooltips),
                            [&](const char *n) { return qstrcmp(n, row.name) == 0; });
            if (!tip.isEmpty())
                control(QLatin1String(row.name))
                    ->setToolTip(on || design ? wrappedTip(tip) : QString());
        }
        // The tab buttons take their pictures' tips; the Window button's caption keeps its own.
        for (const TabRow &row : tabRows()) {
            const bool keeps = row.tab == Tab::Window;
            tabButton(row.tab)->setToolTip(on || keeps ? QString::fromLatin1(row.pictureTooltip)
                                                       : QString());
        }
    });
}

QString planetPrefs::wrappedTip(const QString &tip) {
    QString text = tip;
    int width = kTooltipWrap;
    modTooltips::FormatTooltipText(text, width);
    return text.remove(u'\r');
}

void planetPrefs::buildMenu() {
    prefsMnuPopmenu_ = new QMenu(this);
    prefsMnuPopmenu_->setObjectName(QStringLiteral("prefsMnuPopmenu"));
    QMenu *submenu = nullptr;
    for (const MenuEntry &e : kMenu) {
        const QString caption = QString::fromLatin1(e.caption);
        QAction *action = nullptr;
        switch (e.kind) {
        case Entry::Command:
            action = prefsMnuPopmenu_->addAction(caption);
            break;
        case Entry::Separator:
            action = prefsMnuPopmenu_->addSeparator();
            break;
        case Entry::Submenu:
            submenu = prefsMnuPopmenu_->addMenu(caption);
            action = submenu->menuAction();
            break;
        case Entry::SubmenuCheck:
            action = submenu->addAction(caption);
            action->setCheckable(true);
            break;
        }
        action->setObjectName(QString::fromLatin1(e.name));
        if (e.click)
            connect(action, &QAction::triggered, this,
                    [this, click = e.click] { (this->*click)(); });
        menuEntries_.insert(action->objectName(), action);
    }
}

void planetPrefs::popUpMenu(QPoint globalPos) {
    prefsMnuPopmenu_->popup(globalPos);
}

void planetPrefs::mnuAbout_Click() {
    step("mnuAbout_Click", [&] { hooks_.menuForm().mnuAbout_Click(); });
}

void planetPrefs::mnuCoffee_Click() {
    step("mnuCoffee_Click", [&] { hooks_.menuForm().mnuCoffee_ClickEvent(); });
}

void planetPrefs::mnuSupport_Click() {
    step("mnuSupport_Click", [&] { hooks_.menuForm().mnuSupport_ClickEvent(); });
}

// The balloon of a window of the help table, when its setting allows it.
void planetPrefs::showBalloon(QWidget *owner) {
    step("CreateToolTip", [&] {
        for (const TabRow &row : tabRows()) {
            const bool outer = owner == contentFrame(row.tab);
            const bool inner = row.innerFrame && owner == control(QLatin1String(row.innerFrame));
            if (outer || inner) {
                const SettingField gate = outer ? row.balloon.outerGate : row.balloon.innerGate;
                showBalloonIf(owner, gate, row.balloon.title, row.balloon.text);
                return;
            }
        }
        for (const BalloonRow &b : balloonRows()) {
            if (owner == control(QLatin1String(b.control)))
                showBalloonIf(owner, b.gate, b.title, b.text);
        }
    });
}

void planetPrefs::showBalloonIf(QWidget *owner, SettingField gate, const char *title,
                                const char *text) {
    if (gate && context_.store.value(gate) == u"1")
        modTooltips::CreateToolTip(owner, QString::fromUtf8(text), QString::fromUtf8(title));
}

} // namespace nerith
