#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "menu/Links.h"
#include "menu/Openers.h"
#include "prefs/PrefsBinder.h"
#include "prefs/PrefsHelp.h"
#include "prefs/PrefsTheme.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "system/FileTarget.h"
#include "system/Platform.h"
#include "system/Program.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

// The window's buttons: Save, Close, Help, the two browse buttons and those of the About tab.

namespace nerith {

using namespace prefs;

namespace {
// The name of the entry that starts the widget with the session.
const QString kStartupEntry = QStringLiteral("NerithMarbleWidget");
constexpr int kFileAccessError = 75;
} // namespace

// Every control into the settings, then the file in one write, then the widget.
void planetPrefs::btnSave_Click() {
    SettingsStore &store = context_.store;
    const bool written = step("btnSave_Click", [&] {
        const bool debugOn = control<QComboBox>(Ctl::cmbDebug)->currentIndex() == 1;
        for (const ControlRow &row : controlRows()) {
            if (row.field && (row.readBack == ReadBack::Always || debugOn))
                store.setValue(row.field, binder_->readBack(row.field));
        }
        context_.services.savestring(
            kStartupEntry, QDir(context_.programFolder).filePath(platform::executableName()),
            store.isOn(&Settings::startup));
        // A settings file that has gone is not made again here: the settings apply all the same.
        if (!fFExists(store.file()))
            return;
        QList<SettingsStore::Change> changes;
        for (const SettingField field : saveOrder())
            changes.append({field, store.value(field)});
        if (!store.set(changes))
            throw AppError(kFileAccessError,
                           QStringLiteral("The settings file %1 could not be written")
                               .arg(QDir::toNativeSeparators(store.file())),
                           QStringLiteral("The reason: %1. Your changes are kept and Save stays "
                                          "on; they are written as soon as the file can be.")
                               .arg(store.writeProblem()));
    });
    // What could not be written stays to be saved, and is not applied.
    if (!written)
        return;
    help_->setPrefsTooltips();
    Q_EMIT saved();
    activateWindow();
    control(Ctl::btnSave)->setEnabled(false);
}

// Leaves without saving; what already took effect stays.
void planetPrefs::btnCancel_Click() {
    step("btnCancel_Click", [&] {
        control(Ctl::btnSave)->setEnabled(false);
        theme_->stopFollowing();
        Q_EMIT closeRequested();
    });
}

void planetPrefs::btnHelp_Click() {
    step("btnHelp_Click", [&] {
        openHelpFile(context_, QStringLiteral("%Err-I-ErrorNumber 11 - The help file - planet "
                                              "Help.html - is missing from the help folder."));
    });
}

// A file chosen for the box; one that does not exist yet may be made, empty.
void planetPrefs::browseFor(const char *procedure, Ctl box) {
    ErrorTrap errors = trap(procedure);
    auto *text = control<QLineEdit>(box);
    QString chosen;
    errors.step([&] {
        chosen = selectFileTarget(context_.services, text->text(), context_.programFolder);
    });
    if (!chosen.isEmpty())
        errors.step([&] { text->setText(chosen); });
    if (chosen.isEmpty() || fFExists(chosen))
        return;
    MsgAnswer answer = MsgAnswer::No;
    errors.step([&] {
        answer = context_.services.messageBox(
            QStringLiteral("The file doesn't currently exist, do you want me to create the "
                           "chosen file, ") +
                QStringLiteral("   -  are you sure?"),
            programTitle(), MsgIcon::None, MsgButtons::YesNo);
    });
    if (answer != MsgAnswer::Yes)
        return;
    errors.step([&] {
        if (const QString failure = context_.services.createEmptyFile(chosen); !failure.isEmpty())
            throw AppError(kFileAccessError, failure);
    });
}

void planetPrefs::btnOpenFile_Click() {
    browseFor("btnOpenFile_Click", Ctl::txtOpenFile);
}

void planetPrefs::btnDefaultEditor_Click() {
    browseFor("btnDefaultEditor_Click", Ctl::txtDefaultEditor);
}

void planetPrefs::btnDonate_Click() {
    step("btnDonate_Click", [&] { openLink(context_, links::coffee); });
}

void planetPrefs::btnFacebook_Click() {
    step("btnFacebook_Click", [&] { openLink(context_, links::facebook); });
}

void planetPrefs::btnUpdate_Click() {
    step("btnUpdate_Click", [&] { openLink(context_, links::latest); });
}

void planetPrefs::btnAboutDebugInfo_Click() {
    step("btnAboutDebugInfo_Click", [&] {
        context_.services.messageBox(QStringLiteral("The debug mode is not yet enabled."),
                                     programTitle(), MsgIcon::None, MsgButtons::Ok);
    });
}

} // namespace nerith
