#include "settings/SettingsStore.h"

#include "settings/IniFile.h"
#include "settings/NumericValue.h"
#include "settings/SettingsFile.h"

namespace nerith {

namespace {
const QString kSection = QStringLiteral("Software\\Nerith");
} // namespace

SettingsStore::SettingsStore()
    : section_(kSection) {}

void SettingsStore::reset() {
    section_ = kSection;
    for (const SettingKey &key : settingKeys()) {
        if (key.readAtStart)
            (settings_.*key.field).clear();
    }
    folder_.clear();
    file_.clear();
}

void SettingsStore::locate(const QString &appDataFolder) {
    const SettingsLocation location = getToolSettingsFile(appDataFolder);
    folder_ = location.folder;
    file_ = location.file;
}

void SettingsStore::load() {
    readSettingsFile(settings_, section_, file_);
}

void SettingsStore::validate() {
    const Settings before = settings_;
    validateInputs(settings_);
    for (const SettingKey &key : settingKeys()) {
        if (before.*key.field != settings_.*key.field)
            Q_EMIT changed(key);
    }
}

double SettingsStore::number(SettingField field) const {
    return numericValue(settings_.*field);
}

void SettingsStore::setValue(SettingField field, const QString &value) {
    if (settings_.*field == value)
        return;
    settings_.*field = value;
    Q_EMIT changed(settingKey(field));
}

bool SettingsStore::set(SettingField field, const QString &value) {
    return set(QList<Change>{{field, value}});
}

bool SettingsStore::set(const QList<Change> &changes) {
    QList<KeyWrite> writes;
    QList<const SettingKey *> changedKeys;
    for (const auto &[field, value] : changes) {
        const SettingKey &key = settingKey(field);
        writes.append({key.keyName(), value});
        if (settings_.*field != value)
            changedKeys.append(&key);
        settings_.*field = value;
    }
    const bool written = bool(putINISettings(section_, writes, file_));
    for (const SettingKey *key : changedKeys)
        Q_EMIT changed(*key);
    return written;
}

bool SettingsStore::remove(SettingField field) {
    return sPutINISetting(section_, settingKey(field).keyName(), std::nullopt, file_);
}

QString SettingsStore::read(SettingField field) const {
    return fGetINISetting(section_, settingKey(field).keyName(), file_);
}

QStringList SettingsStore::read(const QList<SettingField> &fields) const {
    const std::optional<QString> text = readSettingsText(file_);
    QStringList values;
    for (SettingField field : fields)
        values << (text ? ini::readValue(*text, section_, settingKey(field).keyName()) : QString());
    return values;
}

bool SettingsStore::update(
    const std::function<QList<std::pair<SettingField, std::optional<QString>>>(const Reader &now)>
        &plan) {
    return bool(updateINISettings(section_, file_, [&](const KeyReader &now) {
        QList<KeyWrite> writes;
        const Reader byField = [&](SettingField field) { return now(settingKey(field).keyName()); };
        for (const auto &[field, value] : plan(byField))
            writes.append({settingKey(field).keyName(), value});
        return writes;
    }));
}

} // namespace nerith
