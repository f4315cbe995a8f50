#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "settings/Settings.h"
#include "system/FileLock.h"

namespace nerith {

// The one owner of the settings: the record, its section and its file. Every change of a
// setting goes through here by its field, so that the key's name comes from the key table,
// the file is written at once, and listeners learn which key changed, whatever changed it: a
// write, a value held in memory until Save, several keys at once, the defaults, or a value read
// back that another copy wrote. Only start-up and reload fill the record quietly (reset, load),
// since they apply every setting afterwards.
//
// A write never waits for another copy's lock. What cannot be written (the lock held
// elsewhere, a full disk) is kept pending, in the record and in what reads give back, and goes
// out with the next write, as soon as another copy lets the lock go (on this thread, queued,
// through one waiting thread at most) and at quit.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    using Change = std::pair<SettingField, QString>;

    SettingsStore();

    // Start-up and reload: forgets the fields read at start-up and the file's place, finds or
    // creates the file under the application-data folder, reads every key, fills the defaults.
    void reset();
    void locate(const QString &appDataFolder);
    void load();
    // Gives every empty setting that has a default its default.
    void validate();

    const Settings &settings() const { return settings_; }
    const QString &value(SettingField field) const { return settings_.*field; }
    const QString &section() const { return section_; }
    const QString &folder() const { return folder_; }
    const QString &file() const { return file_; }

    // A setting read leniently as a number (0 when it holds none), and as a flag: on when its
    // number is 1, off when it is 0.
    double number(SettingField field) const;
    bool isOn(SettingField field) const { return number(field) == 1; }
    bool isOff(SettingField field) const { return number(field) == 0; }

    // Changes the record only: what the program holds now, not written yet.
    void setValue(SettingField field, const QString &value);

    // Changes the record and writes the keys to the file in one rewrite; listeners hear of
    // every key whose value changed. Returns whether the file took the write; a failure has
    // been told on standard error.
    bool set(SettingField field, const QString &value);
    bool set(const QList<Change> &changes);
    // Removes a key from the file (the record keeps its field).
    bool remove(SettingField field);

    // Keys read afresh from the file, for the few that other copies may change meanwhile;
    // several keys come from one reading of the file.
    QString read(SettingField field) const;
    QStringList read(const QList<SettingField> &fields) const;

    // Reads the file under its lock and writes what `plan` asks for in the same rewrite, given
    // the file's values now: no other copy can write in between. The record is not touched.
    // When another copy holds the lock, nothing is written and `lockLetGo` tells when it did.
    using Reader = std::function<QString(SettingField)>;
    bool update(const std::function<
                QList<std::pair<SettingField, std::optional<QString>>>(const Reader &now)> &plan);

    // Why the last write failed, for a message to the user (another copy holds the lock, the
    // file is read-only, the disk is full, ...); empty once a write passed.
    const QString &writeProblem() const { return writeProblem_; }
    // Whether writes that failed wait for their next chance.
    bool hasPendingWrites() const { return !pending_.isEmpty(); }
    // For the last writes, at quit: until `deadline`, a write waits for another copy's lock.
    void waitForLockUntil(QDeadlineTimer deadline) { lockDeadline_ = deadline; }
    // Writes what is pending now; true when nothing is left to write.
    bool flushPendingWrites();

Q_SIGNALS:
    void changed(const nerith::SettingKey &key);
    // Another copy let go of the lock that an update found held, which may be tried again now.
    void lockLetGo();

private:
    using Pending = std::pair<const SettingKey *, std::optional<QString>>;
    // Writes the pending keys and what `plan` adds, given the file's values now, in one
    // rewrite under `lock`; the pending keys stay pending when it fails.
    using Plan = std::function<QList<Pending>(const Reader &now)>;
    bool writeWithPending(const FileLock &lock, const Plan &plan);
    // The file's lock now, or, for the last writes, once another copy lets it go.
    FileLock takeLock();
    void keepPending(const QList<Pending> &writes);
    // The value a pending write gives `field`, if one does.
    const std::optional<QString> *pendingValue(SettingField field) const;
    void lockFreed(FileLock &&lock);

    Settings settings_;
    QString section_, folder_, file_;
    QList<Pending> pending_;
    bool updateWaits_ = false; // an update found the lock held
    QString writeProblem_;
    QDeadlineTimer lockDeadline_; // expired: writes do not wait
    LockWaiter lockWaiter_{[this](FileLock &&lock) { lockFreed(std::move(lock)); }};
};

} // namespace nerith
