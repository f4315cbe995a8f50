#include <QCoreApplication>

#include "AppFixture.h"
#include "placement/Hiding.h"
#include "placement/ScreenGeometry.h"
#include "placement/TimerHost.h"
#include "widget/WidgetForm.h"
#include "widget/WindowPlacement.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::test::AppFixture;

using PlacementTest = AppFixture;

namespace {

// Writes `bytes` as the whole of `path`, in place or as a new file renamed into its place, and
// gives the file `time`.
void rewriteFile(const QString &path, const QByteArray &bytes, const QDateTime &time,
                 bool byRename) {
    QFile f(byRename ? path + QStringLiteral(".new") : path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    f.close();
    // The new file was made while the old one still existed: it has a number of its own.
    if (byRename) {
        ASSERT_TRUE(QFile::remove(path) && f.rename(path));
    }
}

} // namespace

TEST(KeptOnScreen, OneScreenUsesTheMarginsOfTheRule) {
    const QList<QRect> screen = {QRect(0, 0, 1920, 1080)};
    const struct {
        QPoint in, out;
    } cases[] = {
        {{-300, 100}, {10, 100}},   {{100, -5}, {100, 0}},       {{1880, 100}, {1770, 100}},
        {{1870, 100}, {1870, 100}}, {{100, 1031}, {100, 930}},   {{100, 1030}, {100, 1030}},
        {{0, 0}, {0, 0}},           {{5000, 5000}, {1770, 930}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keptOnScreen(c.in, screen), c.out) << c.in.x() << "," << c.in.y();
}

TEST(KeptOnScreen, AWidgetStaysOnTheMonitorThatHoldsIt) {
    const QList<QRect> desktop = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    EXPECT_EQ(keptOnScreen({2500, 300}, desktop), QPoint(2500, 300));
    EXPECT_EQ(keptOnScreen({3180, 300}, desktop), QPoint(3050, 300)); // near the second's edge
    EXPECT_EQ(keptOnScreen({2500, 1050}, desktop), QPoint(2500, 874));
    // The second monitor was unplugged: back onto the one that exists.
    EXPECT_EQ(keptOnScreen({2500, 300}, {QRect(0, 0, 1920, 1080)}), QPoint(1770, 300));
}

TEST_F(PlacementTest, ScreenMeasuresAndTwips) {
    fake.screenSize = QSize(1920, 1080);
    fake.dpi = QPointF(144, 120);
    App &a = start();
    EXPECT_EQ(a.placement().screen().twipsPerPixelX, 10);
    EXPECT_EQ(a.placement().screen().twipsPerPixelY, 12);
    EXPECT_EQ(a.placement().screen().screenWidthTwips, 19200);
    EXPECT_EQ(a.placement().screen().screenHeightTwips, 12960);
    EXPECT_EQ(a.placement().aspectRatio(), u"landscape");
    fake.dpi = QPointF(0, 0); // no screen resolution: the platform's own figure
    EXPECT_FLOAT_EQ(fTwipsPerPixelX(fake), 15.f);
}

TEST_F(PlacementTest, OrientationRules) {
    const struct {
        QSize screen;
        QStringList settings;
        QPoint position;
        bool visible;
    } cases[] = {
        {{1920, 1080}, {"maximiseFormX=-300", "maximiseFormY=-5"}, {10, 0}, true},
        {{1920, 1080}, {"maximiseFormX= 1880", "maximiseFormY= 20"}, {1770, 20}, true},
        {{1920, 1080},
         {"widgetLandscape=1", "landscapeHoffset=", "landscapeYoffset=400", "maximiseFormX= 50",
          "maximiseFormY= 60"},
         {50, 60},
         true},
        {{1920, 1080},
         {"widgetLandscape=1", "landscapeHoffset=300", "landscapeYoffset=400"},
         {300, 400},
         true},
        {{1080, 1920},
         {"widgetPortrait=1", "maximiseFormX= 50", "maximiseFormY= 60"},
         {0, 0},
         true},
        {{1080, 1920},
         {"widgetPortrait=1", "portraitHoffset=100", "portraitYoffset=1500"},
         {100, 1500},
         true},
        {{1000, 1000}, {"aspectHidden=1"}, {0, 0}, false}, // a square screen is portrait
        {{1920, 1080}, {"aspectHidden=1"}, {0, 0}, true},
        {{1920, 1080}, {"aspectHidden=2"}, {0, 0}, false},
    };
    for (const auto &c : cases) {
        fake.screenSize = c.screen;
        writeSettings(c.settings + QStringList{"firstTimeRun=false"});
        App &a = start();
        EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), c.position)
            << c.settings.join(' ').toStdString();
        EXPECT_EQ(a.planetWidget()->opacity() > 0, c.visible) << c.settings.join(' ').toStdString();
    }
}

