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
[[noreturn]] void invalidValue() {
    throw AppError(AppError::kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// A check box's state as its setting keeps it.
QString checkText(Qt::CheckState state) {
    static constexpr const char *kTexts[] = {"0", "2", "1"};
    return QString::fromLatin1(kTexts[state]);
}
} // namespace

int controlNumber(const QString &text) {
    return wholeNumber(numericValue(text));
}

PrefsBinder::PrefsBinder(SettingsStore &store, std::function<void()> userChanged)
    : store_(store)
    , userChanged_(std::move(userChanged)) {}

void PrefsBinder::bind(const ControlRow &row, QWidget *widget, std::function<void()> handler) {
    bound_.push_back({&row, widget});
    const SettingField field = row.field;
    // A change by the user makes the control's value the one to save.
    const auto changed = [this, field, handler = std::move(handler)] {
        if (!filling()) {
            find(field)->unshown = false;
            if (userChanged_)
                userChanged_();
        }
        if (handler)
            handler();
    };
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        QObject::connect(box, &QCheckBox::stateChanged, widget, changed);
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        QObject::connect(list, &QComboBox::currentIndexChanged, widget, changed);
    else if (auto *slider = qobject_cast<QSlider *>(widget))
        QObject::connect(slider, &QSlider::valueChanged, widget, changed);
    else if (auto *text = qobject_cast<QLineEdit *>(widget))
        QObject::connect(text, &QLineEdit::textChanged, widget, changed);
}

void PrefsBinder::fill(SettingField field) {
    Bound *b = find(field);
    if (!b)
        return;
    const QString &value = store_.value(field);
    ++filling_;
    const struct Done {
        int &count;
        ~Done() { --count; }
    } done{filling_};
    b->unshown = true;
    if (auto *box = qobject_cast<CheckBox *>(b->widget)) {
        const int n = controlNumber(value);
        if (n < 0 || n > 2)
            invalidValue();
        box->setValue(n);
    } else if (auto *list = qobject_cast<QComboBox *>(b->widget)) {
        // -1 is a list without a selection.
        const int n = controlNumber(value);
        if (n < -1 || n >= list->count())
            invalidValue();
        list->setCurrentIndex(n);
    } else if (auto *slider = qobject_cast<QSlider *>(b->widget)) {
        // A value outside the range shows at the nearer end.
        slider->setValue(controlNumber(value));
    } else if (auto *text = qobject_cast<QLineEdit *>(b->widget)) {
        text->setText(value);
    }
    b->unshown = false;
}

QString PrefsBinder::readBack(SettingField field) const {
    const Bound *b = find(field);
    if (!b)
        return store_.value(field);
    if (b->unshown)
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

const ControlRow *PrefsBinder::row(SettingField field) const {
    const Bound *b = find(field);
    return b ? b->row : nullptr;
}

PrefsBinder::Bound *PrefsBinder::find(SettingField field) {
    for (Bound &b : bound_) {
        if (b.row->field == field)
            return &b;
    }
    return nullptr;
}

const PrefsBinder::Bound *PrefsBinder::find(SettingField field) const {
    return const_cast<PrefsBinder *>(this)->find(field);
}

} // namespace nerith::prefs
