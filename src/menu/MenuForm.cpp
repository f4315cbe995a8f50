#include "menu/MenuForm.h"

#include <QCursor>
#include <QDir>
#include <QMenu>

#include "app/App.h"
#include "app/Program.h"
#include "menu/Links.h"
#include "menu/Sounds.h"
#include "placement/Hiding.h"
#include "placement/ScreenGeometry.h"
#include "settings/SettingsFile.h"
#include "system/SystemServices.h"
#include "widget/HelpForm.h"
#include "widget/cwAbout.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {

enum class Kind { Command, Checkable, Separator, Blank, Submenu, SubmenuChild };

struct MenuEntry {
    const char *name;
    const char *caption;
    Kind kind;
    void (MenuForm::*click)();
};

// The menu top to bottom; a submenu takes the child entries that follow it.
const MenuEntry kMenuEntries[] = {
    {"mnuAbout", "About Nerith Cairo widget", Kind::Command, &MenuForm::mnuAbout_Click},
    {"mnuBlank5", "-", Kind::Separator, nullptr},
    {"mnuProgramPreferences", "Widget Preferences", Kind::Command,
     &MenuForm::mnuProgramPreferences_Click},
    {"mnublank1", "-", Kind::Separator, nullptr},
    {"mnuCoffee", "Donate a coffee with KoFi", Kind::Command, &MenuForm::mnuCoffee_Click},
    {"blank7", "", Kind::Blank, nullptr},
    {"mnuHelpSplash", "Nerith One-Page Help", Kind::Command, &MenuForm::mnuHelpSplash_Click},
    {"mnuOnline", "Online Help and other options", Kind::Submenu, nullptr},
    {"mnuWidgets", "See the other widgets", Kind::SubmenuChild, &MenuForm::mnuWidgets_Click},
    {"mnuLatest", "Download Latest Version from Github", Kind::SubmenuChild,
     &MenuForm::mnuLatest_Click},
    {"mnuSupport", "Contact Support", Kind::SubmenuChild, &MenuForm::mnuSupport_Click},
    {"mnuFacebook", "Chat about the widget on Facebook", Kind::SubmenuChild,
     &MenuForm::mnuFacebook_Click},
    {"mnuHelpHTM", "Open Help CHM", Kind::SubmenuChild, &MenuForm::mnuHelpHTM_Click},
    {"blank2", "", Kind::Blank, nullptr},
    {"mnuAppFolder", "Reveal Widget in Windows Explorer", Kind::Command,
     &MenuForm::mnuAppFolder_Click},
    {"blank4", "", Kind::Blank, nullptr},
    {"menuRestart", "Reload Widget (F5)", Kind::Command, &MenuForm::menuRestart_Click},
    {"mnuEditWidget", "Edit Widget using...", Kind::Command, &MenuForm::mnuEditWidget_Click},
    {"mnuSwitchOff", "Switch off my functions", Kind::Checkable, &MenuForm::mnuSwitchOff_Click},
    {"mnuTurnFunctionsOn", "Turn all functions ON", Kind::Checkable,
     &MenuForm::mnuTurnFunctionsOn_Click},
    {"mnuseparator1", "-", Kind::Separator, nullptr},
    {"mnuLockWidget", "Lock Widget", Kind::Checkable, &MenuForm::mnuLockWidget_Click},
    {"mnuHideWidget", "Hide Widget", Kind::Command, &MenuForm::mnuHideWidget_Click},
    {"mnuQuit", "Close Widget", Kind::Command, &MenuForm::mnuQuit_Click},
};

QString confirmationTitle() {
    return QStringLiteral("planet Widget Confirmation Message");
}

