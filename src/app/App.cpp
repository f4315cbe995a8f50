#include "app/App.h"

#include <QApplication>

#include "app/TimerHost.h"
#include "menu/MenuForm.h"
#include "placement/Hiding.h"
#include "placement/Orientation.h"
#include "settings/NumericValue.h"
#include "settings/SettingsFile.h"
#include "system/SystemServices.h"
#include "widget/HelpForm.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwAbout.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::Module, "modMain"};
}
} // namespace

App::App(SystemServices &services, Options options)
    : services_(services)
    , options_(std::move(options)) {}

App::~App() = default;

cwPlanet *App::planetWidget() const {
    return widgetWindows_ ? widgetWindows_->planetWidget() : nullptr;
}

cwAbout *App::aboutWidget() const {
    return widgetWindows_ ? widgetWindows_->aboutWidget() : nullptr;
}

MenuForm &App::menuForm() {
    if (!menuForm_)
        menuForm_.reset(new MenuForm(*this));
    return *menuForm_;
}

HelpForm &App::helpForm() {
    if (!helpForm_)
        helpForm_.reset(new HelpForm(*this));
    return *helpForm_;
}

TimerHost &App::timers() {
    if (!frmTimer_)
        frmTimer_ = std::make_unique<TimerHost>(*this);
    return *frmTimer_;
}

QString App::readSetting(const QString &key) const {
    return fGetINISetting(settingsSection, key, settingsFile);
}

void App::writeSetting(const QString &key, const std::optional<QString> &value) {
    sPutINISetting(settingsSection, key, value, settingsFile);
}

int App::main_routine() {
    ErrorTrap trap(services_, site("main_routine"));
    const QString argumentText = options_.argumentText;
    trap.step([&] { initialiseGlobalVars(); });
    addImagesToImageList();
    trap.step([&] {
        const SettingsLocation location = getToolSettingsFile(services_);
        settingsFolder = location.folder;
        settingsFile = location.file;
    });
    trap.step([&] { readSettingsFile(settings, settingsSection, settingsFile); });
    createFormOnCurrentDisplay();
    makeVisibleFormElements(*this);
    determineScreenDimensions(*this);
    adjustMainControls();
    mainScreen(*this);
    handleUnhideMode(argumentText);
    if (ended_)
        return 0;
    checkFirstTime();
    configureTimers();
    if (loopRunning_ || !options_.runEventLoop)
        return 0;
    loopRunning_ = true;
    const int exitCode = QApplication::exec();
    loopRunning_ = false;
    return exitCode;
}

void App::initialiseGlobalVars() {
    settingsSection = QStringLiteral("Software\\Nerith");
    for (const SettingKey &key : settingKeys()) {
        if (key.readAtStart)
            (settings.*key.field).clear();
    }
    settingsFolder.clear();
    settingsFile.clear();
    aspectRatio.clear();
    screen = ScreenMeasures{};
    minutesToHide = 0;
    revealWidgetTimerCount = 0;
    shiftPressed = false;
    lastButtonFaceColour = 0;
}

void App::addImagesToImageList() {
    ErrorTrap(services_, {"addImagesToImageList", ModuleKind::Module, "modMain"}).step([&] {
        imageList.clear();
        const QString images = options_.programFolder + QStringLiteral("/resources/images/");
        imageList.addFile(QStringLiteral("about"), images + QStringLiteral("about.png"));
        imageList.addFile(QStringLiteral("planet"), images + QStringLiteral("nerith.png"), true);
    });
}

void App::createFormOnCurrentDisplay() {
    ErrorTrap(services_, {"createFormOnCurrentDisplay", ModuleKind::Module, "modMain"}).step([&] {
        const QList<QRect> screens = services_.screenGeometries();
        if (screens.isEmpty())
            throw AppError(5, QStringLiteral("No display"));
        widgetWindows_ = std::make_unique<cfMain>(*this);
        widgetWindows_->InitAndShowAsFreeForm(screens.first().x(), screens.first().y(),
                                              QStringLiteral("planet Widget"));
    });
}

