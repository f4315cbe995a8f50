#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>

#include "PrefsFixture.h"
#include "menu/MenuForm.h"
#include "prefs/PrefsPosition.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"

using namespace nerith;
using nerith::test::PrefsFixture;

// The window opens where it was left, saves where it is, and shows only when asked.
using PrefsPosition = PrefsFixture;

TEST_F(PrefsPosition, IsVisibleOnlyWhenLoadedNormalAndShown) {
    startWith();
    Preferences &p = app->preferences();
    EXPECT_FALSE(p.IsVisible()); // loaded hidden at start-up
    p.makeProgramPreferencesAvailable();
    EXPECT_TRUE(p.IsVisible());
    p.window()->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(p.IsVisible());
    p.window()->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(p.IsVisible());
    p.window()->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(p.IsVisible());
    p.unload();
    EXPECT_FALSE(p.IsVisible());
    EXPECT_EQ(p.window(), nullptr);
}

TEST_F(PrefsPosition, TheFirstRunOpensTheWindowInTheMiddleOfTheScreen) {
    start();
    planetPrefs &w = prefs();
    EXPECT_TRUE(w.IsVisible());
    const QRect frame = w.frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - 960), 1);
    EXPECT_LE(std::abs(frame.center().y() - 540), 1);
}

TEST_F(PrefsPosition, LaterStartsLoadItHiddenAndTheMenuOpensIt) {
    startWith();
    EXPECT_FALSE(prefs().isVisible());
    // Nothing wakes the idle program for a window nobody sees.
    EXPECT_FALSE(prefs().position().saving());
    app->menuForm().entry(QStringLiteral("mnuProgramPreferences"))->trigger();
    EXPECT_TRUE(app->preferences().IsVisible());
    EXPECT_TRUE(prefs().position().saving());
    // Asked again while showing: nothing changes.
    prefs().move(100, 100);
    app->menuForm().entry(QStringLiteral("mnuProgramPreferences"))->trigger();
    EXPECT_EQ(prefs().pos(), QPoint(100, 100));
}

TEST_F(PrefsPosition, ItReopensWhereItWasLeft) {
    startWith({"formXPos=7200", "formYPos=1500"});
    app->preferences().makeProgramPreferencesAvailable();
    EXPECT_EQ(prefs().position().Left(), 7200);
    EXPECT_EQ(prefs().position().Top(), 1500);
    prefs().move(300, 200);
    app->preferences().unload();
    EXPECT_EQ(fileValue(QStringLiteral("formXPos")), u"4500");
    EXPECT_EQ(fileValue(QStringLiteral("formYPos")), u"3000");
}

TEST_F(PrefsPosition, OpeningKeepsTheTitleBarOnTheScreen) {
    // The fake screen is 1920 by 1080 pixels, 28800 by 16200 twips.
    const struct {
        const char *x, *y;
        bool onLeft, onTop, flushRight, flushBottom;
    } cases[] = {
        {"-500", "-300", true, true, false, false},
        {"40000", "1500", false, false, true, false},
        {"1500", "30000", false, false, false, true},
        {"28700", "16150", false, false, true, true},
    };
    for (const auto &c : cases) {
        startWith({QStringLiteral("formXPos=") + QLatin1String(c.x),
                   QStringLiteral("formYPos=") + QLatin1String(c.y)});
        app->preferences().makeProgramPreferencesAvailable();
        const QRect frame = prefs().frameGeometry();
        if (c.onLeft) {
            EXPECT_EQ(frame.left(), 0) << c.x;
        }
        if (c.onTop) {
            EXPECT_EQ(frame.top(), 0) << c.y;
        }
        if (c.flushRight) {
            EXPECT_EQ(frame.right(), 1919) << c.x;
        }
        if (c.flushBottom) {
            EXPECT_EQ(frame.bottom(), 1079) << c.y;
        }
        EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(frame)) << c.x << "," << c.y;
    }
}

TEST_F(PrefsPosition, AWindowOnASecondScreenStaysThere) {
    fake.screens = {QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)};
    startWith({"formXPos=-15000", "formYPos=1500"});
    app->preferences().makeProgramPreferencesAvailable();
    EXPECT_EQ(prefs().position().Left(), -15000);
}