TEST_F(PlacementTest, RotationTimerFollowsAScreenChange) {
    fake.screenSize = QSize(1920, 1080);
    writeSettings({"aspectHidden=1", "widgetPortrait=1", "portraitHoffset=100",
                   "portraitYoffset=200", "firstTimeRun=false"});
    App &a = start();
    EXPECT_GT(a.planetWidget()->opacity(), 0);
    a.placement().rotationTimer_Timer(); // nothing changed
    EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), QPoint(0, 0));

    fake.screenSize = QSize(1080, 1920);
    a.placement().rotationTimer_Timer();
    EXPECT_EQ(a.placement().aspectRatio(), u"portrait");
    EXPECT_EQ(a.planetWidget()->opacity(), 0);
    EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), QPoint(100, 200));
    EXPECT_EQ(a.placement().screen().oldScreenWidthPixels, 1080);

    fake.screenSize = QSize(1920, 1080); // turned back: stays hidden until applied again
    a.placement().rotationTimer_Timer();
    EXPECT_EQ(a.planetWidget()->opacity(), 0);
    a.adjustMainControls();
    EXPECT_GT(a.planetWidget()->opacity(), 0);
}

TEST_F(PlacementTest, AMonitorUnpluggedBringsTheWidgetBack) {
    fake.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    writeSettings({"maximiseFormX= 2500", "maximiseFormY= 300", "firstTimeRun=false"});
    App &a = start();
    EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), QPoint(2500, 300));
    fake.screens = {QRect(0, 0, 1920, 1080)};
    a.placement().rotationTimer_Timer();
    EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), QPoint(1770, 300));
}

// Plugging in a monitor leaves a widget the user put somewhere where it is; only a change of
// the primary screen's size runs the placement rules again.
TEST_F(PlacementTest, AMonitorPluggedInLeavesTheWidgetWhereItIs) {
    writeSettings({"maximiseFormX= 900", "maximiseFormY= 300", "widgetLandscape=1",
                   "landscapeHoffset=100", "landscapeYoffset=100", "firstTimeRun=false"});
    App &a = start();
    WidgetForm *form = a.widgetWindows()->planetForm();
    ASSERT_EQ(form->framePosition(), QPoint(100, 100));
    form->Move(700, 500); // the user drags it
    fake.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    a.placement().rotationTimer_Timer();
    EXPECT_EQ(form->framePosition(), QPoint(700, 500));
    fake.screenSize = QSize(1600, 900);
    fake.screens = {};
    a.placement().rotationTimer_Timer();
    EXPECT_EQ(form->framePosition(), QPoint(100, 100));
}

