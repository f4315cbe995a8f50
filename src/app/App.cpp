#include "app/App.h"

#include <QApplication>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include "menu/MenuForm.h"
#include "settings/NumericValue.h"
#include "system/ErrorTrap.h"
#include "system/SystemServices.h"
#include "widget/HelpForm.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwAbout.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr ErrorModule kModule{ModuleKind::Module, "modMain"};
// How long the last writes may wait in all for another copy's lock when the program ends: a
// session's end gives a program a few seconds at most.
constexpr int kQuitLockWaitMs = 1500;
} // namespace

App::App(SystemServices &services, Options options)
    : services_(services)
    , options_(std::move(options))
    , context_{services_, store_, images_, options_.programFolder}
    , placement_(context_)
    , preferences_(context_, placement_) {
    QObject::connect(&store_, &SettingsStore::changed,
                     [this](const SettingKey &key) { applySetting(key); });
    QObject::connect(&preferences_, &Preferences::saved, [this] { adjustMainControls(); });
    QObject::connect(
        &images_, &ImageList::decodeFailed, [this](int number, const QString &description) {
            ErrorTrap(services_, kModule.site("addImagesToImageList")).report(number, description);
        });
    followSessionManager();
    QObject::connect(&images_, &ImageList::pictureReady, [this] {
        if (cwPlanet *planet = planetWidget())
            planet->Widget().Refresh();
        if (cwAbout *about = aboutWidget())
            about->Widget().Refresh();
    });
}

// No handler of the program runs while its owner goes: the forms are deleted at once, before
// the pictures and settings they draw from.
App::~App() {
    delete widgetWindows_.release();
    delete menuForm_.release();
    delete helpForm_.release();
}

cwPlanet *App::planetWidget() const {
    return widgetWindows_ ? widgetWindows_->planetWidget() : nullptr;
}

cwAbout *App::aboutWidget() const {
    return widgetWindows_ ? widgetWindows_->aboutWidget() : nullptr;
}

MenuForm &App::menuForm() {
    if (!menuForm_) {
        menuForm_.reset(new MenuForm(context_, placement_));
        MenuForm *menu = menuForm_.get();
        QObject::connect(menu, &MenuForm::preferencesRequested,
                         [this] { preferences_.makeProgramPreferencesAvailable(); });
        QObject::connect(menu, &MenuForm::helpPictureRequested, [this] { helpForm().open(); });
        QObject::connect(menu, &MenuForm::reloadRequested, [this] { reloadWidget(); });
        QObject::connect(menu, &MenuForm::quitRequested, [this] { Form_Unload(); });
    }
    return *menuForm_;
}

HelpForm &App::helpForm() {
    if (!helpForm_)
        helpForm_.reset(new HelpForm(context_));
    return *helpForm_;
}

int App::main_routine() {
    ErrorTrap trap(services_, kModule.site("main_routine"));
    initialiseGlobalVars();
    addImagesToImageList();
    trap.step([&] { store_.locate(services_.appDataFolder()); });
    store_.load();
    createFormOnCurrentDisplay();
    placement_.makeVisibleFormElements();
    placement_.determineScreenDimensions();
    adjustMainControls();
    placement_.mainScreen();
    if (store_.value(&Settings::firstTimeRun) == u"true")
        preferences_.makeProgramPreferencesAvailable();
    checkFirstTime();
    configureTimers();
    preferences_.loadWithoutWindow();
    if (loopRunning_ || !options_.runEventLoop)
        return 0;
    loopRunning_ = true;
    const int exitCode = QApplication::exec();
    loopRunning_ = false;
    return exitCode;
}

void App::initialiseGlobalVars() {
    store_.reset();
    placement_.reset();
    preferences_.reset();
}

void App::addImagesToImageList() {
    // Each picture on its own: a missing About picture must not take the planet with it. The
    // planet comes in the sizes it is shown at most (the default zoom, on ordinary and dense
    // screens) besides the large ones, so that it is decoded only as large as it shows.
    ErrorTrap trap(services_, kModule.site("addImagesToImageList"));
    images_.clear();
    const QString images = options_.programFolder + QStringLiteral("/resources/images/");
    const auto files = [&images](std::initializer_list<const char *> names) {
        QStringList paths;
        for (const char *name : names)
            paths << images + QLatin1String(name);
        return paths;
    };
    trap.step([&] {
        images_.addFile(QStringLiteral("about"), images + QStringLiteral("about.png"),
                        {.otherSizes = files({"about@2x.png"}), .fallback = {}});
    });
    const QImage plain = cwPlanet::plainPicture();
    const bool planetAdded = trap.step([&] {
        images_.addFile(QStringLiteral("planet"), images + QStringLiteral("nerith.png"),
                        {.otherSizes = files({"nerith-143.png", "nerith-285.png", "nerith@2x.png"}),
                         .fallback = plain});
    });
    if (!planetAdded)
        images_.addImage(QStringLiteral("planet"), plain);
}

