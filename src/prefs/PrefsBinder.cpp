/*
 * Ties each preferences control to its setting field and keeps the two in step in both directions.
 * bind records the pair and wires the control's change signal to a handler. fill and whileFilling
 * hold a counter up for their duration, so the changes made meanwhile count as filling and not as
 * the user's. follow answers the store's changed signal by showing the new value again, but only
 * when the control's read-back text differs from what is stored. readBack turns a control's state
 * into the setting's text.
 */
#include "prefs/PrefsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "prefs/PrefsWidgets.h"
#include "settings/NumericValue.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"

namespace nerith::prefs {

namespace {
// Never returns, so show skips setting the control and leaves the Bound marked unshown.
[[noreturn]] void invalidValue(SettingField field, const QString &value) {
    throw AppError(AppError::kInvalidPropertyValue, QStringLiteral("Invalid property value"),
                   QStringLiteral("The setting %1 holds \"%2\", which its control cannot show; "
                                  "Save keeps it as it is.")
                       .arg(settingKey(field).keyName(), value));
}

// A check box's state as its setting keeps it.
QString checkText(Qt::CheckState state) {
    // Indexed by Qt::CheckState: Unchecked (0) gives "0", PartiallyChecked (1) gives "2", and
    // Checked (2) gives "1".
    static constexpr const char *kTexts[] = {"0", "2", "1"};
    return QString::fromLatin1(kTexts[state]);
}

// Counts a scope in and out, however it is left.
struct Scope {
    // The destructor undoes the increment even when show throws, so nested scopes restore filling_
    // to its previous count.
    explicit Scope(int &count)
        : count_(count) {
        ++count_;
    }
    ~Scope() { --count_; }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
    int &count_;
};
} // namespace

int controlNumber(const QString &text) {
    return wholeNumber(numericValue(text));
}

PrefsBinder::PrefsBinder(SettingsStore &store)
    : store_(store) {
    connect(&store_, &SettingsStore::changed, this, &PrefsBinder::follow);
}

void PrefsBinder::bind(const ControlRow &row, QWidget *widget) {
    // The row is kept by pointer, so it must outlive the binder. bound_ may reallocate, which is
    // why the handler looks its Bound up by field each time instead of keeping a pointer.
    bound_.push_back({&row, widget});
    const SettingField field = row.field;
    const auto changed = [this, field] {
        // A redisplay by follow also fires this signal; it is ignored so that it neither runs the
        // handler nor counts as the user's change.
        if (following_)
            return;
        Bound *b = find(field);
        // Only a user's change clears unshown. From then on readBack takes the control's value.
        if (!filling()) {
            b->unshown = false;
            Q_EMIT userChanged();
        }
        Q_EMIT controlChanged(*b->row);
    };
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        connect(box, &QCheckBox::stateChanged, this, changed);
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        connect(list, &QComboBox::currentIndexChanged, this, changed);
    else if (auto *slider = qobject_cast<QSlider *>(widget))
        connect(slider, &QSlider::valueChanged, this, changed);
    else if (auto *text = qobject_cast<QLineEdit *>(widget))
        connect(text, &QLineEdit::textChanged, this, changed);
}

void PrefsBinder::fill(SettingField field) {
    if (Bound *b = find(field)) {
        const Scope scope(filling_);
        show(*b);
    }
}

void PrefsBinder::whileFilling(const std::function<void()> &f) {
    const Scope scope(filling_);
    f();
}

// A value the control cannot show leaves it marked as not showing its setting.
void PrefsBinder::show(Bound &b) {
    const QString &value = store_.value(b.row->field);
    // Set before the checks: if invalidValue throws, it stays true. For example, "5" in a
    // three-item list gives n = 5 ≥ 3, so it throws, and readBack keeps returning "5".
    b.unshown = true;
    if (auto *box = qobject_cast<CheckBox *>(b.widget)) {
        const int n = controlNumber(value);
        if (n < 0 || n > 2)
            invalidValue(b.row->field, value);
        box->setValue(n);
    } else if (auto *list = qobject_cast<QComboBox *>(b.widget)) {
        // -1 is a list without a selection.
        const int n = controlNumber(value);
        if (n < -1 || n >= list->count())
            invalidValue(b.row->field, value);
        list->setCurrentIndex(n);
    } else if (auto *slider = qobject_cast<QSlider *>(b.widget)) {
        // A value outside the range shows at the nearer end.
        slider->setValue(controlNumber(value));
    } else if (auto *text = qobject_cast<QLineEdit *>(b.widget)) {
        text->setText(value);
    }
    b.unshown = false;
}

// The setting changed elsewhere; a value the control cannot show is kept for Save as it is.
void PrefsBinder::follow(const SettingKey &key) {
    Bound *b = find(key.field);
    // Also skips when the control already reads back the stored text, as after a Save from this
    // window.
    if (!b || filling() || following_ || readBack(key.field) == store_.value(key.field))
        return;
    following_ = true;
    // A value the control cannot show is swallowed here; the control keeps its old value, and
    // unshown stays true.
    try {
        show(*b);
    } catch (const AppError &) {
    }
    following_ = false;
}

QString PrefsBinder::readBack(SettingField field) const {
    const Bound *b = find(field);
    // Unbound fields and unshown values come straight from the store.
    if (!b || b->unshown)
        return store_.value(field);
    if (auto *box = qobject_cast<QCheckBox *>(b->widget))
        return checkText(box->checkState());
    if (auto *list = qobject_cast<QComboBox *>(b->widget))
        return QString::number(list->currentIndex());
    if (auto *slider = qobject_cast<QSlider *>(b->widget))
        return QString::number(slider->value());
    if (auto *text = qobject_cast<QLineEdit *>(b->widget))
        return text->text();
    return store_.value(field);
}

QWidget *PrefsBinder::widget(SettingField field) const {
    const Bound *b = find(field);
    return b ? b->widget : nullptr;
}

PrefsBinder::Bound *PrefsBinder::find(SettingField field) {
    for (Bound &b : bound_) {
        if (b.row->field == field)
            return &b;
    }
    return nullptr;
}

const PrefsBinder::Bound *PrefsBinder::find(SettingField field) const {
    // The non-const find changes nothing, so the cast only shares the search.
    return const_cast<PrefsBinder *>(this)->find(field);
}

} // namespace nerith::prefs
