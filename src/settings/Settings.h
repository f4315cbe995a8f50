#pragma once

#include <span>

#include <QString>

namespace nerith {

// Every setting of settings.ini as the text the file holds; empty text means "not set".
// Numbers and flags are converted where they are used (see numericValue).
struct Settings {
    QString startup, gaugeFunctions, planetSelection, enableTooltips, enableBalloonTooltips,
        showTaskbar, gaugeSize, scrollWheelDirection, aspectHidden, widgetPosition, widgetLandscape,
        widgetPortrait, landscapeHoffset, landscapeYoffset, portraitHoffset, portraitYoffset,
        vLocationPercPrefValue, hLocationPercPrefValue, prefsFont, prefsFontSize, prefsFontItalics,
        prefsFontColour, enableSounds, debug, dblClickCommand, openFile, defaultEditor,
        maximiseFormX, maximiseFormY, lastSelectedTab, skinTheme, windowLevel, preventDragging,
        opacity, widgetHidden, hidingTime, ignoreMouse, firstTimeRun, livingPlanet;
    // Kept in the record but not read at start-up.
    QString unhide, formXPos, formYPos;
};

// A setting, named by its field of the record.
using SettingField = QString Settings::*;

// One row of the key table: its name in the file, its field, its default (nullptr: none)
// and whether the loader reads it at start-up. This table is the one place where a key's name
// is spelled.
struct SettingKey {
    const char *name;
    SettingField field;
    const char *defaultValue;
    bool readAtStart;

    QString keyName() const { return QString::fromLatin1(name); }
};

// Every key, in the order the loader reads them.
std::span<const SettingKey> settingKeys();
// The row of a field; every field has one.
const SettingKey &settingKey(SettingField field);

// Fills the fields of the keys read at start-up from the file, read once; nothing when there is
// no file. widgetHidden always starts as "0": a timed hide does not survive a restart.
void readSettingsFile(Settings &settings, const QString &section, const QString &file);

// Gives every empty field that has a default its default; writes nothing to the file.
void validateInputs(Settings &settings);

} // namespace nerith
