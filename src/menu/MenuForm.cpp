#include "menu/MenuForm.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>

#include "menu/Links.h"
#include "menu/MenuTable.h"
#include "menu/Openers.h"
#include "placement/Placement.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/Platform.h"
#include "system/Program.h"
#include "system/SystemServices.h"
#include "widget/Sounds.h"
#include "widget/WidgetContext.h"
#include "widget/cfMain.h"
#include "widget/cwAbout.h"

namespace nerith {

namespace {

using Row = menus::Row<MenuForm>;
using menus::Kind;

// The menu top to bottom; a submenu takes the child entries that follow it. The entries that
// name the system's own tools take their captions from the platform.
const Row kMenuEntries[] = {
    {"mnuAbout", "About Nerith Cairo widget", Kind::Command, &MenuForm::mnuAbout_Click},
    {"mnuBlank5", "-", Kind::Separator},
    {"mnuProgramPreferences", "Widget Preferences", Kind::Command,
     &MenuForm::mnuProgramPreferences_Click},
    {"mnublank1", "-", Kind::Separator},
    {"mnuCoffee", "Donate a coffee with KoFi", Kind::Command, &MenuForm::mnuCoffee_Click},
    {"blank7", "", Kind::Blank},
    {"mnuHelpSplash", "Nerith One-Page Help", Kind::Command, &MenuForm::mnuHelpSplash_Click},
    {"mnuOnline", "Online Help and other options", Kind::Submenu},
    {"mnuWidgets", "See the other widgets", Kind::SubmenuCommand, &MenuForm::mnuWidgets_Click},
    {"mnuLatest", "Download Latest Version from Github", Kind::SubmenuCommand,
     &MenuForm::mnuLatest_Click},
    {"mnuSupport", "Contact Support", Kind::SubmenuCommand, &MenuForm::mnuSupport_Click},
    {"mnuFacebook", "Chat about the widget on Facebook", Kind::SubmenuCommand,
     &MenuForm::mnuFacebook_Click},
    {"mnuHelpHTM", nullptr, Kind::SubmenuCommand, &MenuForm::mnuHelpHTM_Click,
     &platform::openHelpCaption},
    {"blank2", "", Kind::Blank},
    {"mnuAppFolder", nullptr, Kind::Command, &MenuForm::mnuAppFolder_Click,
     &platform::revealInFileManagerCaption},
    {"blank4", "", Kind::Blank},
    {"menuRestart", "Reload Widget (F5)", Kind::Command, &MenuForm::menuRestart_Click},
    {"mnuEditWidget", "Edit Widget using...", Kind::Command, &MenuForm::mnuEditWidget_Click},
    {"mnuSwitchOff", "Switch off my functions", Kind::Checkable, &MenuForm::mnuSwitchOff_Click},
    {"mnuTurnFunctionsOn", "Turn all functions ON", Kind::Checkable,
     &MenuForm::mnuTurnFunctionsOn_Click},
    {"mnuseparator1", "-", Kind::Separator},
    {"mnuLockWidget", "Lock Widget", Kind::Checkable, &MenuForm::mnuLockWidget_Click},
    {"mnuLivingPlanet", "Living Planet", Kind::Checkable, &MenuForm::mnuLivingPlanet_Click},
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

MenuForm::MenuForm(WidgetContext &context, Placement &placement)
    : context_(context)
    , placement_(placement) {
    setObjectName(QStringLiteral("menuForm"));
    resize(1, 1);
    mnuMainMenu_ = new QMenu(QStringLiteral("mainmenu"), this);
    mnuMainMenu_->setObjectName(QStringLiteral("mnuMainMenu"));
    mnuMainMenu_->installEventFilter(this);
    entries_ = menus::build(*mnuMainMenu_, std::span<const Row>(kMenuEntries), this);
}

MenuForm::~MenuForm() = default;

void MenuForm::popUp() {
    // Just beside the pointer rather than under it, so that a second right press at the same
    // place falls outside the menu and opens it afresh (see eventFilter).
    mnuMainMenu_->popup(QCursor::pos() + QPoint(1, 1));
}

bool MenuForm::eventFilter(QObject *watched, QEvent *event) {
    // A press outside the open menu closes it and reaches the window below, but not when it
    // comes within the double-click time: then it arrives as a double-click, which the menu
    // takes for itself. Hand that one on as the press it is, so that a right button pressed
    // twice on the planet opens the menu again.
    if (watched == mnuMainMenu_ && event->type() == QEvent::MouseButtonDblClick) {
        const auto *click = static_cast<QMouseEvent *>(event);
        if (!mnuMainMenu_->rect().contains(click->position().toPoint())) {
            mnuMainMenu_->hide();
            if (QWidget *below = QApplication::widgetAt(click->globalPosition().toPoint())) {
                const QPointF at = below->mapFromGlobal(click->globalPosition());
                QCoreApplication::postEvent(
                    below, new QMouseEvent(QEvent::MouseButtonPress, at, click->globalPosition(),
                                           click->button(), click->buttons(), click->modifiers()));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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

void MenuForm::setLivingCheck(bool living) {
    entry(QStringLiteral("mnuLivingPlanet"))->setChecked(living);
}

void MenuForm::setHideMinutes(int minutes) {
    entry(QStringLiteral("mnuHideWidget"))
        ->setText(QStringLiteral("Hide Widget for %1 min.").arg(minutes));
}

template <typename F> void MenuForm::command(const char *procedure, F &&f) {
    ErrorTrap(context_.services, kMenuModule.site(procedure)).step(std::forward<F>(f));
}

void MenuForm::mnuCoffee_ClickEvent() {
    openLink(context_, links::coffee);
}
void MenuForm::mnuSupport_ClickEvent() {
    openLink(context_, links::support);
}

void MenuForm::mnuCoffee_Click() {
    command("mnuCoffee_Click", [&] { mnuCoffee_ClickEvent(); });
}
void MenuForm::mnuSupport_Click() {
    command("mnuSupport_Click", [&] { mnuSupport_ClickEvent(); });
}
void MenuForm::mnuFacebook_Click() {
    openLink(context_, links::facebook);
}
void MenuForm::mnuLatest_Click() {
    openLink(context_, links::latest);
}
void MenuForm::mnuWidgets_Click() {
    openLink(context_, links::widgets);
}

void MenuForm::mnuAbout_Click() {
    command("mnuAbout_Click", [&] {
        if (cwAbout *about = placement_.windows() ? placement_.windows()->aboutWidget() : nullptr)
            about->open();
    });
}

void MenuForm::mnuProgramPreferences_Click() {
    command("mnuProgramPreferences_Click", [&] { Q_EMIT preferencesRequested(); });
}

void MenuForm::mnuHelpSplash_Click() {
    command("mnuHelpSplash_Click", [&] {
        playSoundIfEnabled(context_, QStringLiteral("till.wav"));
        Q_EMIT helpPictureRequested();
    });
}

void MenuForm::mnuHelpHTM_Click() {
    command("mnuHelpHTM_Click", [&] {
        openHelpFile(context_,
                     QStringLiteral("The help file - %1- is missing from the help folder.")
                         .arg(QFileInfo(helpFile(context_)).fileName()));
    });
}

// Opens a folder or a file with the desktop's handler; the messages say what went wrong.
void MenuForm::openLocal(const QString &path, bool exists, const QString &failure,
                         const QString &missingWhat) {
    SystemServices *services = &context_.services;
    if (!exists) {
        services->messageBox(
            QStringLiteral("Having a bit of a problem opening %1 - ").arg(missingWhat) + path +
                QStringLiteral(" It doesn't seem to have a valid working directory set."),
            confirmationTitle(), MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // The handler may fail at once or, having started, by its exit status; both say so alike.
    const auto tell = [services, failure] {
        services->messageBox(failure, programTitle(), MsgIcon::None, MsgButtons::Ok);
    };
    if (!shellSucceeded(services->shellExecute(QStringLiteral("open"), path, QString(), tell)))
        tell();
}

void MenuForm::mnuAppFolder_Click() {
    command("mnuAppFolder_Click", [&] {
        const QString folder = context_.programFolder;
        openLocal(QDir::toNativeSeparators(folder), fDirExists(folder),
                  QStringLiteral("Attempt to open folder failed."),
                  QStringLiteral("a folder for this widget"));
    });
}

void MenuForm::mnuEditWidget_Click() {
    command("mnuEditWidget_Click", [&] {
        const QString editor = context_.store.value(&Settings::defaultEditor);
        openLocal(editor, fFExists(editor),
                  QStringLiteral("Attempt to open the IDE for this widget failed."),
                  QStringLiteral("an IDE for this widgt"));
    });
}

void MenuForm::menuRestart_Click() {
    // The reload unloads this form too; it is deleted once this handler has returned.
    command("menuRestart_Click", [&] { Q_EMIT reloadRequested(); });
}

// A checkable entry toggles its own mark when chosen; each command sets the marks it means,
// since choosing the state that holds already changes no setting.
void MenuForm::mnuSwitchOff_Click() {
    command("mnuSwitchOff_Click", [&] {
        setFunctionsChecks(false);
        context_.store.set(&Settings::gaugeFunctions, QStringLiteral("0"));
    });
}

void MenuForm::mnuTurnFunctionsOn_Click() {
    command("mnuTurnFunctionsOn_Click", [&] {
        playSoundIfEnabled(context_, QStringLiteral("ting.wav"));
        setFunctionsChecks(true);
        context_.store.set(&Settings::gaugeFunctions, QStringLiteral("1"));
    });
}

void MenuForm::mnuLockWidget_Click() {
    command("mnuLockWidget_Click", [&] {
        playSoundIfEnabled(context_, QStringLiteral("lock.wav"));
        const bool lock = !context_.store.isOn(&Settings::preventDragging);
        setLockCheck(lock);
        context_.store.set(&Settings::preventDragging,
                           lock ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void MenuForm::mnuLivingPlanet_Click() {
    command("mnuLivingPlanet_Click", [&] {
        const bool living = !context_.store.isOn(&Settings::livingPlanet);
        setLivingCheck(living);
        context_.store.set(&Settings::livingPlanet,
                           living ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void MenuForm::mnuHideWidget_Click() {
    command("mnuHideWidget_Click", [&] { placement_.hideWidget(); });
}

void MenuForm::mnuQuit_Click() {
    command("mnuQuit_Click", [&] { Q_EMIT quitRequested(); });
}

} // namespace nerith