// A caption shows an ampersand only when it is doubled; a single one would mark a shortcut.
QString captionText(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

MenuForm::MenuForm(App &app)
    : app_(app) {
    setObjectName(QStringLiteral("menuForm"));
    resize(1, 1);
    buildMenu();
}

MenuForm::~MenuForm() = default;

void MenuForm::buildMenu() {
    mnuMainMenu_ = new QMenu(QStringLiteral("mainmenu"), this);
    mnuMainMenu_->setObjectName(QStringLiteral("mnuMainMenu"));
    QMenu *submenu = nullptr;
    for (const MenuEntry &e : kMenuEntries) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        QAction *action = nullptr;
        switch (e.kind) {
        case Kind::Submenu:
            submenu = mnuMainMenu_->addMenu(caption);
            submenu->setObjectName(name);
            action = submenu->menuAction();
            break;
        case Kind::SubmenuChild:
            action = submenu->addAction(caption);
            break;
        case Kind::Separator:
            action = mnuMainMenu_->addSeparator();
            break;
        case Kind::Command:
        case Kind::Checkable:
        case Kind::Blank:
            action = mnuMainMenu_->addAction(caption);
            break;
        }
        action->setObjectName(name);
        action->setCheckable(e.kind == Kind::Checkable);
        if (e.click) {
            connect(action, &QAction::triggered, this,
                    [this, click = e.click] { (this->*click)(); });
        }
        entries_.insert(name, action);
    }
}

void MenuForm::popUp() {
    mnuMainMenu_->popup(QCursor::pos());
}

void MenuForm::unload() {
    if (mnuMainMenu_)
        mnuMainMenu_->hide();
}

void MenuForm::setFunctionsChecks(bool functionsOn) {
    entry(QStringLiteral("mnuSwitchOff"))->setChecked(!functionsOn);
    entry(QStringLiteral("mnuTurnFunctionsOn"))->setChecked(functionsOn);
}

void MenuForm::setEditEntry(bool shown, const QString &editor) {
    QAction *edit = entry(QStringLiteral("mnuEditWidget"));
    if (shown)
        edit->setText(QStringLiteral("Edit Widget using ") + captionText(editor));
    edit->setVisible(shown);
}

void MenuForm::setLockCheck(bool locked) {
    entry(QStringLiteral("mnuLockWidget"))->setChecked(locked);
}

void MenuForm::setHideMinutes(int minutes) {
    entry(QStringLiteral("mnuHideWidget"))
        ->setText(QStringLiteral("Hide Widget for %1 min.").arg(minutes));
}

template <typename F> void MenuForm::command(const char *procedure, F &&f) {
    ErrorTrap(app_.services(), {procedure, ModuleKind::Form, "menuForm"}).step(std::forward<F>(f));
}

void MenuForm::openLink(const LinkTarget &target) {
    command(target.procedure, [&] {
        SystemServices &services = app_.services();
        const MsgAnswer answer =
            services.messageBox(QString::fromLatin1(target.prompt), programTitle(),
                                MsgIcon::Exclamation, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes)
            services.shellExecute(QStringLiteral("Open"), QString::fromLatin1(target.address),
                                  app_.programFolder());
    });
}

void MenuForm::mnuCoffee_ClickEvent() {
    openLink(links::coffee);
}
void MenuForm::mnuSupport_ClickEvent() {
    openLink(links::support);
}

void MenuForm::mnuCoffee_Click() {
    command("mnuCoffee_Click", [&] { mnuCoffee_ClickEvent(); });
}
void MenuForm::mnuSupport_Click() {
    command("mnuSupport_Click", [&] { mnuSupport_ClickEvent(); });
}
void MenuForm::mnuFacebook_Click() {
    openLink(links::facebook);
}
void MenuForm::mnuLatest_Click() {
    openLink(links::latest);
}
void MenuForm::mnuWidgets_Click() {
    openLink(links::widgets);
}

void MenuForm::mnuAbout_Click() {
    command("mnuAbout_Click", [&] { aboutClickEvent(app_); });
}

void MenuForm::mnuProgramPreferences_Click() {
    // The preferences window is not part of the program yet; its entry already has its place.
}

void MenuForm::mnuHelpSplash_Click() {
    command("mnuHelpSplash_Click", [&] {
        playSoundIfEnabled(app_, QStringLiteral("till.wav"));
        HelpForm &help = app_.helpForm();
        centreOnScreen(app_, help);
        help.show();
        restoreIfMinimised(help);
    });
}

