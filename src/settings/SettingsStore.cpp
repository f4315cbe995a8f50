/*
 * Keeps the settings record and sends every write to the file through updateINISettings, under a
 * lock that lockWaiter_ hands out. set and remove first put their keys into pending_, one entry
 * per key, then flush all of pending_ in one rewrite. A success empties pending_; a failure keeps
 * it, and when another copy held the lock, lockWaiter_ waits and returns the freed lock through
 * lockFreed. load and read give pending values precedence over the file, so nothing unwritten
 * seems lost.
 */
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

// Only fields read at start-up are cleared: unhide, formXPos and formYPos keep their values, and
// pending_ survives, so a reload does not drop unwritten keys.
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
    // The file does not hold pending keys yet, so they override what was just read; a pending
    // removal leaves the field empty.
    for (const auto &[key, value] : std::as_const(pending_)) {
        if (key->readAtStart)
            settings_.*key->field = value.value_or(QString());
    }
}

void SettingsStore::validate() {
    // The copy taken beforehand limits changed to the fields that a default actually filled.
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
    QList<Pending> writes;
    QList<const SettingKey *> changedKeys;
    // Every field is stored before the write, so a listener already sees all of the new values;
    // changed comes after the flush, once writeProblem() holds the outcome.
    for (const auto &[field, value] : changes) {
        const SettingKey &key = settingKey(field);
        writes.append({&key, value});
        if (settings_.*field != value)
            changedKeys.append(&key);
        settings_.*field = value;
    }
    // The flush also carries keys left pending by earlier failures.
    keepPending(writes);
    const bool written = flushPendingWrites();
    for (const SettingKey *key : changedKeys)
        Q_EMIT changed(*key);
    return written;
}

bool SettingsStore::remove(SettingField field) {
    // The record is left alone; only the file loses the key.
    keepPending({{&settingKey(field), std::nullopt}});
    return flushPendingWrites();
}

QString SettingsStore::read(SettingField field) const {
    return read(QList<SettingField>{field}).constFirst();
}

QStringList SettingsStore::read(const QList<SettingField> &fields) const {
    // The file is read once for all fields, and a pending value shadows whatever the file holds.
    const std::optional<QString> text = readSettingsText(file_);
    QStringList values;
    for (SettingField field : fields) {
        if (const std::optional<QString> *pending = pendingValue(field))
            values << pending->value_or(QString());
        else
            values << (text ? ini::readValue(*text, section_, settingKey(field).keyName())
                            : QString());
    }
    return values;
}

bool SettingsStore::update(
    const std::function<QList<std::pair<SettingField, std::optional<QString>>>(const Reader &now)>
        &plan) {
    return writeWithPending(takeLock(), [&](const Reader &now) {
        QList<Pending> writes;
        for (const auto &[field, value] : plan(now))
            writes.append({&settingKey(field), value});
        return writes;
    });
}

bool SettingsStore::flushPendingWrites() {
    // With nothing pending, this returns true without touching the lock or the file.
    return pending_.isEmpty() || writeWithPending(takeLock(), {});
}

bool SettingsStore::writeWithPending(const FileLock &lock, const Plan &plan) {
    const WriteResult result = updateINISettings(
        section_, file_,
        [&](const KeyReader &now) {
            QList<KeyWrite> writes;
            // Pending keys go first and the plan's keys after them; writeValue applies them in
            // order, so for the same key the plan's value wins.
            for (const auto &[key, value] : std::as_const(pending_))
                writes.append({key->keyName(), value});
            if (plan) {
                const Reader byField = [&](SettingField field) {
                    return now(settingKey(field).keyName());
                };
                for (const auto &[key, value] : plan(byField))
                    writes.append({key->keyName(), value});
            }
            return writes;
        },
        lock);
    // On success the reason is empty, which clears the message.
    writeProblem_ = result.reason;
    if (result)
        pending_.clear();
    if (!result && result.lockedElsewhere) {
        // updateWaits_ stays set until lockFreed. Other failures, such as a full disk, keep keys
        // pending but start no wait.
        updateWaits_ = updateWaits_ || plan;
        if (!pending_.isEmpty() || updateWaits_)
            lockWaiter_.wait(file_);
    }
    return result.ok;
}

FileLock SettingsStore::takeLock() {
    return lockWaiter_.take(file_, int(lockDeadline_.remainingTime()));
}

void SettingsStore::keepPending(const QList<Pending> &writes) {
    for (const Pending &write : writes) {
        const auto same = [&](const Pending &p) { return p.first == write.first; };
        // Each key appears once: pending [A=1, B=2] plus A=3 gives [B=2, A=3].
        pending_.removeIf(same);
        pending_.append(write);
    }
}

const std::optional<QString> *SettingsStore::pendingValue(SettingField field) const {
    for (const auto &[key, value] : pending_) {
        if (key->field == field)
            return &value;
    }
    return nullptr;
}

void SettingsStore::lockFreed(FileLock &&lock) {
    // The freed lock is still held here, so the pending keys are written without waiting.
    if (!pending_.isEmpty())
        writeWithPending(lock, {});
    // Told once this lock is let go too, so that the update can take it.
    if (std::exchange(updateWaits_, false))
        QMetaObject::invokeMethod(this, &SettingsStore::lockLetGo, Qt::QueuedConnection);
}

} // namespace nerith