// What the program does to keep the widget on screens too small for its place is never saved,
// and the widget goes back to its place once the screens allow it.
TEST_F(PlacementTest, TheUsersPlaceSurvivesSmallerScreens) {
    const QRect large(0, 0, 1600, 1000), small(0, 0, 800, 600), right(1600, 0, 1280, 1024);
    const struct {
        const char *name;
        QList<QRect> before, during;
        QPoint place, kept;
    } cases[] = {
        {"a smaller resolution", {large}, {small}, {1200, 700}, {650, 450}},
        {"a monitor unplugged", {large, right}, {large}, {2000, 300}, {1450, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto useScreens = [this](const QList<QRect> &screens) {
            fake.screens = screens;
            fake.screenSize = screens.first().size();
        };
        useScreens(c.before);
        writeSettings({QStringLiteral("maximiseFormX= %1").arg(c.place.x()),
                       QStringLiteral("maximiseFormY= %1").arg(c.place.y()), "firstTimeRun=false"});
        App &a = start();
        WidgetForm *form = a.widgetWindows()->planetForm();
        useScreens(c.during);
        a.placement().rotationTimer_Timer();
        EXPECT_EQ(form->framePosition(), c.kept);
        EXPECT_EQ(form->place(), c.place);
        // A click's release saves the place, not where the widget is kept.
        a.widgetWindows()->planetForm_MouseUp(1, 0, 50, 50);
        EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")).toInt(), c.place.x());

        useScreens(c.before);
        a.placement().rotationTimer_Timer();
        EXPECT_EQ(form->framePosition(), c.place);

        useScreens(c.during);
        a.placement().rotationTimer_Timer();
        a.Form_Unload();
        EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")).toInt(), c.place.x());
        EXPECT_EQ(fileValue(QStringLiteral("maximiseFormY")).toInt(), c.place.y());
    }
}

// A move the window manager makes by itself is the user's where the screens hold the place (a
// move through the window manager); where they do not, it keeps the window on them.
TEST_F(PlacementTest, AMoveByTheWindowManagerIsTheUsersOnlyWhereTheScreensHoldThePlace) {
    fake.screens = {QRect(0, 0, 1600, 1000)};
    writeSettings({"maximiseFormX= 1200", "maximiseFormY= 700", "firstTimeRun=false"});
    App &a = start();
    WidgetForm *form = a.widgetWindows()->planetForm();
    const auto moveByOthers = [form](QPoint frame) {
        form->QWidget::move(frame + form->contentRect().topLeft());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    // Placed elsewhere as the window maps, it is asked back to its place once.
    moveByOthers({0, 0});
    EXPECT_EQ(form->framePosition(), QPoint(1200, 700));
    EXPECT_EQ(form->place(), QPoint(1200, 700));

    moveByOthers({900, 400});
    EXPECT_EQ(form->framePosition(), QPoint(900, 400));
    EXPECT_EQ(form->place(), QPoint(900, 400));

    fake.screens = {QRect(0, 0, 600, 400)};
    moveByOthers({300, 200});
    EXPECT_EQ(form->framePosition(), QPoint(300, 200));
    EXPECT_EQ(form->place(), QPoint(900, 400));
}

TEST_F(PlacementTest, HidingTimeChoices) {
    const struct {
        const char *choice;
        int minutes;
    } cases[] = {{"0", 1},  {"1", 5}, {"2", 10}, {"3", 20},  {"4", 30},
                 {"5", 60}, {"6", 0}, {"01", 0}, {"abc", 0}, {"", 1}};
    for (const auto &c : cases) {
        writeSettings({QStringLiteral("hidingTime=") + c.choice, "firstTimeRun=false"});
        EXPECT_EQ(start().placement().minutesToHide(), c.minutes) << c.choice;
    }
}

// A timed hide wakes the program once, when it ends.
TEST_F(PlacementTest, ATimedHideEndsOnItsOneTick) {
    const struct {
        const char *choice;
        int ms;
    } cases[] = {{"0", 60 * 1000}, {"5", 60 * 60 * 1000}, {"9", 5000}};
    for (const auto &c : cases) {
        writeSettings(
            {QStringLiteral("hidingTime=") + c.choice, "opacity=80", "firstTimeRun=false"});
        App &a = start();
        a.placement().hideWidget();
        EXPECT_EQ(a.planetWidget()->opacity(), 0);
        const QTimer &timer = a.frmTimer()->revealWidgetTimer;
        EXPECT_TRUE(timer.isActive());
        EXPECT_TRUE(timer.isSingleShot());
        EXPECT_EQ(timer.interval(), c.ms) << c.choice;
        EXPECT_EQ(a.placement().revealWidgetTimerCount(), 0);
        EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"1");
        a.placement().revealWidgetTimer_Timer();
        EXPECT_FALSE(a.planetWidget()->Hidden()) << c.choice;
        EXPECT_DOUBLE_EQ(a.planetWidget()->opacity(), 0.8);
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(a.placement().revealWidgetTimerCount(), 0);
        EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"0");
    }
}

// A length changed (a Save) while the hide runs ends it when the new length is up, counted
// from the hide's start.
TEST_F(PlacementTest, ANewHidingLengthRearmsTheHideUnderWay) {
    writeSettings({"hidingTime=5", "firstTimeRun=false"});
    App &a = start();
    a.placement().hideWidget();
    a.store().set(&Settings::hidingTime, QStringLiteral("0"));
    a.adjustMainControls();
    EXPECT_EQ(a.placement().minutesToHide(), 1);
    EXPECT_LE(a.frmTimer()->revealWidgetTimer.interval(), 60 * 1000);
    a.placement().revealWidgetTimer_Timer();
    EXPECT_FALSE(a.planetWidget()->Hidden());
}

// The screens and the settings file are watched, not looked at: each word of the system runs
// the handler that the timer ran, and no timer wakes the idle program.
TEST_F(PlacementTest, EachWatchDrivesTheHandlerItsTimerDrove) {
    fake.screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    writeSettings({"maximiseFormX= 2500", "maximiseFormY= 300", "firstTimeRun=false"});
    App &a = start();
    EXPECT_FALSE(a.frmTimer()->rotationTimer.isActive());
    EXPECT_FALSE(a.frmTimer()->settingsTimer.isActive());
    EXPECT_EQ(fake.watchedFile, settingsPath());
    ASSERT_TRUE(fake.screensChanged && fake.fileChanged);

    fake.screens = {QRect(0, 0, 1920, 1080)};
    fake.screensChanged();
    EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), QPoint(1770, 300));

    a.placement().hideWidget();
    sPutINISetting(QStringLiteral("Software\\Nerith"), QStringLiteral("unhide"),
                   QStringLiteral("true"), settingsPath()); // `nerith unhide`
    fake.fileChanged();
    EXPECT_FALSE(a.planetWidget()->Hidden());
    EXPECT_TRUE(fileValue(QStringLiteral("unhide")).isEmpty());

    // A reload ends the watches with the timer host, and sets them anew.
    a.reloadWidget();
    EXPECT_TRUE(fake.screensChanged && fake.fileChanged);
    a.unloadAllForms(false);
    EXPECT_FALSE(fake.screensChanged || fake.fileChanged);
}

