#include "placement/Hiding.h"

#include <algorithm>

#include <QDateTime>

#include "placement/Placement.h"
#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr int kRevealTickMs = 60 * 1000 / kRevealTicksPerMinute;

// Some file systems keep times to two seconds: two writes of the same size within one such step
// leave the same stamp, so a file changed more recently than this is not yet taken as unchanged.
constexpr qint64 kSettledNs = 2'000'000'000;

bool settled(const FileStamp &stamp) {
    return stamp.modifiedNs < QDateTime::currentMSecsSinceEpoch() * 1'000'000 - kSettledNs;
}
} // namespace

void Placement::setHidingTime() {
    // Matched as text: an unknown choice leaves the minutes as they are.
    const QString &choice = context_.store.value(&Settings::hidingTime);
    for (int i = 0; i < int(std::size(kHidingMinutes)); ++i) {
        if (choice == QString::number(i))
            minutesToHide_ = kHidingMinutes[i];
    }
    // A hide under way ends when its new length is up.
    if (frmTimer_ && frmTimer_->revealWidgetTimer.isActive()) {
        revealWidgetTimerCount_ = revealWidgetTimerCount();
        armReveal();
    }
}

int Placement::revealWidgetTimerCount() const {
    const QTimer *timer = frmTimer_ ? &frmTimer_->revealWidgetTimer : nullptr;
    if (!timer || !timer->isActive())
        return revealWidgetTimerCount_;
    const int passedMs = std::max(armedTicks_ * kRevealTickMs - timer->remainingTime(), 0);
    return revealWidgetTimerCount_ + std::min(passedMs / kRevealTickMs, armedTicks_);
}

// One wake when the ticks still to come have passed; a hide lasts a tick at least, also one of
// an unknown length.
void Placement::armReveal() {
    armedTicks_ = std::max(minutesToHide_ * kRevealTicksPerMinute - revealWidgetTimerCount_, 1);
    frmTimer().revealWidgetTimer.start(armedTicks_ * kRevealTickMs);
}

void Placement::hideWidget() {
    if (cwPlanet *planetWidget = planet())
        planetWidget->setHidden(true);
    revealWidgetTimerCount_ = revealWidgetTimerCount();
    armReveal();
    context_.store.set(&Settings::widgetHidden, QStringLiteral("1"));
}

void Placement::revealWidgetTimer_Timer() {
    // The ticks it was armed for have passed.
    revealWidgetTimerCount_ += armedTicks_;
    armedTicks_ = 0;
    if (revealWidgetTimerCount_ < minutesToHide_ * kRevealTicksPerMinute) {
        armReveal();
        return;
    }
    revealWidget();
}

void Placement::revealWidget() {
    revealWidgetTimerCount_ = 0;
    armedTicks_ = 0;
    if (cwPlanet *planetWidget = planet())
        planetWidget->setHidden(false);
    frmTimer().revealWidgetTimer.stop();
    context_.store.set(&Settings::widgetHidden, QStringLiteral("0"));
}

void Placement::settingsTimer_Timer() {
    SettingsStore &store = context_.store;
    const auto isRequest = [](const QString &value) { return value == u"true"; };
    // Another copy's write or `nerith unhide` changes the file's stamp: while it stays as it was
    // when the file held no request, the idle tick has nothing to read. The stamp is taken
    // before the read, so that a write in between is read again at the next tick.
    const FileStamp stamp = context_.services.fileStamp(store.file());
    if (stamp == settingsWithoutRequest_)
        return;
    settingsWithoutRequest_.reset();
    // A plain read first keeps the idle tick free of the lock. A request is then read again
    // and removed under the file's lock, so that none is lost between the read and the removal
    // and only one running copy takes it.
    store.setValue(&Settings::unhide, store.read(&Settings::unhide));
    if (!isRequest(store.value(&Settings::unhide))) {
        if (settled(stamp))
            settingsWithoutRequest_ = stamp;
        return;
    }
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
