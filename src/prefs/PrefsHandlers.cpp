#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSlider>

#include "menu/Links.h"
#include "menu/MenuForm.h"
#include "placement/Placement.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/Program.h"
#include "system/SystemServices.h"
#include "widget/WidgetBase.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

// What the setting controls do the moment they change, whether the user or the filling of the
// window changed them.

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::Form, "planetPrefs"};
}

// The orientation in which the aspect list hides the widget, by its index.
constexpr int kHiddenInPortrait = 1, kHiddenInLandscape = 2;
constexpr int kDebugOff = 0, kDebugOn = 1;
constexpr int kPositionByPercent = 1;

QString exampleEditor() {
    return QStringLiteral("eg. ") +
           QDir::toNativeSeparators(QDir::homePath() +
                                    QStringLiteral("/src/nerith/CMakeLists.txt"));
}
} // namespace

WidgetForm *planetPrefs::widgetForm() const {
    cfMain *windows = hooks_.windows ? hooks_.windows() : nullptr;
    return windows ? windows->planetForm() : nullptr;
}

cwPlanet *planetPrefs::planet() const {
    cfMain *windows = hooks_.windows ? hooks_.windows() : nullptr;
    return windows ? windows->planetWidget() : nullptr;
}

std::pair<QLineEdit *, QLineEdit *> planetPrefs::orientationBoxes() const {
    if (placement_.aspectRatio() == u"landscape")
        return {control<QLineEdit>("txtLandscapeHoffset"),
                control<QLineEdit>("txtLandscapeVoffset")};
    return {control<QLineEdit>("txtPortraitHoffset"), control<QLineEdit>("txtPortraitYoffset")};
}

bool planetPrefs::sampleWidgetPosition() {
    WidgetForm *form = widgetForm();
    if (!form)
        return false;
    const auto [left, top] = orientationBoxes();
    left->setText(QString::number(form->Left()));
    top->setText(QString::number(form->Top()));
    return true;
}

