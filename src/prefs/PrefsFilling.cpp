#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "prefs/PrefsBinder.h"
#include "prefs/PrefsFonts.h"
#include "prefs/PrefsLive.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "widget/WidgetContext.h"

// Filling the window from the settings, as every loading of the window does.

namespace nerith {

using namespace prefs;

void planetPrefs::populatePrefsComboBoxes() {
    ErrorTrap errors = trap("populatePrefsComboBoxes");
    for (const ControlRow &row : controlRows()) {
        auto *box = qobject_cast<QComboBox *>(control(row.id));
        if (!box)
            continue;
        // Adding items is not a choice: no handler runs, and no item ends up selected.
        const QSignalBlocker quiet(box);
        for (const char *item : row.items)
            errors.step([&] { box->addItem(QString::fromLatin1(item)); });
        box->setCurrentIndex(-1);
    }
}

// Each control is filled on its own, in the order of its fill rank: a value that one control
// cannot show is reported and leaves that control alone, and the others still show what the
// user has.
void planetPrefs::adjustPrefsControls() {
    ErrorTrap errors = trap("adjustPrefsControls", 0);
    std::vector<const ControlRow *> order;
    for (const ControlRow &row : controlRows()) {
        if (row.fillRank > 0)
            order.push_back(&row);
    }
    std::sort(order.begin(), order.end(),
              [](const ControlRow *a, const ControlRow *b) { return a->fillRank < b->fillRank; });
    for (const ControlRow *row : order) {
        if (row->prelude != Prelude::None)
            errors.step([&] { binder_->whileFilling([&] { runPrelude(row->prelude); }); });
        errors.step([&] { binder_->fill(row->field); });
    }
}

void planetPrefs::runPrelude(Prelude prelude) {
    switch (prelude) {
    case Prelude::StoredFont:
        fonts_->fillStoredFont();
        break;
    case Prelude::SampleLockedPosition:
        sampleLockedPosition();
        break;
    case Prelude::None:
        break;
    }
}

void planetPrefs::sampleLockedPosition() {
    const Settings &s = context_.store.settings();
    if (!context_.store.isOn(&Settings::preventDragging))
        return;
    const auto [left, top] = live_->orientationBoxes();
    if (!live_->sampleWidgetPosition())
        return;
    left->setToolTip(QStringLiteral("Last Sampled Form X Horizontal Position : ") +
                     s.maximiseFormX + QStringLiteral("px"));
    top->setToolTip(QStringLiteral("Last Sampled Form Y Vertical Position : ") + s.maximiseFormY +
                    QStringLiteral("px"));
}

} // namespace nerith
