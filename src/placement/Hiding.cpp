#include "placement/Hiding.h"

#include "placement/Placement.h"
#include "settings/SettingsStore.h"
#include "widget/WidgetContext.h"
#include "widget/cwPlanet.h"

namespace nerith {

void Placement::setHidingTime() {
    // Matched as text: an unknown choice leaves the minutes as they are.
    const QString &choice = context_.store.value(&Settings::hidingTime);
    for (int i = 0; i < int(std::size(kHidingMinutes)); ++i) {
        if (choice == QString::number(i))
            minutesToHide_ = kHidingMinutes[i];
    }
}

void Placement::hideWidget() {
    if (cwPlanet *planetWidget = planet())
        planetWidget->setHidden(true);
    frmTimer().revealWidgetTimer.start();
    context_.store.set(&Settings::widgetHidden, QStringLiteral("1"));
}

void Placement::revealWidgetTimer_Timer() {
    ++revealWidgetTimerCount_;
    if (revealWidgetTimerCount_ < minutesToHide_ * kRevealTicksPerMinute)
        return;
    revealWidget();
}

void Placement::revealWidget() {
    revealWidgetTimerCount_ = 0;
    if (cwPlanet *planetWidget = planet())
        planetWidget->setHidden(false);
    frmTimer().revealWidgetTimer.stop();
    context_.store.set(&Settings::widgetHidden, QStringLiteral("0"));
}

void Placement::settingsTimer_Timer() {
    SettingsStore &store = context_.store;
    const auto isRequest = [](const QString &value) { return value == u"true"; };
    // A plain read first keeps the idle tick free of the lock. A request is then read again
    // and removed under the file's lock, so that none is lost between the read and the removal
    // and only one running copy takes it.
    store.setValue(&Settings::unhide, store.read(&Settings::unhide));
    if (!isRequest(store.value(&Settings::unhide)))
        return;
    store.update([&](const SettingsStore::Reader &now) {
        store.setValue(&Settings::unhide, now(&Settings::unhide));
        using Writes = QList<std::pair<SettingField, std::optional<QString>>>;
        return isRequest(store.value(&Settings::unhide)) ? Writes{{&Settings::unhide, std::nullopt}}
                                                         : Writes{};
    });
    if (!isRequest(store.value(&Settings::unhide)))
        return;
    if (cwPlanet *planetWidget = planet())
        planetWidget->setHidden(false);
}

} // namespace nerith
