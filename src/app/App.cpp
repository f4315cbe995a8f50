#include "app/App.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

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
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::Module, "modMain"};
}
} // namespace

App::App(SystemServices &services, Options options)
    : services_(services)
    , options_(std::move(options))
    , context_{services_, store_, images_, options_.programFolder}
    , placement_(context_)
    , preferences_(context_, placement_,
                   {.windows = [this] { return widgetWindows_.get(); },
                    .menuForm = [this]() -> MenuForm & { return menuForm(); },
                    .unload = {},
                    .adjustMainControls = [this] { adjustMainControls(); },
                    .reload = {}}) {
    QObject::connect(&store_, &SettingsStore::changed,
                     [this](const SettingKey &key) { applySetting(key); });
    images_.onDecodeFailure = [this](const AppError &e) {
        ErrorTrap(services_, site("addImagesToImageList")).report(e.number(), e.what());
    };
    images_.onPictureReady = [this](const QString &) {
        if (cwPlanet *planet = planetWidget())
            planet->Widget().Refresh();
        if (cwAbout *about = aboutWidget())
            about->Widget().Refresh();
    };
}

App::~App() = default;

cwPlanet *App::planetWidget() const {
    return widgetWindows_ ? widgetWindows_->planetWidget() : nullptr;
}

cwAbout *App::aboutWidget() const {
    return widgetWindows_ ? widgetWindows_->aboutWidget() : nullptr;
}

MenuForm &App::menuForm() {
    if (!menuForm_) {
        menuForm_.reset(new MenuForm(
            context_, placement_, widgetWindows_.get(),
            {.openPreferences = [this] { preferences_.makeProgramPreferencesAvailable(); },
             .reload = [this] { reloadWidget(); },
             .quit = [this] { Form_Unload(); },
             .helpForm = [this]() -> HelpForm & { return helpForm(); }}));
    }
    return *menuForm_;
}

HelpForm &App::helpForm() {
    if (!helpForm_)
        helpForm_.reset(new HelpForm(context_));
    return *helpForm_;
}

int App::main_routine() {
    ErrorTrap trap(services_, site("main_routine"));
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
    if (loopRunning_ || !options_.runEventLoop) {
        preferences_.load();
        return 0;
    }
    loadPreferencesAfterFirstPaint();
    loopRunning_ = true;
    const int exitCode = QApplication::exec();
    loopRunning_ = false;
    return exitCode;
}

namespace {
// Runs `then` once, after the window it watches has first been painted on the screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window)
        , window_(window)
        , then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A paint before the window is exposed goes to a buffer nobody sees yet.
        const QWindow *native = window_->windowHandle();
        if (event->type() == QEvent::Paint && native && native->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> then_;
};
} // namespace

// The hidden preferences window takes a while to build: the planet shows first.
void App::loadPreferencesAfterFirstPaint() {
    WidgetForm *form = widgetWindows_ ? widgetWindows_->planetForm() : nullptr;
    if (!form) {
        preferences_.load();
        return;
    }
    new AfterFirstPaint(form, [this] { preferences_.load(); });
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
    ErrorTrap trap(services_, site("addImagesToImageList"));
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
    ErrorTrap(services_, site("createFormOnCurrentDisplay")).step([&] {
        const QList<QRect> screens = services_.screenGeometries();
        if (screens.isEmpty())
            throw AppError(5, QStringLiteral("No display"));
        widgetWindows_ = std::make_unique<cfMain>(
            context_,
            cfMain::Hooks{.reload = [this] { reloadWidget(); },
                          .quit = [this] { Form_Unload(); },
                          .maySavePosition = [this] { return !preferences_.IsVisible(); }});
        placement_.attach(widgetWindows_.get());
        widgetWindows_->InitAndShowAsFreeForm(screens.first().x(), screens.first().y(),
                                              QStringLiteral("planet Widget"));
    });
}

void App::checkFirstTime() {
    if (store_.value(&Settings::firstTimeRun) == u"true")
        store_.set(&Settings::firstTimeRun, QStringLiteral("false"));
}

void App::configureTimers() {
    placement_.frmTimer().rotationTimer.start();
    placement_.frmTimer().settingsTimer.start();
}

int App::handleUnhideMode(SystemServices &services) {
    // The copy shows nothing, so it has no position of its own to save; a failed write has been
    // told on standard error.
    SettingsStore store;
    store.locate(services.appDataFolder());
    return store.set(&Settings::unhide, QStringLiteral("true")) ? 0 : 1;
}

void App::reloadWidget() {
    unloadAllForms(false);
    main_routine();
}

void App::Form_Unload() {
    if (WidgetForm *form = widgetWindows_ ? widgetWindows_->planetForm() : nullptr) {
        const QString x = positionText(form->Left()), y = positionText(form->Top());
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
    unloadAllForms(true);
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