void App::adjustMainControls() {
    ErrorTrap(services_, site("adjustMainControls")).step([&] {
        validateInputs(settings);
        cwPlanet *planet = planetWidget();
        if (planet) {
            planet->setZoom(numericValue(settings.gaugeSize) / 100);
            planet->setZoomDirection(settings.scrollWheelDirection == u"0"
                                         ? QStringLiteral("up")
                                         : QStringLiteral("down"));
            if (!planet->Hidden()) {
                planet->setOpacity(numericValue(settings.opacity) / 100);
                planet->Widget().Refresh();
            }
            planet->setLocked(settings.preventDragging != u"0");
            planet->onContextMenu = [this] { menuForm().popUp(); };
        }
        MenuForm &menu = menuForm();
        menu.setFunctionsChecks(settings.gaugeFunctions == u"1");
        menu.setEditEntry(settings.debug == u"1" && !settings.defaultEditor.isEmpty(),
                          settings.defaultEditor);
        menu.setLockCheck(settings.preventDragging != u"0");
        if (WidgetForm *form = widgetWindows_ ? widgetWindows_->planetForm() : nullptr)
            form->setTaskbarButton(settings.showTaskbar != u"0");
        if (widgetWindows_) {
            widgetWindows_->setWindowZordering();
            widgetWindows_->setMainTooltips();
        }
        setHidingTime(*this);
        if (minutesToHide > 0)
            menu.setHideMinutes(minutesToHide);
    });
}

void App::checkFirstTime() {
    ErrorTrap(services_, site("checkFirstTime")).step([&] {
        if (settings.firstTimeRun == u"true") {
            settings.firstTimeRun = QStringLiteral("false");
            writeSetting(QStringLiteral("firstTimeRun"), settings.firstTimeRun);
        }
    });
}

void App::configureTimers() {
    ErrorTrap trap(services_, site("configureTimers"));
    trap.step([&] { timers().rotationTimer.start(); });
    trap.step([&] { timers().settingsTimer.start(); });
}

void App::handleUnhideMode(const QString &argumentText) {
    if (argumentText != u"unhide")
        return;
    ErrorTrap trap(services_, site("handleUnhideMode"));
    trap.step([&] { settings.unhide = QStringLiteral("true"); });
    trap.step([&] { writeSetting(QStringLiteral("unhide"), settings.unhide); });
    trap.step([&] { Form_Unload(); });
    ended_ = true;
}

void App::reloadWidget() {
    ErrorTrap trap(services_, site("reloadWidget"));
    trap.step([&] { unloadAllForms(false); });
    trap.step([&] { main_routine(); });
}

void App::Form_Unload() {
    ErrorTrap trap(services_, {"Form_Unload", ModuleKind::Form, "frmTimer"});
    WidgetForm *form = widgetWindows_ ? widgetWindows_->planetForm() : nullptr;
    trap.step([&] {
        if (form)
            settings.maximiseFormX = positionText(form->Left());
    });
    trap.step([&] {
        if (form)
            settings.maximiseFormY = positionText(form->Top());
    });
    trap.step([&] {
        if (!form)
            return;
        writeSetting(QStringLiteral("maximiseFormX"), settings.maximiseFormX);
        writeSetting(QStringLiteral("maximiseFormY"), settings.maximiseFormY);
    });
    trap.step([&] { unloadAllForms(true); });
}

void App::unloadAllForms(bool endProgram) {
    ErrorTrap(services_, site("unloadAllForms")).step([&] {
        if (cwAbout *about = aboutWidget())
            about->Widgets().removeAll();
        if (cwPlanet *planet = planetWidget())
            planet->Widgets().removeAll();
        if (helpForm_)
            helpForm_->unload();
        if (frmTimer_)
            frmTimer_->unload();
        if (menuForm_)
            menuForm_->unload();
        if (widgetWindows_)
            widgetWindows_->unloadForms();
        helpForm_.reset();
        widgetWindows_.reset();
        frmTimer_.reset();
        menuForm_.reset();
        if (endProgram) {
            ended_ = true;
            if (loopRunning_)
                QCoreApplication::exit(0);
        }
    });
}

} // namespace nerith
