#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QString>

#include "prefs/PrefsControls.h"

class QWidget;

namespace nerith {
class SettingsStore;
struct SettingKey;
} // namespace nerith

namespace nerith::prefs {

// Between the window's setting controls and the settings store. Filling sets each control from
// its setting as a user's change would, so its handler runs; reading back gives the text the
// setting keeps. While the window is loaded each control follows its setting: whatever changes
// the setting (the wheel, the menu, a timer, Save), the control shows it, without its handler
// and without counting as the user's change.
class PrefsBinder : public QObject {
    Q_OBJECT
public:
    explicit PrefsBinder(SettingsStore &store);

    // `widget` shows the setting of `row`.
    void bind(const ControlRow &row, QWidget *widget);

    // Sets the control of `field` from the setting's text. Throws AppError when the control
    // cannot take the value (a list index past its last item, a check box value other than 0, 1
    // and 2); the control then keeps its value.
    void fill(SettingField field);
    // Runs `f` as part of the filling: the changes it makes to controls are not the user's.
    void whileFilling(const std::function<void()> &f);
    bool filling() const { return filling_ > 0; }

    // What the control holds, as its setting keeps it. A control whose setting could not be
    // shown gives back the setting unchanged until the user changes the control, so that a
    // Save never replaces a value the window could not show.
    QString readBack(SettingField field) const;

    QWidget *widget(SettingField field) const;

Q_SIGNALS:
    // A control changed by the user or by the filling: its handler is to run.
    void controlChanged(const nerith::prefs::ControlRow &row);
    // The user changed a control: there is something to save.
    void userChanged();

private:
    struct Bound {
        const ControlRow *row;
        QWidget *widget;
        bool unshown = false;
    };
    Bound *find(SettingField field);
    const Bound *find(SettingField field) const;
    void show(Bound &b);
    void follow(const SettingKey &key);

    SettingsStore &store_;
    std::vector<Bound> bound_;
    int filling_ = 0;
    bool following_ = false;
};

// The whole number a setting's text stands for, as a control takes it.
int controlNumber(const QString &text);

} // namespace nerith::prefs