void App::createFormOnCurrentDisplay() {
    ErrorTrap(services_, kModule.site("createFormOnCurrentDisplay")).step([&] {
        const QList<QRect> screens = services_.screenGeometries();
        if (screens.isEmpty())
            throw AppError(5, QStringLiteral("No display"));
        widgetWindows_.reset(new cfMain(context_, preferences_));
        cfMain *windows = widgetWindows_.get();
        QObject::connect(windows, &cfMain::reloadRequested, [this] { reloadWidget(); });
        QObject::connect(windows, &cfMain::quitRequested, [this] { Form_Unload(); });
        placement_.attach(windows);
        windows->InitAndShowAsFreeForm(screens.first().x(), screens.first().y(),
                                       QStringLiteral("planet Widget"));
        QObject::connect(windows->planetWidget(), &cwPlanet::menuRequested,
                         [this] { menuForm().popUp(); });
    });
}

void App::checkFirstTime() {
    if (store_.value(&Settings::firstTimeRun) == u"true")
        store_.set(&Settings::firstTimeRun, QStringLiteral("false"));
}

void App::configureTimers() {
    placement_.watchScreensAndSettings();
}

int App::handleUnhideMode(const QString &appDataFolder) {
    // The copy shows nothing, so it has no position of its own to save. Its one write may wait
    // a little for another copy's lock, as the last writes at quit do; a failure has been told
    // on standard error.
    SettingsStore store;
    store.locate(appDataFolder);
    store.waitForLockUntil(QDeadlineTimer(kQuitLockWaitMs));
    return store.set(&Settings::unhide, QStringLiteral("true")) ? 0 : 1;
}

void App::reloadWidget() {
    unloadAllForms(false);
    main_routine();
}

void App::followSessionManager() {
    // The connections go with the store, that is with this object.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &store_, [this] {
        if (!ended_)
            Form_Unload();
    });
#if QT_CONFIG(sessionmanager)
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!gui)
        return;
    // The widget starts with the session through its own start-up entry, which the user turns
    // on and off: a session that restarted it too would show two.
    const auto restartNever = [](QSessionManager &manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    QObject::connect(gui, &QGuiApplication::saveStateRequest, &store_, restartNever);
    QObject::connect(gui, &QGuiApplication::commitDataRequest, &store_,
                     [this, restartNever](QSessionManager &manager) {
                         restartNever(manager);
                         commitData();
                     });
#endif
}

void App::Form_Unload() {
    // The last writes take what could not be written before with them, and may wait a little
    // for another copy's lock.
    store_.waitForLockUntil(QDeadlineTimer(kQuitLockWaitMs));
    savePlace();
    unloadAllForms(true);
    store_.flushPendingWrites();
}

void App::commitData() {
    store_.waitForLockUntil(QDeadlineTimer(kQuitLockWaitMs));
    savePlace();
    preferences_.writePosition();
    store_.flushPendingWrites();
    // The session may go on: writes no longer wait.
    store_.waitForLockUntil(QDeadlineTimer());
}

void App::savePlace() {
    if (WidgetForm *form = widgetWindows_ ? widgetWindows_->planetForm() : nullptr) {
        const QString x = positionText(form->place().x()), y = positionText(form->place().y());
        const Settings &known = store_.settings();
        // A position that another copy wrote since this copy last read or wrote it is newer,
        // and stays.
        store_.update([&](const SettingsStore::Reader &now) {
            using Writes = QList<std::pair<SettingField, std::optional<QString>>>;
            const auto same = [](const QString &a, const QString &b) {
                return numericValue(a) == numericValue(b);
            };
            if (!same(now(&Settings::maximiseFormX), known.maximiseFormX) ||
                !same(now(&Settings::maximiseFormY), known.maximiseFormY))
                return Writes{};
            return Writes{{&Settings::maximiseFormX, x}, {&Settings::maximiseFormY, y}};
        });
        store_.setValue(&Settings::maximiseFormX, x);
        store_.setValue(&Settings::maximiseFormY, y);
    }
}

void App::unloadAllForms(bool endProgram) {
    if (cwAbout *about = aboutWidget())
        about->Widgets().removeAll();
    if (cwPlanet *planet = planetWidget())
        planet->Widgets().removeAll();
    preferences_.unload();
    if (helpForm_)
        helpForm_->unload();
    placement_.unloadTimers();
    if (menuForm_)
        menuForm_->unload();
    placement_.attach(nullptr);
    if (widgetWindows_)
        widgetWindows_->unloadForms();
    helpForm_.reset();
    widgetWindows_.reset();
    menuForm_.reset();
    if (endProgram) {
        ended_ = true;
        if (loopRunning_)
            QCoreApplication::exit(0);
    }
}

} // namespace nerith