TEST_F(PrefsPosition, NeverMovedItStandsBesideTheWidget) {
    // The widget's frame is 1200 pixels wide: at 700 its right edge is near the screen's.
    startWith({"formXPos=0", "formYPos=1500", "maximiseFormX=700", "maximiseFormY=0"});
    const int widgetLeft = app->widgetWindows()->planetForm()->Left();
    ASSERT_GT(widgetLeft + 1200 + 200 / 15 + 600, 1920);
    app->preferences().makeProgramPreferencesAvailable();
    if (!designFitsTheFont())
        GTEST_SKIP() << "the window's font needs more room than the design gives: the layout is "
                        "fitted, not the design's";
    planetPrefs &w = prefs();
    // 200 twips left of the widget, give or take the window frame that shows with the window.
    EXPECT_NEAR(w.position().Left() + w.position().Width() + 200, widgetLeft * 15, 5 * 15);

    startWith({"formXPos=0", "formYPos=1500", "maximiseFormX=0", "maximiseFormY=0"});
    app->widgetWindows()->planetForm()->Move(0, 0);
    app->preferences().makeProgramPreferencesAvailable();
    EXPECT_EQ(prefs().position().Left(), 0);
}

TEST_F(PrefsPosition, AMinimisedWindowIsRestoredAndAMaximisedOneLeftAlone) {
    startWith({"formXPos=3000", "formYPos=3000"});
    Preferences &p = app->preferences();
    p.makeProgramPreferencesAvailable();
    p.window()->setWindowState(Qt::WindowMinimized);
    p.window()->move(0, 0);
    p.makeProgramPreferencesAvailable();
    EXPECT_TRUE(p.IsVisible());
    EXPECT_EQ(p.window()->position().Left(), 3000);

    p.window()->hide();
    p.window()->setWindowState(Qt::WindowMaximized);
    p.makeProgramPreferencesAvailable();
    EXPECT_FALSE(p.window()->isVisible());
}

// The place is written once the window rests after a move, not every few seconds.
TEST_F(PrefsPosition, TheTimerSavesAChangedPositionOnceItRestsAndNothingWhileMinimised) {
    startWith();
    app->preferences().makeProgramPreferencesAvailable();
    planetPrefs &w = prefs();
    EXPECT_TRUE(w.position().saving());
    EXPECT_TRUE(w.position().positionTimer().isSingleShot());
    w.position().stopTimer();
    w.move(200, 100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.position().saving());
    w.position().writePrefsPosition();
    EXPECT_EQ(fileValue(QStringLiteral("formXPos")), u"3000");
    EXPECT_EQ(fileValue(QStringLiteral("formYPos")), u"1500");
    w.setWindowState(Qt::WindowMinimized);
    w.move(400, 300);
    w.position().writePrefsPosition();
    EXPECT_EQ(fileValue(QStringLiteral("formXPos")), u"3000");
    w.hide();
    EXPECT_FALSE(w.position().saving());
}

TEST_F(PrefsPosition, ThePlanetSavesNoPositionOnReleaseWhileTheWindowShows) {
    startWith({"maximiseFormX= 100", "maximiseFormY= 100"});
    cfMain *windows = app->widgetWindows();
    app->preferences().makeProgramPreferencesAvailable();
    windows->planetForm()->Move(300, 300);
    windows->planetForm_MouseUp(1, 0, 10, 10);
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"100");
    app->preferences().window()->hide();
    windows->planetForm_MouseUp(1, 0, 10, 10);
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"300");
}

TEST_F(PrefsPosition, AReloadWithTheWindowOpenSavesItsPlaceAndLeavesItClosed) {
    startWith();
    app->preferences().makeProgramPreferencesAvailable();
    prefs().move(120, 90);
    app->reloadWidget();
    EXPECT_EQ(fileValue(QStringLiteral("formXPos")), u"1800");
    EXPECT_EQ(fileValue(QStringLiteral("formYPos")), u"1350");
    // Not made again until it is opened.
    EXPECT_EQ(app->preferences().window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += w->objectName() == u"planetPrefs" && w->isVisible();
    EXPECT_EQ(windows, 0);
}

TEST_F(PrefsPosition, ClosingItFromItsTitleBarUnloadsIt) {
    startWith();
    app->preferences().makeProgramPreferencesAvailable();
    prefs().move(60, 30);
    prefs().close();
    EXPECT_EQ(app->preferences().window(), nullptr);
    EXPECT_EQ(fileValue(QStringLiteral("formXPos")), u"900");
    // Opened again, it is loaded afresh where it was left.
    app->preferences().makeProgramPreferencesAvailable();
    EXPECT_EQ(prefs().position().Left(), 900);
}

// What the window used is given back only once it is deleted: before, its memory is not free.
TEST_F(PrefsPosition, ClosingGivesTheMemoryBackOnceTheWindowIsDeleted) {
    startWith();
    app->preferences().makeProgramPreferencesAvailable();
    const QPointer<planetPrefs> window = app->preferences().window();
    bool deletedFirst = false;
    fake.onReleaseMemory = [&] { deletedFirst = window.isNull(); };
    prefs().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fake.memoryReleases, 1);
    EXPECT_TRUE(deletedFirst);
}

