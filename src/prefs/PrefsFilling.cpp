#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "prefs/PrefsBinder.h"
#include "prefs/PrefsFont.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "widget/WidgetContext.h"

// Filling the window from the settings, as every loading of the window does.

namespace nerith {

using namespace prefs;

namespace {
constexpr ErrorSite kPopulateSite{"populatePrefsComboBoxes", ModuleKind::Form, "planetPrefs"};
constexpr ErrorSite kAdjustSite{"adjustPrefsControls", ModuleKind::Form, "planetPrefs"};
} // namespace

void planetPrefs::populatePrefsComboBoxes() {
    ErrorTrap trap(context_.services, kPopulateSite);
    for (const ListRow &list : listRows()) {
        auto *box = control<QComboBox>(list.name);
        if (!box)
            continue;
        // Adding items is not a choice: no handler runs, and no item ends up selected.
        const QSignalBlocker quiet(box);
        for (const char *item : list.items)
            trap.step([&] { box->addItem(QString::fromLatin1(item)); });
        box->setCurrentIndex(-1);
    }
}

// Each control is filled on its own: a value that one control cannot show is reported and
// leaves that control alone, and the others still show what the user has.
void planetPrefs::adjustPrefsControls() {
    ErrorTrap trap(context_.services, kAdjustSite, 0);
    for (const FillStep &s : fillOrder()) {
        switch (s.special) {
        case FillSpecial::None:
            trap.step([&] { binder_->fill(s.field); });
            break;
        case FillSpecial::StoredFont:
            trap.step([&] { fillStoredFont(); });
            break;
        case FillSpecial::SampleLockedPosition:
            trap.step([&] { sampleLockedPosition(); });
            break;
        }
    }
}

void planetPrefs::fillStoredFont() {
    const Settings &s = context_.store.settings();
    if (s.prefsFont.isEmpty())
        return;
    changeFormFont(s.prefsFont, controlNumber(s.prefsFontSize), fontItalic(s.prefsFontItalics),
                   fontColour(s.prefsFontColour));
}

void planetPrefs::sampleLockedPosition() {
    const Settings &s = context_.store.settings();
    if (s.preventDragging != u"1")
        return;
    const auto [left, top] = orientationBoxes();
    if (!sampleWidgetPosition())
        return;
    left->setToolTip(QStringLiteral("Last Sampled Form X Horizontal Position : ") +
                     s.maximiseFormX + QStringLiteral("px"));
    top->setToolTip(QStringLiteral("Last Sampled Form Y Vertical Position : ") + s.maximiseFormY +
                    QStringLiteral("px"));
}

} // namespace nerith
