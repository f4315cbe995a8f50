#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaMethod>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>

#include "AppFixture.h"
#include "prefs/planetPrefs.h"
#include "system/DisplayWatch.h"
#include "system/SessionEnd.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#ifdef Q_OS_UNIX
#include <csignal>

#include "LockHolder.h"
#endif

using namespace nerith;
using nerith::test::AppFixture;

using SessionEndTest = AppFixture;

#ifdef Q_OS_UNIX
// The handler only wakes the event loop, which tells the end; the first signal gives the
// second its default action back, so that a quit that hangs can still be ended.
TEST(SessionEndDeathTest, ASignalIsToldByTheEventLoopAndASecondEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        EXPECT_EXIT(
            {
                SessionEnd::catchSignals();
                ::raise(signal); // before the event loop can read it: kept for it
                SessionEnd end;
                QObject::connect(&end, &SessionEnd::ended, [] {
                    std::fputs("ended\n", stderr);
                    std::exit(0);
                });
                const QDeadlineTimer limit(10000);
                while (!limit.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
                std::exit(3);
            },
            testing::ExitedWithCode(0), "ended");
        EXPECT_EXIT(
            {
                SessionEnd::catchSignals();
                ::raise(signal);
                ::raise(signal);
                std::exit(0);
            },
            testing::KilledBySignal(signal), "");
    }
}
#endif

// Qt ends the process at once when the X server goes: what is pending is written first, and the
// program ends as at any other end of the session.
TEST(SessionEndDeathTest, TheDisplayGoingAwayWritesWhatIsPendingAndEndsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("DISPLAY", ":4242");
            qunsetenv("WAYLAND_DISPLAY");
            // Where Qt's own messages go depends on the system: here they go to standard error.
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
                std::fprintf(stderr, "passed on: %s\n", qUtf8Printable(text));
            });
            DisplayWatch watch;
            watch.connected();
            watch.whenLost([] { std::fputs("written\n", stderr); });
            qWarning("an ordinary warning");
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
            std::exit(3);
        },
        testing::ExitedWithCode(0),
        testing::AllOf(
            testing::HasSubstr("passed on: an ordinary warning"),
            testing::EndsWith("written\nnerith: the display went away (DISPLAY=:4242)\n")));
}

// The event loop ended by the system (the session manager's end, the last message of a Windows
// session) quits as Close does.
TEST_F(SessionEndTest, TheLoopEndedByTheSystemQuitsInOrder) {
    writeSettings({"maximiseFormX= 40", "maximiseFormY= 60", "firstTimeRun=false"});
    App &a = start();
    a.widgetWindows()->planetForm()->Move(321, 654);
    QMetaMethod::fromSignal(&QCoreApplication::aboutToQuit).invoke(QCoreApplication::instance());
    EXPECT_TRUE(a.ended());
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"321");
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormY")), u"654");
}

#ifdef Q_OS_UNIX
// Asked to save before the session ends, the program writes the widget's place, the
// preferences' place and what could not be written before, and runs on.
TEST_F(SessionEndTest, CommittingTheDataWritesWhatIsPendingAndGoesOn) {
    writeSettings({"maximiseFormX= 40", "maximiseFormY= 60", "firstTimeRun=false"});
    App &a = start();
    a.preferences().makeProgramPreferencesAvailable();
    a.preferences().window()->move(300, 200);
    a.widgetWindows()->planetForm()->Move(321, 654);
    {
        test::LockHolder holder(settingsPath());
        ASSERT_TRUE(holder.holding());
        EXPECT_FALSE(a.store().set(&Settings::hidingTime, QStringLiteral("3")));
    }
    a.commitData();
    EXPECT_FALSE(a.ended());
    EXPECT_FALSE(a.store().hasPendingWrites());
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"321");
    EXPECT_EQ(fileValue(QStringLiteral("hidingTime")), u"3");
    EXPECT_FALSE(fileValue(QStringLiteral("formXPos")).isEmpty());
    EXPECT_TRUE(a.preferences().IsVisible());
}
#endif
