/*
 * Keeps one table row for each setting: its key name, its Settings member, an optional default,
 * and whether it is read at start. readSettingsFile uses the table to load members from a section
 * of the INI text, and validateInputs uses it to give empty members their defaults. Reading sets a
 * key that is absent to an empty string, so validateInputs has to run after it for the defaults to
 * show.
 */
#include "settings/Settings.h"

#include <algorithm>
#include <array>

#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

namespace nerith {

namespace {
using S = Settings;
// The unhide, formXPos and formYPos rows are marked not read at start, so neither readSettingsFile
// nor validateInputs touches them. A row with a nullptr default stays empty when its key is
// absent.
constexpr std::array kKeys{
    SettingKey{"startup", &S::startup, "1", true},
    SettingKey{"gaugeFunctions", &S::gaugeFunctions, "1", true},
    SettingKey{"planetSelection", &S::planetSelection, "0", true},
    SettingKey{"enableTooltips", &S::enableTooltips, "1", true},
    SettingKey{"enableBalloonTooltips", &S::enableBalloonTooltips, "1", true},
    SettingKey{"showTaskbar", &S::showTaskbar, "0", true},
    SettingKey{"gaugeSize", &S::gaugeSize, "25", true},
    SettingKey{"scrollWheelDirection", &S::scrollWheelDirection, "1", true},
    SettingKey{"aspectHidden", &S::aspectHidden, "0", true},
    SettingKey{"widgetPosition", &S::widgetPosition, "0", true},
    SettingKey{"widgetLandscape", &S::widgetLandscape, "0", true},
    SettingKey{"widgetPortrait", &S::widgetPortrait, "0", true},
    SettingKey{"landscapeHoffset", &S::landscapeHoffset, nullptr, true},
    SettingKey{"landscapeYoffset", &S::landscapeYoffset, nullptr, true},
    SettingKey{"portraitHoffset", &S::portraitHoffset, nullptr, true},
    SettingKey{"portraitYoffset", &S::portraitYoffset, nullptr, true},
    SettingKey{"vLocationPercPrefValue", &S::vLocationPercPrefValue, nullptr, true},
    SettingKey{"hLocationPercPrefValue", &S::hLocationPercPrefValue, nullptr, true},
    SettingKey{"prefsFont", &S::prefsFont, "times new roman", true},
    SettingKey{"prefsFontSize", &S::prefsFontSize, "8", true},
    SettingKey{"prefsFontItalics", &S::prefsFontItalics, "false", true},
    SettingKey{"prefsFontColour", &S::prefsFontColour, "0", true},
    SettingKey{"enableSounds", &S::enableSounds, "1", true},
    SettingKey{"debug", &S::debug, "0", true},
    SettingKey{"dblClickCommand", &S::dblClickCommand, nullptr, true},
    SettingKey{"openFile", &S::openFile, nullptr, true},
    SettingKey{"defaultEditor", &S::defaultEditor, nullptr, true},
    SettingKey{"maximiseFormX", &S::maximiseFormX, nullptr, true},
    SettingKey{"maximiseFormY", &S::maximiseFormY, nullptr, true},
    SettingKey{"lastSelectedTab", &S::lastSelectedTab, "general", true},
    SettingKey{"skinTheme", &S::skinTheme, "dark", true},
    SettingKey{"windowLevel", &S::windowLevel, "1", true},
    SettingKey{"preventDragging", &S::preventDragging, "0", true},
    SettingKey{"opacity", &S::opacity, "100", true},
    SettingKey{"widgetHidden", &S::widgetHidden, "0", true},
    SettingKey{"hidingTime", &S::hidingTime, "0", true},
    SettingKey{"ignoreMouse", &S::ignoreMouse, "0", true},
    SettingKey{"firstTimeRun", &S::firstTimeRun, "true", true},
    SettingKey{"livingPlanet", &S::livingPlanet, "0", true},
    SettingKey{"unhide", &S::unhide, nullptr, false},
    SettingKey{"formXPos", &S::formXPos, nullptr, false},
    SettingKey{"formYPos", &S::formYPos, nullptr, false},
};
} // namespace

// The span views a static array, so it stays valid for the program's lifetime.
std::span<const SettingKey> settingKeys() {
    return kKeys;
}

// This is a linear search, and the field must be one of the table's members; Q_ASSERT checks that
// only in debug builds.
const SettingKey &settingKey(SettingField field) {
    const auto row = std::find_if(kKeys.begin(), kKeys.end(),
                                  [field](const SettingKey &key) { return key.field == field; });
    Q_ASSERT(row != kKeys.end());
    return *row;
}

void readSettingsFile(Settings &settings, const QString &section, const QString &file) {
    const std::optional<QString> text = readSettingsText(file);
    // When the file cannot be read, every member keeps its earlier value, widgetHidden included.
    if (!text)
        return;
    for (const SettingKey &key : kKeys) {
        if (key.readAtStart)
            settings.*key.field = ini::readValue(*text, section, key.keyName());
    }
    // After every read, widgetHidden is set to "0" whatever the file holds.
    settings.widgetHidden = QStringLiteral("0");
}

void validateInputs(Settings &settings) {
    for (const SettingKey &key : kKeys) {
        // Only empty members are filled, and a present value such as "abc" is kept as it is. For
        // example, an absent gaugeSize reads as "" and becomes "25".
        if (key.defaultValue && key.readAtStart && (settings.*key.field).isEmpty())
            settings.*key.field = QString::fromLatin1(key.defaultValue);
    }
}

} // namespace nerith