void MenuForm::mnuHelpHTM_Click() {
    command("mnuHelpHTM_Click", [&] {
        const QString file = helpFilePath(app_.programFolder());
        if (fFExists(file))
            app_.services().shellExecute(QStringLiteral("Open"), file, app_.programFolder());
        else
            app_.services().messageBox(
                QStringLiteral(
                    "The help file - planet.html.html- is missing from the help folder."),
                programTitle(), MsgIcon::None, MsgButtons::Ok);
    });
}

void MenuForm::mnuAppFolder_Click() {
    command("mnuAppFolder_Click", [&] {
        SystemServices &services = app_.services();
        const QString folder = app_.programFolder();
        if (fDirExists(folder)) {
            if (!shellSucceeded(services.shellExecute(QStringLiteral("open"), folder, QString())))
                services.messageBox(QStringLiteral("Attempt to open folder failed."),
                                    programTitle(), MsgIcon::None, MsgButtons::Ok);
        } else {
            services.messageBox(
                QStringLiteral("Having a bit of a problem opening a folder for this widget - ") +
                    QDir::toNativeSeparators(folder) +
                    QStringLiteral(" It doesn't seem to have a valid working directory set."),
                confirmationTitle(), MsgIcon::Exclamation, MsgButtons::Ok);
        }
    });
}

void MenuForm::mnuEditWidget_Click() {
    command("mnuEditWidget_Click", [&] {
        SystemServices &services = app_.services();
        const QString editor = app_.settings.defaultEditor;
        if (fFExists(editor)) {
            if (!shellSucceeded(services.shellExecute(QStringLiteral("open"), editor, QString())))
                services.messageBox(
                    QStringLiteral("Attempt to open the IDE for this widget failed."),
                    programTitle(), MsgIcon::None, MsgButtons::Ok);
        } else {
            services.messageBox(
                QStringLiteral("Having a bit of a problem opening an IDE for this widgt - ") +
                    editor +
                    QStringLiteral(" It doesn't seem to have a valid working directory set."),
                confirmationTitle(), MsgIcon::Exclamation, MsgButtons::Ok);
        }
    });
}

void MenuForm::menuRestart_Click() {
    // The reload unloads this form too; it is deleted once this handler has returned.
    command("menuRestart_Click", [&] { app_.reloadWidget(); });
}

void MenuForm::mnuSwitchOff_Click() {
    command("mnuSwitchOff_Click", [&] {
        setFunctionsChecks(false);
        app_.settings.gaugeFunctions = QStringLiteral("0");
        app_.writeSetting(QStringLiteral("gaugeFunctions"), app_.settings.gaugeFunctions);
    });
}

void MenuForm::mnuTurnFunctionsOn_Click() {
    command("mnuTurnFunctionsOn_Click", [&] {
        playSoundIfEnabled(app_, QStringLiteral("ting.wav"));
        setFunctionsChecks(true);
        app_.settings.gaugeFunctions = QStringLiteral("1");
        app_.writeSetting(QStringLiteral("gaugeFunctions"), app_.settings.gaugeFunctions);
    });
}

void MenuForm::mnuLockWidget_Click() {
    command("mnuLockWidget_Click", [&] {
        playSoundIfEnabled(app_, QStringLiteral("lock.wav"));
        const bool lock = app_.settings.preventDragging != u"1";
        setLockCheck(lock);
        if (cwPlanet *planet = app_.planetWidget())
            planet->setLocked(lock);
        app_.settings.preventDragging = lock ? QStringLiteral("1") : QStringLiteral("0");
        app_.writeSetting(QStringLiteral("preventDragging"), app_.settings.preventDragging);
    });
}

void MenuForm::mnuHideWidget_Click() {
    command("mnuHideWidget_Click", [&] { hideWidget(app_); });
}

void MenuForm::mnuQuit_Click() {
    command("mnuQuit_Click", [&] { app_.Form_Unload(); });
}

} // namespace nerith