TEST(KeptInArea, BringsTheWholeFrameIntoTheAreaThatHoldsMostOfIt) {
    const QList<QRect> one{QRect(0, 0, 1920, 1050)};
    const QSize size(600, 400);
    const struct {
        QPoint in, out;
    } cases[] = {
        {{100, 100}, {100, 100}},    {{-50, 100}, {0, 100}},     {{100, -20}, {100, 0}},
        {{1850, 100}, {1320, 100}},  {{1800, 100}, {1320, 100}}, {{100, 1000}, {100, 650}},
        {{5000, 5000}, {1320, 650}}, {{1320, 650}, {1320, 650}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(prefs::keptInArea(QRect(c.in, size), one), c.out) << c.in.x() << "," << c.in.y();
    // Taller or wider than its area, the frame keeps its top-left corner, and its title bar, in it.
    EXPECT_EQ(prefs::keptInArea(QRect(QPoint(3000, 3000), QSize(2500, 1500)), one), QPoint(0, 0));
    // Of two screens, the one that holds most of the frame keeps it.
    const QList<QRect> two{QRect(0, 0, 1920, 1050), QRect(1920, 0, 1366, 738)};
    EXPECT_EQ(prefs::keptInArea(QRect(QPoint(1800, 500), size), two), QPoint(1920, 338));
    EXPECT_EQ(prefs::keptInArea(QRect(QPoint(1500, 500), size), two), QPoint(1320, 500));
}

TEST_F(PrefsPosition, TheWindowStaysInTheWorkAreaWhenItOpensAndWhenATabGrowsIt) {
    // A laptop's screen with a panel along its bottom.
    fake.screenSize = {1366, 768};
    fake.areas = {QRect(0, 0, 1366, 738)};
    // Saved low on the screen, on the General tab; Position is the tallest of the tabs that fit.
    startWith({"formXPos=15000", "formYPos=6000", "lastSelectedTab=general"});
    app->preferences().makeProgramPreferencesAvailable();
    planetPrefs &w = prefs();
    EXPECT_TRUE(fake.areas[0].contains(w.frameGeometry()));
    w.picButtonMouseUpEvent(prefs::Tab::Position);
    EXPECT_TRUE(fake.areas[0].contains(w.frameGeometry())) << w.frameGeometry();
    EXPECT_FALSE(w.scrolling());
    // Where the window then stands is what is saved.
    const int top = 738 - w.frameGeometry().height();
    app->preferences().unload();
    EXPECT_EQ(fileValue(QStringLiteral("formYPos")).toInt(), top * 15);
}

TEST_F(PrefsPosition, ATabTallerThanTheWorkAreaScrollsInsideTheWindow) {
    // 1920 by 1080 at twice the density: 960 by 540 of Qt's pixels, a panel of 30 along the top.
    fake.screenSize = {960, 540};
    fake.areas = {QRect(0, 30, 960, 510)};
    startWith({"lastSelectedTab=about"});
    app->preferences().makeProgramPreferencesAvailable();
    planetPrefs &w = prefs();
    EXPECT_TRUE(fake.areas[0].contains(w.frameGeometry())) << w.frameGeometry();
    EXPECT_TRUE(w.scrolling());
    EXPECT_EQ(w.frameGeometry().height(), 510);
    // The inside keeps the design's size; the scroll bar stands beside it, not over it.
    EXPECT_EQ(w.clientSize().height(), w.twips().pixelsY(w.prefsCurrentHeight()));
    EXPECT_GT(w.width(), w.clientSize().width());
    // Save and Close are below the window's bottom until one scrolls to them.
    QWidget *save = w.control(prefs::Ctl::btnSave);
    EXPECT_GT(save->mapTo(&w, QPoint(0, 0)).y(), w.height());
    w.scroller()->ensureWidgetVisible(save);
    EXPECT_LT(save->mapTo(&w, QPoint(0, save->height())).y(), w.height() + 1);
    // A tab that fits shows as its design has it.
    w.picButtonMouseUpEvent(prefs::Tab::General);
    EXPECT_FALSE(w.scrolling());
    EXPECT_EQ(w.size(), w.clientSize());
    EXPECT_EQ(w.height(), w.twips().pixelsY(w.prefsCurrentHeight()));

    // Resized by its corner instead, the window shows the whole tab, scaled to fit it.
    w.picButtonMouseUpEvent(prefs::Tab::About);
    ASSERT_TRUE(w.scrolling());
    w.control<QCheckBox>(prefs::Ctl::chkEnableResizing)->click();
    EXPECT_FALSE(w.scrolling());
    EXPECT_TRUE(fake.areas[0].contains(w.frameGeometry())) << w.frameGeometry();
    EXPECT_LE(save->mapTo(&w, QPoint(0, save->height())).y(), w.height());
}