// Where the system cannot watch, the old timers look as often as they did, and the program says
// so once.
TEST_F(PlacementTest, WithoutAWatchTheTimersLookAsBefore) {
    fake.refuseWatches = true;
    testing::internal::CaptureStderr();
    App &a = start();
    a.reloadWidget();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(a.frmTimer()->rotationTimer.isActive());
    EXPECT_EQ(a.frmTimer()->rotationTimer.interval(), 2500);
    EXPECT_TRUE(a.frmTimer()->settingsTimer.isActive());
    EXPECT_EQ(a.frmTimer()->settingsTimer.interval(), 6000);
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    EXPECT_EQ(said.find("nerith:"), said.rfind("nerith:")) << said;

    // A watch that ends by itself, its folder gone, leaves the timer to look.
    fake.refuseWatches = false;
    App &b = start();
    ASSERT_FALSE(b.frmTimer()->settingsTimer.isActive());
    fake.fileLost(QStringLiteral("the folder was removed or moved"));
    EXPECT_TRUE(b.frmTimer()->settingsTimer.isActive());
}

TEST_F(PlacementTest, UnhideRequests) {
    const struct {
        const char *request; // nullptr: no key
        bool shown, keyRemains;
    } cases[] = {
        {"true", true, false}, {"True", false, true}, {nullptr, false, false}, {"1", false, true}};
    for (const auto &c : cases) {
        writeSettings({"firstTimeRun=false"});
        App &a = start();
        a.placement().hideWidget();
        if (c.request)
            a.store().set(&Settings::unhide, QString::fromLatin1(c.request));
        a.placement().settingsTimer_Timer();
        EXPECT_EQ(!a.planetWidget()->Hidden(), c.shown) << (c.request ? c.request : "none");
        EXPECT_EQ(!fileValue(QStringLiteral("unhide")).isEmpty(), c.keyRemains);
        // A request does not end the timed hide's own count.
        EXPECT_TRUE(a.frmTimer()->revealWidgetTimer.isActive());
        EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"1");
    }
}

TEST_F(PlacementTest, TheSettingsTickReadsTheFileOnceItsStampChanged) {
    const QDateTime now = QDateTime::currentDateTimeUtc(), hourAgo = now.addSecs(-3600);
    const struct {
        const char *change;
        QDateTime before, after; // the file's time at the first tick and at the second
        bool byRename, seen;
    } cases[] = {
        // Nothing tells this change apart: it shows that an unchanged stamp spares the read.
        {"rewritten in place, its size and time kept", hourAgo, hourAgo, false, false},
        {"rewritten in place, its time moved", hourAgo, hourAgo.addSecs(1), false, true},
        {"another file renamed into its place", hourAgo, hourAgo, true, true},
        {"changed within the last seconds", now, now, false, true},
    };
    for (const auto &c : cases) {
        writeSettings({"firstTimeRun=false"});
        App &a = start();
        a.placement().hideWidget();
        const QByteArray kept = settingsBytes();
        rewriteFile(settingsPath(), kept + "unhide=none\r\n", c.before, false);
        a.placement().settingsTimer_Timer();
        rewriteFile(settingsPath(), kept + "unhide=true\r\n", c.after, c.byRename);
        a.placement().settingsTimer_Timer();
        EXPECT_EQ(!a.planetWidget()->Hidden(), c.seen) << c.change;
    }
}

TEST_F(PlacementTest, ARequestIsTakenByExactlyOneRunningCopy) {
    App &a = start();
    App b(fake, App::Options{QStringLiteral(NERITH_STAGE_DIR), false});
    b.main_routine();
    a.placement().hideWidget();
    b.placement().hideWidget();
    a.store().set(&Settings::unhide, QStringLiteral("true"));
    b.placement().settingsTimer_Timer();
    a.placement().settingsTimer_Timer();
    EXPECT_FALSE(b.planetWidget()->Hidden());
    EXPECT_TRUE(a.planetWidget()->Hidden());
    EXPECT_TRUE(fileValue(QStringLiteral("unhide")).isEmpty());
}
