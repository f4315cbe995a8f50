#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "menu/MenuForm.h"
#include "prefs/PrefsBinder.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "system/FileTarget.h"
#include "system/Platform.h"
#include "system/Program.h"
#include "system/SystemServices.h"

// The window's buttons: Save, Close, Help, the two browse buttons and those of the About tab.

namespace nerith {

using namespace prefs;

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::Form, "planetPrefs"};
}

// The name of the entry that starts the widget with the session.
const QString kStartupEntry = QStringLiteral("NerithMarbleWidget");
constexpr int kFileAccessError = 75;
} // namespace

// Every control into the settings, then the file in one write, then the widget.
void planetPrefs::btnSave_Click() {
    SettingsStore &store = context_.store;
    const bool saved = step("btnSave_Click", [&] {
        // Debug off, the editor's box shows an example, not the editor.
        const bool debugOn = control<QComboBox>("cmbDebug")->currentIndex() == 1;
        for (const ControlRow &row : controlRows()) {
            if (row.field && (row.field != &Settings::defaultEditor || debugOn))
                store.setValue(row.field, binder_->readBack(row.field));
        }
        context_.services.savestring(
            kStartupEntry, QDir(context_.programFolder).filePath(platform::executableName()),
            store.value(&Settings::startup) == u"1");
        // A settings file that has gone is not made again here: the settings apply all the same.
        if (!fFExists(store.file()))
            return;
        QList<SettingsStore::Change> changes;
        for (const SettingField field : saveOrder())
            changes.append({field, store.value(field)});
        if (!store.set(changes))
            throw AppError(kFileAccessError,
                           QStringLiteral("The settings file %1 could not be written")
                               .arg(QDir::toNativeSeparators(store.file())));
    });
    // What could not be written stays to be saved, and is not applied.
    if (!saved)
        return;
    setPrefsTooltips();
    if (hooks_.adjustMainControls)
        hooks_.adjustMainControls();
    activateWindow();
    control("btnSave")->setEnabled(false);
}

// Leaves without saving; what already took effect stays.
void planetPrefs::btnCancel_Click() {
    step("btnCancel_Click", [&] {
        control("btnSave")->setEnabled(false);
        themeTimer.stop();
        if (hooks_.unload)
            hooks_.unload();
    });
}

void planetPrefs::btnHelp_Click() {
    step("btnHelp_Click", [&] {
        const QString file = context_.programFolder + platform::helpFileRelativePath();
        if (fFExists(file))
            context_.services.shellExecute(QStringLiteral("Open"), file, context_.programFolder,
                                           {});
        else
            context_.services.messageBox(
                QStringLiteral("%Err-I-ErrorNumber 11 - The help file - planet Help.html - is "
                               "missing from the help folder."),
                programTitle(), MsgIcon::None, MsgButtons::Ok);
    });
}

// A file chosen for the box; one that does not exist yet may be made, empty.
void planetPrefs::browseFor(const char *procedure, const char *box) {
    ErrorTrap trap(context_.services, site(procedure));
    auto *text = control<QLineEdit>(box);
    QString chosen;
    trap.step([&] {
        chosen = selectFileTarget(context_.services, text->text(), context_.programFolder);
    });
    if (!chosen.isEmpty())
        trap.step([&] { text->setText(chosen); });
    if (chosen.isEmpty() || fFExists(chosen))
        return;
    MsgAnswer answer = MsgAnswer::No;
    trap.step([&] {
        answer = context_.services.messageBox(
            QStringLiteral("The file doesn't currently exist, do you want me to create the "
                           "chosen file, ") +
                QStringLiteral("   -  are you sure?"),
            programTitle(), MsgIcon::None, MsgButtons::YesNo);
    });
    if (answer != MsgAnswer::Yes)
        return;
    trap.step([&] {
        QFile file(chosen);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw AppError(kFileAccessError, file.errorString());
    });
}

void planetPrefs::btnOpenFile_Click() {
    browseFor("btnOpenFile_Click", "txtOpenFile");
}

void planetPrefs::btnDefaultEditor_Click() {
    browseFor("btnDefaultEditor_Click", "txtDefaultEditor");
}

void planetPrefs::btnDonate_Click() {
    step("btnDonate_Click", [&] { hooks_.menuForm().mnuCoffee_ClickEvent(); });
}

void planetPrefs::btnFacebook_Click() {
    step("btnFacebook_Click", [&] { hooks_.menuForm().mnuFacebook_Click(); });
}

void planetPrefs::btnUpdate_Click() {
    step("btnUpdate_Click", [&] { hooks_.menuForm().mnuLatest_Click(); });
}

void planetPrefs::btnAboutDebugInfo_Click() {
    step("btnAboutDebugInfo_Click", [&] {
        context_.services.messageBox(QStringLiteral("The debug mode is not yet enabled."),
                                     programTitle(), MsgIcon::None, MsgButtons::Ok);
    });
}

} // namespace nerith