// The box's state, at once, in memory; the file gets it with the next Save. Greyed, the box
// says neither, and the setting stays.
bool planetPrefs::takeCheck(const char *box, SettingField field) {
    const Qt::CheckState state = control<prefs::CheckBox>(box)->checkState();
    if (state != Qt::PartiallyChecked)
        context_.store.setValue(field,
                                state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    return state == Qt::Checked;
}

// The taskbar follows at the next Save.
void planetPrefs::chkShowTaskbar_Click() {
    step("chkShowTaskbar_Click", [&] { takeCheck("chkShowTaskbar", &Settings::showTaskbar); });
}

// The balloons read the setting each time the mouse moves.
void planetPrefs::chkEnableBalloonTooltips_Click() {
    step("chkEnableBalloonTooltips_Click",
         [&] { takeCheck("chkEnableBalloonTooltips", &Settings::enableBalloonTooltips); });
}

// The widget reads the setting on every drag and wheel turn.
void planetPrefs::chkIgnoreMouse_Click() {
    step("chkIgnoreMouse_Click", [&] { takeCheck("chkIgnoreMouse", &Settings::ignoreMouse); });
}

// The double-click reads the setting each time; the menu's check marks follow at once.
void planetPrefs::chkGaugeFunctions_Click() {
    step("chkGaugeFunctions_Click", [&] {
        if (control<prefs::CheckBox>("chkGaugeFunctions")->checkState() == Qt::PartiallyChecked)
            return;
        const bool on = takeCheck("chkGaugeFunctions", &Settings::gaugeFunctions);
        if (hooks_.menuForm)
            hooks_.menuForm().setFunctionsChecks(on);
    });
}

void planetPrefs::cmbScrollWheelDirection_Click() {
    ErrorTrap(context_.services, site("cmbScrollWheelDirection_Click")).step([&] {
        if (cwPlanet *p = planet())
            p->setZoomDirection(control<QComboBox>("cmbScrollWheelDirection")->currentText());
    });
}

void planetPrefs::cmbAspectHidden_Click() {
    ErrorTrap(context_.services, site("cmbAspectHidden_Click")).step([&] {
        const int index = control<QComboBox>("cmbAspectHidden")->currentIndex();
        const QString &aspect = placement_.aspectRatio();
        const bool hidden = (index == kHiddenInPortrait && aspect == u"portrait") ||
                            (index == kHiddenInLandscape && aspect == u"landscape");
        if (cwPlanet *p = planet())
            p->setHidden(hidden);
    });
}

void planetPrefs::cmbDebug_Click() {
    // Each statement on its own: one that fails does not keep the others from running.
    ErrorTrap trap(context_.services, site("cmbDebug_Click"));
    const int index = control<QComboBox>("cmbDebug")->currentIndex();
    if (index != kDebugOff && index != kDebugOn)
        return;
    const bool on = index == kDebugOn;
    trap.step([&] {
        control<QLineEdit>("txtDefaultEditor")
            ->setText(on ? context_.store.value(&Settings::defaultEditor) : exampleEditor());
    });
    for (const char *name : {"txtDefaultEditor", "lblDefaultEditor", "btnDefaultEditor",
                             "lblDefaultEditorDescription"})
        trap.step([&] { control(QLatin1String(name))->setEnabled(on); });
}

void planetPrefs::cmbWidgetPosition_Click() {
    ErrorTrap trap(context_.services, site("cmbWidgetPosition_Click"));
    const bool byPercent =
        control<QComboBox>("cmbWidgetPosition")->currentIndex() == kPositionByPercent;
    if (byPercent) {
        for (const char *name : {"cmbWidgetLandscape", "cmbWidgetPortrait"})
            trap.step([&] { control<QComboBox>(name)->setCurrentIndex(0); });
    }
    for (const char *name : {"cmbWidgetLandscape", "cmbWidgetPortrait", "txtLandscapeHoffset",
                             "txtLandscapeVoffset", "txtPortraitHoffset", "txtPortraitYoffset"})
        trap.step([&] { control(QLatin1String(name))->setEnabled(!byPercent); });
}

void planetPrefs::chkPreventDragging_Click() {
    ErrorTrap trap(context_.services, site("chkPreventDragging_Click"));
    // Greyed by a stored "2", the box says neither: the widget keeps the lock it has.
    const Qt::CheckState state = control<prefs::CheckBox>("chkPreventDragging")->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    const bool locked = state == Qt::Checked;
    trap.step([&] {
        if (cwPlanet *p = planet())
            p->setLocked(locked);
    });
    trap.step([&] {
        context_.store.setValue(&Settings::preventDragging,
                                locked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // The menu's check mark shows the lock the widget has now.
    trap.step([&] {
        if (hooks_.menuForm)
            hooks_.menuForm().setLockCheck(locked);
    });
    trap.step([&] {
        if (locked) {
            sampleWidgetPosition();
        } else {
            const auto [left, top] = orientationBoxes();
            left->clear();
            top->clear();
        }
    });
}

void planetPrefs::chkWidgetHidden_Click() {
    ErrorTrap(context_.services, site("chkWidgetHidden_Click")).step([&] {
        const Qt::CheckState state = control<prefs::CheckBox>("chkWidgetHidden")->checkState();
        if (state == Qt::Checked)
            placement_.hideWidget();
        else if (state == Qt::Unchecked)
            placement_.revealWidget();
    });
}

void planetPrefs::sliGaugeSize_Change() {
    ErrorTrap(context_.services, site("sliGaugeSize_Change")).step([&] {
        if (cwPlanet *p = planet())
            p->setZoom(control<QSlider>("sliGaugeSize")->value() / 100.0);
    });
}

void planetPrefs::sliOpacity_Change() {
    ErrorTrap(context_.services, site("sliOpacity_Change")).step([&] {
        const int value = control<QSlider>("sliOpacity")->value();
        // A hidden widget stays hidden; it shows at this opacity when it comes back.
        cwPlanet *p = planet();
        if (p && !p->Hidden()) {
            p->setOpacity(value / 100.0);
            p->Widget().Refresh();
        }
        context_.store.setValue(&Settings::opacity, QString::number(value));
    });
}

void planetPrefs::lblGitHub_DblClick() {
    ErrorTrap(context_.services, site("lblGitHub_DblClick")).step([&] {
        const LinkTarget &link = links::repository;
        SystemServices &services = context_.services;
        if (services.messageBox(QString::fromLatin1(link.prompt), programTitle(),
                                MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes)
            services.shellExecute(QStringLiteral("Open"), QString::fromLatin1(link.address),
                                  context_.programFolder, {});
    });
}

} // namespace nerith
