#include "prefs/PrefsHelp.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "menu/Links.h"
#include "menu/MenuTable.h"
#include "menu/Openers.h"
#include "placement/Placement.h"
#include "prefs/PrefsTheme.h"
#include "prefs/TabButton.h"
#include "prefs/Tooltips.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "widget/WidgetContext.h"
#include "widget/cfMain.h"
#include "widget/cwAbout.h"

namespace nerith::prefs {

namespace {

// Tooltips wrap as the balloons do.
constexpr int kTooltipWrap = 50;

using Row = menus::Row<PrefsHelp>;
using menus::Kind;

// Top to bottom; a submenu takes the checkable entries that follow it.
const Row kMenu[] = {
    {"mnuAbout", "About Nerith", Kind::Command, &PrefsHelp::mnuAbout_Click},
    {"mnuBlank1", "-", Kind::Separator},
    {"mnuCoffee", "Donate a coffee with KoFi", Kind::Command, &PrefsHelp::mnuCoffee_Click},
    {"mnuSupport", "Contact Support", Kind::Command, &PrefsHelp::mnuSupport_Click},
    {"mnuBlank2", "-", Kind::Separator},
    {"mnuButton", "Theme Colours", Kind::Submenu},
    {"mnuLight", "Light Theme Enable", Kind::SubmenuCheckable, &PrefsHelp::mnuLight_Click},
    {"mnuDark", "High Contrast Theme Enable", Kind::SubmenuCheckable, &PrefsHelp::mnuDark_Click},
    {"mnuAuto", "Auto Theme Selection", Kind::SubmenuCheckable, &PrefsHelp::mnuAuto_Click},
    {"mnuClosePreferences", "Close Preferences", Kind::Command,
     &PrefsHelp::mnuClosePreferences_Click},
};

} // namespace

PrefsHelp::PrefsHelp(planetPrefs &window, WidgetContext &context, Placement &placement)
    : window_(window)
    , context_(context)
    , placement_(placement) {
    prefsMnuPopmenu_ = new QMenu(&window_);
    prefsMnuPopmenu_->setObjectName(QStringLiteral("prefsMnuPopmenu"));
    menuEntries_ = menus::build(*prefsMnuPopmenu_, std::span<const Row>(kMenu), this);
    watch();
}

// The windows that show a balloon when the mouse rests on them, those that open the window's
// menu on a right click, and those whose mouse moves uncover the About text's scroll bar.
void PrefsHelp::watch() {
    auto *about = window_.control<QPlainTextEdit>(Ctl::txtAboutText);
    for (const TabRow &row : tabRows()) {
        helpOwners_ << window_.contentFrame(row.tab);
        menuOwners_ << window_.contentFrame(row.tab);
        if (QWidget *inner = window_.innerFrame(row.tab)) {
            helpOwners_ << inner;
            menuOwners_ << inner;
        }
    }
    menuOwners_.remove(window_.contentFrame(Tab::Position));
    for (const ControlRow &row : controlRows()) {
        if (row.balloon.gate)
            helpOwners_ << window_.control(row.id);
    }
    QSet<QObject *> watched = helpOwners_ + menuOwners_;
    watched << window_.contentFrame(Tab::Position) << about << about->viewport()
            << window_.control(Ctl::fraScrollbarCover);
    for (QObject *o : std::as_const(watched)) {
        static_cast<QWidget *>(o)->setMouseTracking(true);
        o->installEventFilter(this);
    }
    // The About text's own edit menu gives way to the window's.
    about->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(about, &QWidget::customContextMenuRequested, this,
            [this, about](QPoint at) { popUpMenu(about->mapToGlobal(at)); });
}

void PrefsHelp::showScrollBarCover(bool shown) {
    window_.control(Ctl::fraScrollbarCover)->setVisible(shown);
}

bool PrefsHelp::eventFilter(QObject *watched, QEvent *event) {
    auto *about = window_.control<QPlainTextEdit>(Ctl::txtAboutText);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == window_.contentFrame(Tab::About))
            showScrollBarCover(true);
        else if (watched == about || watched == about->viewport() ||
                 watched == window_.control(Ctl::fraScrollbarCover))
            showScrollBarCover(false);
        if (helpOwners_.contains(watched)) {
            // Over the owner itself, not over one of its controls that passed the move on.
            auto *owner = static_cast<QWidget *>(watched);
            if (!owner->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
                showBalloon(owner);
            // A frame has no use for the move; passed on to the frame round it, it would give
            // that frame's balloon instead.
            if (menuOwners_.contains(watched) || watched == window_.contentFrame(Tab::Position))
                return true;
        }
        break;
    case QEvent::FocusIn:
        // Reading the text from the keyboard shows where in it one is.
        if (watched == about)
            showScrollBarCover(false);
        break;
    case QEvent::ContextMenu:
        // The outer Position frame has no menu of its own, and passes on none.
        if (watched == window_.contentFrame(Tab::Position))
            return true;
        if (menuOwners_.contains(watched)) {
            popUpMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PrefsHelp::setPrefsTooltips() {
    window_.step("setPrefsTooltips", [&] {
        const bool on = context_.store.isOn(&Settings::enableTooltips);
        for (const ControlRow &row : controlRows()) {
            const QString tip = controlTooltip(row);
            if (!tip.isEmpty())
                window_.control(row.id)->setToolTip(on || row.keepsTooltip ? wrappedTip(tip)
                                                                           : QString());
        }
        // The tab buttons take their pictures' tips; the Window button's caption keeps its own.
        for (const TabRow &row : tabRows()) {
            const bool keeps = row.tab == Tab::Window;
            window_.tabButton(row.tab)->setToolTip(
                on || keeps ? QString::fromLatin1(row.pictureTooltip) : QString());
        }
    });
}

QString PrefsHelp::wrappedTip(const QString &tip) {
    QString text = tip;
    int width = kTooltipWrap;
    modTooltips::FormatTooltipText(text, width);
    return text.remove(u'\r');
}

void PrefsHelp::popUpMenu(QPoint globalPos) {
    prefsMnuPopmenu_->popup(globalPos);
}

void PrefsHelp::mnuAbout_Click() {
    window_.step("mnuAbout_Click", [&] {
        if (cfMain *windows = placement_.windows(); windows && windows->aboutWidget())
            windows->aboutWidget()->open();
    });
}

void PrefsHelp::mnuCoffee_Click() {
    openLink(context_, links::coffee);
}

void PrefsHelp::mnuSupport_Click() {
    openLink(context_, links::support);
}

void PrefsHelp::mnuLight_Click() {
    window_.theme().mnuLight_Click();
}

void PrefsHelp::mnuDark_Click() {
    window_.theme().mnuDark_Click();
}

void PrefsHelp::mnuAuto_Click() {
    window_.theme().mnuAuto_Click();
}

void PrefsHelp::mnuClosePreferences_Click() {
    window_.btnCancel_Click();
}

// The balloon of a window of the help tables, when its setting allows it.
void PrefsHelp::showBalloon(QWidget *owner) {
    window_.step("CreateToolTip", [&] {
        for (const TabRow &row : tabRows()) {
            const bool outer = owner == window_.contentFrame(row.tab);
            const bool inner = owner == window_.innerFrame(row.tab) && owner;
            if (outer || inner) {
                const SettingField gate = outer ? row.balloon.outerGate : row.balloon.innerGate;
                showBalloonIf(owner, gate, row.balloon.title, row.balloon.text);
                return;
            }
        }
        for (const ControlRow &row : controlRows()) {
            if (row.balloon.gate && owner == window_.control(row.id))
                showBalloonIf(owner, row.balloon.gate, row.balloon.title, row.balloon.text);
        }
    });
}

void PrefsHelp::showBalloonIf(QWidget *owner, SettingField gate, const char *title,
                              const char *text) {
    if (gate && context_.store.isOn(gate))
        modTooltips::CreateToolTip(owner, QString::fromUtf8(text), QString::fromUtf8(title));
}

} // namespace nerith::prefs
