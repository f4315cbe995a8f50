#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "prefs/PrefsControls.h"

class QWidget;

namespace nerith {
class SettingsStore;
}

namespace nerith::prefs {

// Between the window's setting controls and the settings store: fills each control from its
// setting, reads it back as the text the setting keeps, and runs the control's change handler
// whenever its value changes, whether the user or the filling changed it.
class PrefsBinder {
public:
    // `userChanged` runs whenever a control changes other than by the filling.
    PrefsBinder(SettingsStore &store, std::function<void()> userChanged);

    // `widget` shows the setting of `row`; `handler` (may be empty) runs on every change.
    void bind(const ControlRow &row, QWidget *widget, std::function<void()> handler);

    // Sets the control of `field` from the setting's text. Throws AppError when the control
    // cannot take the value (a list index past its last item, a check box value other than 0, 1
    // and 2); the control then keeps its value.
    void fill(SettingField field);
    // Whether a filling is under way: its changes are not the user's.
    bool filling() const { return filling_ > 0; }

    // What the control holds, as its setting keeps it. A control whose setting could not be
    // shown gives back the setting unchanged until the user changes the control, so that a
    // Save never replaces a value the window could not show.
    QString readBack(SettingField field) const;

    QWidget *widget(SettingField field) const;
    const ControlRow *row(SettingField field) const;

private:
    struct Bound {
        const ControlRow *row;
        QWidget *widget;
        bool unshown = false;
    };
    Bound *find(SettingField field);
    const Bound *find(SettingField field) const;

    SettingsStore &store_;
    std::function<void()> userChanged_;
    std::vector<Bound> bound_;
    int filling_ = 0;
};

// The whole number a setting's text stands for, as a control takes it.
int controlNumber(const QString &text);

} // namespace nerith::prefs
