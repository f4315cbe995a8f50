#include "prefs/PrefsLive.h"

#include <algorithm>
#include <optional>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSlider>

#include "menu/Links.h"
#include "menu/Openers.h"
#include "placement/Placement.h"
#include "prefs/PrefsBinder.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

namespace nerith::prefs {

namespace {
constexpr int kDebugOff = 0, kDebugOn = 1;
constexpr int kPositionByPercent = 1;
} // namespace

PrefsLive::PrefsLive(planetPrefs &window, WidgetContext &context, Placement &placement)
    : window_(window)
    , context_(context)
    , placement_(placement) {}

namespace {
cwPlanet *planetOf(const Placement &placement) {
    return placement.windows() ? placement.windows()->planetWidget() : nullptr;
}

// A setting as its control would show it: a list's index, or a slider's value within its range;
// nothing where the control could not show it, and filling would report it.
std::optional<int> shownValue(const SettingsStore &store, Ctl id) {
    const ControlRow &row = controlRow(id);
    const int n = controlNumber(store.value(row.field));
    if (row.kind == Kind::Slider)
        return std::clamp(n, row.minimum, row.maximum);
    if (n < 0 || n >= int(row.items.size()))
        return std::nullopt;
    return n;
}
} // namespace

cwPlanet *PrefsLive::planet() const {
    return planetOf(placement_);
}

void PrefsLive::showAspect(Placement &placement, int choice) {
    if (cwPlanet *p = planetOf(placement))
        p->setHidden(placement.hidesInOrientation(choice));
}

// The planet takes the size; the setting keeps its value until Save or the wheel writes one.
void PrefsLive::showSize(Placement &placement, int percent) {
    if (cwPlanet *p = planetOf(placement))
        p->setZoom(percent / 100.0);
}

// A hidden widget keeps its opacity until it shows again; the store tells the widget.
void PrefsLive::keepOpacity(SettingsStore &store, int percent) {
    store.setValue(&Settings::opacity, QString::number(percent));
}

// The sliders start at their design's 100, so only another value is a change; a list starts
// without a choice, so any it can show is one. The theme and the tab shown are written back.
void PrefsLive::applyFillingWithoutWindow(WidgetContext &context, Placement &placement) {
    ErrorTrap(context.services, kPrefsModule.site("Form_Load")).step([&] {
        SettingsStore &store = context.store;
        constexpr int kSliderStart = 100;
        if (const auto choice = shownValue(store, Ctl::cmbAspectHidden))
            showAspect(placement, *choice);
        if (const int size = *shownValue(store, Ctl::sliGaugeSize); size != kSliderStart)
            showSize(placement, size);
        if (const int opacity = *shownValue(store, Ctl::sliOpacity); opacity != kSliderStart)
            keepOpacity(store, opacity);
        QList<SettingsStore::Change> written{
            {&Settings::skinTheme, store.value(&Settings::skinTheme)}};
        const QString &tab = store.value(&Settings::lastSelectedTab);
        for (const TabRow &row : tabRows()) {
            if (tab == QLatin1String(row.name))
                written.append({&Settings::lastSelectedTab, tab});
        }
        store.set(written);
    });
}

WidgetForm *PrefsLive::widgetForm() const {
    return placement_.windows() ? placement_.windows()->planetForm() : nullptr;
}

std::pair<QLineEdit *, QLineEdit *> PrefsLive::orientationBoxes() const {
    if (placement_.aspectRatio() == u"landscape")
        return {window_.control<QLineEdit>(Ctl::txtLandscapeHoffset),
                window_.control<QLineEdit>(Ctl::txtLandscapeVoffset)};
    return {window_.control<QLineEdit>(Ctl::txtPortraitHoffset),
            window_.control<QLineEdit>(Ctl::txtPortraitYoffset)};
}

bool PrefsLive::sampleWidgetPosition() {
    WidgetForm *form = widgetForm();
    if (!form)
        return false;
    const auto [left, top] = orientationBoxes();
    left->setText(QString::number(form->Left()));
    top->setText(QString::number(form->Top()));
    return true;
}

namespace {
// The box's state, at once, in memory; the file gets it with the next Save, and the widget and
// its menu follow the store. Greyed, the box says neither, and the setting stays.
void takeCheck(planetPrefs &window, SettingsStore &store, Ctl box, SettingField field) {
    const Qt::CheckState state = window.control<CheckBox>(box)->checkState();
    if (state != Qt::PartiallyChecked)
        store.setValue(field, state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}
} // namespace

// The taskbar follows at the next Save.
void PrefsLive::chkShowTaskbar_Click() {
    window_.step("chkShowTaskbar_Click", [&] {
        takeCheck(window_, context_.store, Ctl::chkShowTaskbar, &Settings::showTaskbar);
    });
}

// The balloons read the setting each time the mouse moves.
void PrefsLive::chkEnableBalloonTooltips_Click() {
    window_.step("chkEnableBalloonTooltips_Click", [&] {
        takeCheck(window_, context_.store, Ctl::chkEnableBalloonTooltips,
                  &Settings::enableBalloonTooltips);
    });
}

// The widget reads the setting on every drag and wheel turn.
void PrefsLive::chkIgnoreMouse_Click() {
    window_.step("chkIgnoreMouse_Click", [&] {
        takeCheck(window_, context_.store, Ctl::chkIgnoreMouse, &Settings::ignoreMouse);
    });
}

// The double-click reads the setting each time; the menu's check marks follow the store.
void PrefsLive::chkGaugeFunctions_Click() {
    window_.step("chkGaugeFunctions_Click", [&] {
        takeCheck(window_, context_.store, Ctl::chkGaugeFunctions, &Settings::gaugeFunctions);
    });
}

// Written at once, as the menu's entry does: the planet and the menu follow the store.
void PrefsLive::chkLivingPlanet_Click() {
    window_.step("chkLivingPlanet_Click", [&] {
        const bool living = window_.control<CheckBox>(Ctl::chkLivingPlanet)->isChecked();
        context_.store.set(&Settings::livingPlanet,
                           living ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void PrefsLive::cmbScrollWheelDirection_Click() {
    window_.step("cmbScrollWheelDirection_Click", [&] {
        if (cwPlanet *p = planet())
            p->setZoomDirection(
                window_.control<QComboBox>(Ctl::cmbScrollWheelDirection)->currentText());
    });
}

void PrefsLive::cmbAspectHidden_Click() {
    window_.step("cmbAspectHidden_Click", [&] {
        showAspect(placement_, window_.control<QComboBox>(Ctl::cmbAspectHidden)->currentIndex());
    });
}

namespace {
QString exampleEditor(const WidgetContext &context) {
    return QStringLiteral("eg. ") +
           QDir::toNativeSeparators(context.services.homeFolder() +
                                    QStringLiteral("/src/nerith/CMakeLists.txt"));
}
} // namespace

void PrefsLive::cmbDebug_Click() {
    // Each statement on its own: one that fails does not keep the others from running.
    ErrorTrap trap(context_.services, kPrefsModule.site("cmbDebug_Click"));
    const int index = window_.control<QComboBox>(Ctl::cmbDebug)->currentIndex();
    if (index != kDebugOff && index != kDebugOn)
        return;
    const bool on = index == kDebugOn;
    trap.step([&] {
        window_.control<QLineEdit>(Ctl::txtDefaultEditor)
            ->setText(on ? context_.store.value(&Settings::defaultEditor)
                         : exampleEditor(context_));
    });
    for (const Ctl id : {Ctl::txtDefaultEditor, Ctl::lblDefaultEditor, Ctl::btnDefaultEditor,
                         Ctl::lblDefaultEditorDescription})
        trap.step([&] { window_.control(id)->setEnabled(on); });
}

void PrefsLive::cmbWidgetPosition_Click() {
    ErrorTrap trap(context_.services, kPrefsModule.site("cmbWidgetPosition_Click"));
    const bool byPercent =
        window_.control<QComboBox>(Ctl::cmbWidgetPosition)->currentIndex() == kPositionByPercent;
    if (byPercent) {
        for (const Ctl id : {Ctl::cmbWidgetLandscape, Ctl::cmbWidgetPortrait})
            trap.step([&] { window_.control<QComboBox>(id)->setCurrentIndex(0); });
    }
    for (const Ctl id :
         {Ctl::cmbWidgetLandscape, Ctl::cmbWidgetPortrait, Ctl::txtLandscapeHoffset,
          Ctl::txtLandscapeVoffset, Ctl::txtPortraitHoffset, Ctl::txtPortraitYoffset})
        trap.step([&] { window_.control(id)->setEnabled(!byPercent); });
}

// The widget's lock and the menu's check mark follow the setting held in memory.
void PrefsLive::chkPreventDragging_Click() {
    ErrorTrap trap(context_.services, kPrefsModule.site("chkPreventDragging_Click"));
    // Greyed by a stored "2", the box says neither: the widget keeps the lock it has.
    const Qt::CheckState state = window_.control<CheckBox>(Ctl::chkPreventDragging)->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    const bool locked = state == Qt::Checked;
    trap.step([&] {
        context_.store.setValue(&Settings::preventDragging,
                                locked ? QStringLiteral("1") : QStringLiteral("0"));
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

void PrefsLive::chkWidgetHidden_Click() {
    window_.step("chkWidgetHidden_Click", [&] {
        const Qt::CheckState state = window_.control<CheckBox>(Ctl::chkWidgetHidden)->checkState();
        if (state == Qt::Checked)
            placement_.hideWidget();
        else if (state == Qt::Unchecked)
            placement_.revealWidget();
    });
}

void PrefsLive::sliGaugeSize_Change() {
    window_.step("sliGaugeSize_Change", [&] {
        showSize(placement_, window_.control<QSlider>(Ctl::sliGaugeSize)->value());
    });
}

void PrefsLive::sliOpacity_Change() {
    window_.step("sliOpacity_Change", [&] {
        keepOpacity(context_.store, window_.control<QSlider>(Ctl::sliOpacity)->value());
    });
}

void PrefsLive::lblGitHub_DblClick() {
    openLink(context_, links::repository, kPrefsModule);
}

} // namespace nerith::prefs
