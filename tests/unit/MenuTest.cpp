/*
 * Tests the widget's pop-up menu through App and MenuForm, each test starting the app on its own
 * temporary program folder with a settings file written through AppFixture. The fixture's fake
 * object records message boxes, shell calls and sounds played, and supplies the answers and shell
 * results those calls get back. A test triggers entries by object name with choose(), then checks
 * the captions and check marks, the settings in memory and in the file, and what the fake
 * recorded. Most tests that loop over cases call startMenu again per case, which replaces the App
 * so each case starts fresh.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "AppFixture.h"
#include "menu/MenuForm.h"
#include "placement/TimerHost.h"
#include "system/Platform.h"
#include "widget/HelpForm.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwAbout.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::test::AppFixture;

namespace {

// Sends a press then a release at the widget's centre through sendEvent, so the widget's mouse
// handlers run before this returns, without a real pointer or event loop; the release carries no
// held buttons because none remain down after it.
void click(QWidget *widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Creates the parent folders first so a nested relative path works; the one-byte content does not
// matter, since the tests only need the file to exist.
void writeFile(const QString &path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

} // namespace

// The widget started on a program folder of the test's own, so that each test decides which
// sounds and help files are installed. The pictures come from the build's staged folder.
class Menu : public AppFixture {
protected:
    // Stands for the program's install folder, so each test decides which sounds and help files
    // exist; it is removed when the fixture is destroyed.
    QTemporaryDir program;

    // The two pictures are copied from the staged build, and the help picture is drawn white at
    // HelpForm's own picture size rather than copied.
    void SetUp() override {
        const QString stage = QStringLiteral(NERITH_STAGE_DIR "/resources/images/");
        const QString images = program.path() + QStringLiteral("/resources/images/");
        QDir().mkpath(images);
        for (const char *name : {"nerith.png", "about.png"})
            QFile::copy(stage + QLatin1String(name), images + QLatin1String(name));
        QImage help(HelpForm::kPictureWidth, HelpForm::kPictureHeight, QImage::Format_ARGB32);
        help.fill(Qt::white);
        help.save(images + QStringLiteral("help.png"));
    }

    // Joins with a forward slash, so tests pass paths such as "resources/sounds/lock.wav" relative
    // to the program folder.
    QString programFile(const QString &relative) const { return program.path() + u'/' + relative; }
    void install(const QString &relative) { writeFile(programFile(relative)); }

    // firstTimeRun=false is appended to every settings file written here, and messages raised
    // while starting are cleared, so a test sees only those its own commands cause.
    App &startMenu(QStringList lines = {}) {
        lines << QStringLiteral("firstTimeRun=false");
        writeSettings(lines);
        fake.appData = dir.path();
        app = std::make_unique<App>(fake, App::Options{program.path(), false});
        app->main_routine();
        fake.messages.clear();
        return *app;
    }

    MenuForm &menu() { return app->menuForm(); }
    // Looks the action up by its object name; an unknown name gives null, which choose() turns
    // into a test failure.
    QAction *entry(const char *name) { return menu().entry(QLatin1String(name)); }
    void choose(const char *name) {
        QAction *action = entry(name);
        // ASSERT_NE in a void helper returns from choose() only, so the failure is recorded but
        // the calling test goes on.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // Keeps only file names, so tests compare the order and count of sounds without the temporary
    // folder's path.
    QStringList sounds() const {
        QStringList names;
        for (const QString &path : fake.soundsPlayed)
            names << QFileInfo(path).fileName();
        return names;
    }
};

// With debug=1 and an editor set, the edit entry is shown and its caption carries the editor's
// path.
TEST_F(Menu, EntriesInOrderWithTheirCaptions) {
    startMenu({"debug=1", "defaultEditor=/src/nerith/CMakeLists.txt"});
    QStringList shown;
    for (QAction *a : menu().mnuMainMenu()->actions())
        shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // A separator is listed as "-" while a blank entry is an action with empty text and shows as
    // "", so the two are told apart.
    EXPECT_EQ(shown, (QStringList{"About Nerith Cairo widget",
                                  "-",
                                  "Widget Preferences",
                                  "-",
                                  "Donate a coffee with KoFi",
                                  "",
                                  "Nerith One-Page Help",
                                  "Online Help and other options",
                                  "",
                                  platform::revealInFileManagerCaption(),
                                  "",
                                  "Reload Widget (F5)",
                                  "Edit Widget using /src/nerith/CMakeLists.txt",
                                  "Switch off my functions",
                                  "Turn all functions ON",
                                  "-",
                                  "Lock Widget",
                                  "Living Planet",
                                  "Hide Widget for 1 min.",
                                  "Close Widget"}));
    QStringList online;
    for (QAction *a : entry("mnuOnline")->menu()->actions())
        online << a->text();
    EXPECT_EQ(online, (QStringList{"See the other widgets", "Download Latest Version from Github",
                                   "Contact Support", "Chat about the widget on Facebook",
                                   platform::openHelpCaption()}));
    // findChildren reaches actions of the submenu too; every one must be enabled and have no
    // shortcut, so "(F5)" in the reload caption is text only.
    for (QAction *a : menu().findChildren<QAction *>()) {
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    }
}

// Even with mouse input ignored and the widget locked, a left press leaves the menu shut while a
// right press opens it.
TEST_F(Menu, RightClickPopsTheMenuWhateverLockAndMouseSay) {
    startMenu({"ignoreMouse=1", "preventDragging=1"});
    app->planetWidget()->W_MouseDown(kLeftButton, 0);
    EXPECT_FALSE(menu().mnuMainMenu()->isVisible());
    app->planetWidget()->W_MouseDown(kRightButton, 0);
    EXPECT_TRUE(menu().mnuMainMenu()->isVisible());
    // Hiding it keeps the open pop-up from lingering after the test ends.
    menu().mnuMainMenu()->hide();
}

// Each lock command flips the check, the planet's lock and preventDragging both in memory and in
// the file, and plays lock.wav from the program folder.
TEST_F(Menu, LockTwiceReturnsToUnlockedInMemoryAndFile) {
    install(QStringLiteral("resources/sounds/lock.wav"));
    App &a = startMenu();
    EXPECT_FALSE(entry("mnuLockWidget")->isChecked());

    choose("mnuLockWidget");
    EXPECT_TRUE(entry("mnuLockWidget")->isChecked());
    EXPECT_TRUE(a.planetWidget()->Locked());
    EXPECT_EQ(a.store().settings().preventDragging, u"1");
    EXPECT_EQ(fileValue(QStringLiteral("preventDragging")), u"1");

    choose("mnuLockWidget");
    EXPECT_FALSE(entry("mnuLockWidget")->isChecked());
    EXPECT_FALSE(a.planetWidget()->Locked());
    EXPECT_EQ(a.store().settings().preventDragging, u"0");
    EXPECT_EQ(fileValue(QStringLiteral("preventDragging")), u"0");
    EXPECT_EQ(sounds(), (QStringList{"lock.wav", "lock.wav"}));
    EXPECT_EQ(fake.soundsPlayed.value(0), programFile(QStringLiteral("resources/sounds/lock.wav")));
    EXPECT_TRUE(fake.messages.empty());
}

// The cases trace the rule: "2" shows locked and the command writes "1", "1.0" reads as 1 so the
// command writes "0", and "yes" reads as 0 so the command locks with "1".
TEST_F(Menu, LockTakesItsStartingStateFromTheSettings) {
    // The flag is read as a number: anything but 0 shows the lock; the command then unlocks
    // only what reads as 1.
    const struct {
        const char *stored;
        bool locked;
        const char *afterCommand;
    } cases[] = {{"2", true, "1"}, {"1.0", true, "0"}, {"yes", false, "1"}, {"0", false, "1"}};
    for (const auto &c : cases) {
        App &a = startMenu({QStringLiteral("preventDragging=") + QLatin1String(c.stored)});
        EXPECT_EQ(entry("mnuLockWidget")->isChecked(), c.locked) << c.stored;
        EXPECT_EQ(a.planetWidget()->Locked(), c.locked) << c.stored;
        choose("mnuLockWidget");
        EXPECT_EQ(a.store().settings().preventDragging, QLatin1String(c.afterCommand)) << c.stored;
        EXPECT_EQ(entry("mnuLockWidget")->isChecked(), QLatin1String(c.afterCommand) == u"1");
    }
}

// An empty enableSounds plays like "1", while "0" or a missing lock.wav stays silent.
TEST_F(Menu, SoundsPlayOnlyWhenEnabledAndInstalled) {
    const struct {
        const char *enableSounds;
        bool installed;
        bool plays;
    } cases[] = {{"1", true, true}, {"0", true, false}, {"1", false, false}, {"", true, true}};
    for (const auto &c : cases) {
        // The sounds folder is removed before each case, so lock.wav exists only when the case
        // installs it.
        QDir(programFile(QStringLiteral("resources/sounds"))).removeRecursively();
        if (c.installed)
            install(QStringLiteral("resources/sounds/lock.wav"));
        fake.soundsPlayed.clear();
        App &a = startMenu({QStringLiteral("enableSounds=") + QLatin1String(c.enableSounds)});
        choose("mnuLockWidget");
        EXPECT_EQ(!fake.soundsPlayed.isEmpty(), c.plays)
            << c.enableSounds << " installed " << c.installed;
        EXPECT_EQ(a.store().settings().preventDragging, u"1"); // the command works either way
        EXPECT_TRUE(fake.messages.empty());
    }
}

// Whatever the stored value, exactly one of the two entries is checked; "x" reads as off because
// only "1" is on.
TEST_F(Menu, FunctionsEntriesAlwaysHaveExactlyOneCheck) {
    install(QStringLiteral("resources/sounds/ting.wav"));
    const auto checks = [&] {
        return std::pair{entry("mnuSwitchOff")->isChecked(),
                         entry("mnuTurnFunctionsOn")->isChecked()};
    };
    for (const char *stored : {"1", "0", "x"}) {
        startMenu({QStringLiteral("gaugeFunctions=") + QLatin1String(stored)});
        const bool on = QLatin1String(stored) == u"1";
        EXPECT_EQ(checks(), std::pair(!on, on)) << stored;
    }

    App &a = startMenu();
    fake.soundsPlayed.clear();
    // Choosing the same entry twice keeps the state; the five choices give off, off, on, on, off,
    // and the file follows each one.
    for (const char *name : {"mnuSwitchOff", "mnuSwitchOff", "mnuTurnFunctionsOn",
                             "mnuTurnFunctionsOn", "mnuSwitchOff"}) {
        choose(name);
        const bool on = QLatin1String(name) == u"mnuTurnFunctionsOn";
        EXPECT_EQ(checks(), std::pair(!on, on)) << name;
        EXPECT_EQ(a.store().settings().gaugeFunctions, on ? u"1" : u"0");
        EXPECT_EQ(fileValue(QStringLiteral("gaugeFunctions")), on ? u"1" : u"0");
    }
    // Only switching on sounds.
    EXPECT_EQ(sounds(), (QStringList{"ting.wav", "ting.wav"}));
}

// Only debug equal to "1" with a non-empty editor shows the entry; "2" hides it like "0".
TEST_F(Menu, EditEntryShowsOnlyInDebugWithAnEditor) {
    const struct {
        const char *debug, *editor;
        bool shown;
    } cases[] = {{"1", "/src/nerith/CMakeLists.txt", true},
                 {"0", "/src/nerith/CMakeLists.txt", false},
                 {"1", "", false},
                 {"", "/src/nerith/CMakeLists.txt", false}, // the default is "0"
                 {"2", "/src/nerith/CMakeLists.txt", false}};
    for (const auto &c : cases) {
        startMenu({QStringLiteral("debug=") + QLatin1String(c.debug),
                   QStringLiteral("defaultEditor=") + QLatin1String(c.editor)});
        EXPECT_EQ(entry("mnuEditWidget")->isVisible(), c.shown) << c.debug << " " << c.editor;
        if (c.shown) {
            EXPECT_EQ(entry("mnuEditWidget")->text(),
                      u"Edit Widget using /src/nerith/CMakeLists.txt");
        }
    }
}

// Reveal and Edit open a local folder or file, and say what is wrong when they cannot.
TEST_F(Menu, RevealAndEditOpenTheirTargetOrSayWhatIsWrong) {
    // Each case names the entry, the program folder the app starts on, the editor setting, the
    // path expected at the opener, the message when that path is missing (empty when it exists)
    // and the message when opening fails (empty when it is never tried).
    const QString project = programFile(QStringLiteral("src/nerith/CMakeLists.txt"));
    const QString nowhere = programFile(QStringLiteral("nowhere"));
    const struct {
        const char *entryName;
        QString programFolder, editor, target, missing, failure;
    } cases[] = {
        {"mnuEditWidget", program.path(), project, project,
         "Having a bit of a problem opening an IDE for this widgt - " + project +
             " It doesn't seem to have a valid working directory set.",
         "Attempt to open the IDE for this widget failed."},
        {"mnuAppFolder",
         program.path(),
         {},
         QDir::toNativeSeparators(program.path()),
         {},
         "Attempt to open folder failed."},
        {"mnuAppFolder",
         nowhere,
         {},
         nowhere,
         "Having a bit of a problem opening a folder for this widget - " +
             QDir::toNativeSeparators(nowhere) +
             " It doesn't seem to have a valid working directory set.",
         {}},
    };
    // The app is built here instead of by startMenu because the program folder changes per case,
    // and startMenu always uses the fixture's folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.entryName) + " " + c.target.toStdString());
        writeSettings({"firstTimeRun=false", "debug=1", "defaultEditor=" + c.editor});
        fake.appData = dir.path();
        app = std::make_unique<App>(fake, App::Options{c.programFolder, false});
        app->main_routine();
        fake.messages.clear();
        fake.shellCalls.clear();
        fake.shellResult = kShellSuccess;

        choose(c.entryName);
        // A missing target raises one exclamation message and makes no shell call; a case with no
        // failure text ends there, since its folder cannot be created.
        if (!c.missing.isEmpty()) {
            EXPECT_TRUE(fake.shellCalls.empty());
            ASSERT_EQ(fake.messages.size(), 1u);
            EXPECT_EQ(fake.messages[0].text, c.missing);
            EXPECT_EQ(fake.messages[0].title, u"planet Widget Confirmation Message");
            EXPECT_EQ(fake.messages[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(fake.messages[0].buttons, MsgButtons::Ok);
            if (c.failure.isEmpty())
                continue;
            // Cutting the program path and its slash leaves the relative path, so
            // "<program>/src/nerith/CMakeLists.txt" installs "src/nerith/CMakeLists.txt" and the
            // retry finds it.
            install(c.target.mid(program.path().size() + 1));
            fake.messages.clear();
            choose(c.entryName);
        }
        EXPECT_TRUE(fake.messages.empty());
        ASSERT_EQ(fake.shellCalls.size(), 1u);
        EXPECT_EQ(fake.shellCalls[0].verb, u"open");
        // Reveal and Edit pass the verb "open" with no working folder, while the links and help
        // pass "Open" with the program folder.
        EXPECT_EQ(fake.shellCalls[0].target, c.target);
        EXPECT_TRUE(fake.shellCalls[0].workingFolder.isEmpty());

        // The shell fails at once, or the desktop's opener fails after it started: both are
        // told the same way.
        for (const bool late : {false, true}) {
            fake.messages.clear();
            // One pass makes the shell call return a non-success result, the other lets it succeed
            // but flags a failure reported afterwards; both must give the same message.
            fake.shellResult = late ? kShellSuccess : 32;
            fake.lateFailure = late;
            choose(c.entryName);
            ASSERT_EQ(fake.messages.size(), 1u) << (late ? "late" : "at once");
            EXPECT_EQ(fake.messages[0].text, c.failure);
            EXPECT_EQ(fake.messages[0].title, u"Nerith");
            EXPECT_EQ(fake.messages[0].buttons, MsgButtons::Ok);
        }
        // Resetting the flag keeps the next case's first open from failing.
        fake.lateFailure = false;
    }
}

// What each link asks and what reaches the opener on Yes, from the menu and from the
// preferences window, which calls the same procedures.
TEST_F(Menu, EachLinkAsksFirstAndOpensOnlyOnYes) {
    const struct {
        const char *entryName;
        // The member pointer lets a case call the procedure directly, the way the preferences
        // window does, besides triggering the menu entry.
        void (MenuForm::*procedure)();
        const char *address;
        const char *prompt;
    } cases[] = {
        {"mnuCoffee", &MenuForm::mnuCoffee_ClickEvent, "https://ko-fi.com/nerithwidget",
         "Help support the creation of more widgets like this, DO send us a coffee! This button "
         "opens a browser window and connects to the Kofi donate page for this widget. Will you "
         "be kind and proceed?"},
        {"mnuSupport", &MenuForm::mnuSupport_ClickEvent,
         "https://github.com/nerith-widget/nerith/issues",
         "Visiting the support page - this button opens a browser window and connects to our "
         "Github issues page where you can send us a support query. Proceed?"},
        {"mnuFacebook", &MenuForm::mnuFacebook_Click, "https://www.facebook.com/nerithwidget",
         "Visiting the Facebook chat page - this button opens a browser window and connects to "
         "our Facebook chat page. Proceed?"},
        {"mnuLatest", &MenuForm::mnuLatest_Click,
         "https://github.com/nerith-widget/nerith/raw/main/Setup.exe",
         "Download latest version of the program from github - this button opens a browser "
         "window and connects to the widget download page where you can check and download the "
         "latest SETUP.EXE file). Proceed?"},
        {"mnuWidgets", &MenuForm::mnuWidgets_Click,
         "https://www.deviantart.com/nerithwidget/gallery",
         " This button opens a browser window and connects to the page of my other widgets on "
         "my site. Do you wish to proceed?"},
    };
    startMenu();
    for (const auto &c : cases) {
        for (const bool yes : {true, false}) {
            for (const bool fromMenu : {true, false}) {
                fake.messages.clear();
                fake.shellCalls.clear();
                // One queued answer serves the single Yes/No prompt each link shows.
                fake.answers = {yes ? MsgAnswer::Yes : MsgAnswer::No};
                if (fromMenu)
                    choose(c.entryName);
                else
                    (menu().*c.procedure)();
                // The trace is set after the call, so it labels only the checks that follow it.
                SCOPED_TRACE(std::string(c.entryName) + (yes ? " yes" : " no"));
                ASSERT_EQ(fake.messages.size(), 1u);
                EXPECT_EQ(fake.messages[0].text, QLatin1String(c.prompt));
                EXPECT_EQ(fake.messages[0].title, u"Nerith");
                EXPECT_EQ(fake.messages[0].icon, MsgIcon::Exclamation);
                EXPECT_EQ(fake.messages[0].buttons, MsgButtons::YesNo);
                // On No the prompt is the only effect: nothing reaches the opener.
                if (!yes) {
                    EXPECT_TRUE(fake.shellCalls.empty());
                    continue;
                }
                ASSERT_EQ(fake.shellCalls.size(), 1u);
                EXPECT_EQ(fake.shellCalls[0].verb, u"Open");
                EXPECT_EQ(fake.shellCalls[0].target, QLatin1String(c.address));
                EXPECT_EQ(fake.shellCalls[0].workingFolder, program.path());
            }
        }
    }
}

// A failing shell result on a link leaves only the prompt, with no failure message after it.
TEST_F(Menu, AShellFailureOnALinkIsNotReported) {
    startMenu();
    fake.shellResult = 2;
    fake.answers = {MsgAnswer::Yes};
    choose("mnuFacebook");
    EXPECT_EQ(fake.shellCalls.size(), 1u);
    EXPECT_EQ(fake.messages.size(), 1u); // the prompt only
}

TEST_F(Menu, OpenHelpOpensTheHelpFileOrSaysItIsMissing) {
    startMenu();
    // The help file's place depends on the platform, so the test takes its relative path from
    // platform rather than writing it out.
    const QString help = program.path() + platform::helpFileRelativePath();
    choose("mnuHelpHTM");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("The help file - %1- is missing from the help folder.")
                  .arg(QFileInfo(help).fileName()));
    EXPECT_EQ(fake.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
    EXPECT_TRUE(fake.shellCalls.empty());

    // Installing the file at the same relative path turns the message into a call to open it.
    install(help.mid(program.path().size() + 1));
    fake.messages.clear();
    choose("mnuHelpHTM");
    EXPECT_TRUE(fake.messages.empty());
    ASSERT_EQ(fake.shellCalls.size(), 1u);
    EXPECT_EQ(fake.shellCalls[0].verb, u"Open");
    EXPECT_EQ(fake.shellCalls[0].target, help);
    EXPECT_EQ(fake.shellCalls[0].workingFolder, program.path());
}

// hidingTime picks the minutes: "1" gives 5, empty gives 1, "3" gives 20, "5" gives 60, and "9"
// gives a caption with no minutes.
TEST_F(Menu, HideCaptionFollowsTheHidingTime) {
    const struct {
        const char *hidingTime, *caption;
    } cases[] = {{"1", "Hide Widget for 5 min."},
                 {"", "Hide Widget for 1 min."},
                 {"3", "Hide Widget for 20 min."},
                 {"5", "Hide Widget for 60 min."},
                 {"9", "Hide Widget"}};
    for (const auto &c : cases) {
        startMenu({QStringLiteral("hidingTime=") + QLatin1String(c.hidingTime)});
        EXPECT_EQ(entry("mnuHideWidget")->text(), QLatin1String(c.caption)) << c.hidingTime;
    }
}

// hidingTime=1 gives 5 minutes, matching the caption test; hiding starts the reveal timer and
// writes widgetHidden=1.
TEST_F(Menu, HideMakesThePlanetTransparentForTheChosenMinutes) {
    App &a = startMenu({"hidingTime=1"});
    choose("mnuHideWidget");
    EXPECT_TRUE(a.planetWidget()->Hidden());
    EXPECT_TRUE(a.frmTimer()->revealWidgetTimer.isActive());
    EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"1");
    EXPECT_EQ(a.placement().minutesToHide(), 5);
}

// The blank entries are real actions with empty text, and triggering them changes no setting byte,
// shows nothing, opens nothing, plays nothing and does not end the app.
TEST_F(Menu, BlankEntriesDoNothing) {
    install(QStringLiteral("resources/sounds/lock.wav"));
    App &a = startMenu();
    const QByteArray before = settingsBytes();
    for (const char *name : {"blank7", "blank2", "blank4"}) {
        ASSERT_NE(entry(name), nullptr);
        EXPECT_TRUE(entry(name)->text().isEmpty());
        EXPECT_FALSE(entry(name)->isSeparator());
        choose(name);
    }
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.shellCalls.empty());
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    EXPECT_FALSE(a.ended());
}

TEST_F(Menu, AboutOpensTheOverlay) {
    App &a = startMenu();
    choose("mnuAbout");
    EXPECT_TRUE(a.aboutWidget()->show());
    EXPECT_TRUE(a.aboutWidget()->tmrFadeIn.isActive());
    EXPECT_TRUE(a.widgetWindows()->aboutForm()->isVisible());
}

// Choosing Preferences leaves the settings file byte for byte the same and raises no message.
TEST_F(Menu, PreferencesEntryIsHarmless) {
    App &a = startMenu();
    const QByteArray before = settingsBytes();
    choose("mnuProgramPreferences");
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(a.ended());
}

TEST_F(Menu, ReloadFromTheMenuGivesANewMenuThatWorks) {
    App &a = startMenu();
    QPointer<MenuForm> old = &menu();
    // The setting is written to the file behind the app's back, so the reloaded menu can only show
    // it checked if it reads the file again.
    sPutINISetting(QStringLiteral("Software\\Nerith"), QStringLiteral("preventDragging"),
                   QStringLiteral("1"), settingsPath());
    choose("menuRestart");
    // The old host outlives the command that unloaded it, and goes right after.
    ASSERT_FALSE(old.isNull());
    // The old menu is deleted later rather than at once, so its pointer survives the command;
    // flushing deferred deletes then removes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(a.ended());
    EXPECT_TRUE(entry("mnuLockWidget")->isChecked()); // the state is read afresh
    choose("mnuLockWidget");
    EXPECT_EQ(fileValue(QStringLiteral("preventDragging")), u"0");
    EXPECT_FALSE(a.planetWidget()->Locked());
}

TEST_F(Menu, CloseSavesThePositionAndEnds) {
    App &a = startMenu();
    a.widgetWindows()->planetForm()->Move(512, 300);
    QPointer<MenuForm> host = &menu();
    choose("mnuQuit");
    EXPECT_TRUE(a.ended());
    // The saved position is written with a blank after the equals sign and CRLF line ends, as the
    // check expects byte for byte.
    EXPECT_TRUE(settingsBytes().contains("maximiseFormX= 512\r\nmaximiseFormY= 300\r\n"));
    EXPECT_EQ(a.widgetWindows(), nullptr);
    // The menu host goes by deferred deletion, so it is gone only after the posted deletes are
    // flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull());
}

TEST_F(Menu, OnePageHelpShowsCentredAndAClickPutsItAway) {
    install(QStringLiteral("resources/sounds/till.wav"));
    install(QStringLiteral("resources/sounds/ting.wav"));
    App &a = startMenu();
    choose("mnuHelpSplash");
    HelpForm &help = a.helpForm();
    EXPECT_TRUE(help.isVisible());
    // The window's frame, not only its inside, is centred.
    EXPECT_LE((help.frameGeometry().center() - QPoint(1920 / 2, 1080 / 2)).manhattanLength(), 1);
    EXPECT_EQ(help.size(), QSize(681, 520));
    // Opening plays till.wav, and the click on the picture plays ting.wav as it hides the window.
    EXPECT_EQ(sounds(), QStringList{"till.wav"});

    click(help.picHelp());
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(sounds(), (QStringList{"till.wav", "ting.wav"}));

    // Choosing the entry again must bring a minimised window back to normal and visible.
    help.showMinimized();
    choose("mnuHelpSplash");
    EXPECT_FALSE(help.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Menu, HelpPictureClickIsSilentWithoutSoundOrFile) {
    // Sounds off with ting.wav installed, then sounds on with no sound file: both cases must hide
    // the window silently.
    for (const bool soundsOn : {false, true}) {
        App &a = startMenu({soundsOn ? "enableSounds=1" : "enableSounds=0"});
        if (!soundsOn)
            install(QStringLiteral("resources/sounds/ting.wav"));
        fake.soundsPlayed.clear();
        choose("mnuHelpSplash");
        a.helpForm().picHelp_Click();
        EXPECT_FALSE(a.helpForm().isVisible());
        EXPECT_TRUE(fake.soundsPlayed.isEmpty());
        // The sounds folder is removed so the next pass starts without ting.wav.
        QDir(programFile(QStringLiteral("resources/sounds"))).removeRecursively();
    }
}

// With help.png removed, each attempt adds one error message naming the help form's load, and the
// window never shows empty.
TEST_F(Menu, AMissingHelpPictureIsReportedAndNoEmptyWindowShows) {
    QFile::remove(programFile(QStringLiteral("resources/images/help.png")));
    App &a = startMenu();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        choose("mnuHelpSplash");
        ASSERT_EQ(fake.messages.size(), size_t(attempt));
        EXPECT_TRUE(fake.messages.back().text.startsWith(u"Error 53 (File not found"));
        EXPECT_TRUE(fake.messages.back().text.endsWith(u"in procedure Form_Load of Form helpForm"));
        EXPECT_FALSE(a.helpForm().isVisible());
    }
}

TEST_F(Menu, EscapeClosesTheHelpWindowWhichCannotBeMaximised) {
    App &a = startMenu();
    choose("mnuHelpSplash");
    HelpForm &help = a.helpForm();
    ASSERT_TRUE(help.isVisible());
    // The window has no maximise button, and Escape sent straight to it hides it.
    EXPECT_FALSE(help.windowFlags() & Qt::WindowMaximizeButtonHint);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&help, &escape);
    EXPECT_FALSE(help.isVisible());
}

// Reloading hides the help window and the open pop-up at once; both objects are removed only when
// the deferred deletes are flushed.
TEST_F(Menu, UnloadingClosesTheHelpWindowAndTheMenu) {
    App &a = startMenu();
    choose("mnuHelpSplash");
    QPointer<HelpForm> help = &a.helpForm();
    menu().popUp();
    QPointer<QMenu> popup = menu().mnuMainMenu();
    a.reloadWidget();
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(popup->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull());
    EXPECT_TRUE(popup.isNull());
}
