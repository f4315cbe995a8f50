#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>

#include "AppFixture.h"
#ifdef Q_OS_UNIX
#include "LockHolder.h"
#endif
#include "placement/TimerHost.h"
#include "widget/PlanetGeometry.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::test::AppFixture;

using Startup = AppFixture;

TEST_F(Startup, FirstStartCreatesTheFileAndRecordsTheFirstRun) {
    App &a = start();
    EXPECT_TRUE(QFile::exists(settingsPath()));
    // Opening the preferences on the first run writes their theme and tab.
    EXPECT_EQ(settingsBytes(), QByteArray("[Software\\Nerith]\r\nskinTheme=dark\r\n"
                                          "lastSelectedTab=general\r\nfirstTimeRun=false\r\n"));
    EXPECT_EQ(a.store().settings().firstTimeRun, u"false");
    EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), QPoint(0, 0));
    EXPECT_TRUE(a.widgetWindows()->planetForm()->isVisible());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Startup, AppliesTheSettingsToTheWidget) {
    writeSettings({"gaugeSize=letters", "opacity=", "scrollWheelDirection=0", "preventDragging=1",
                   "maximiseFormX= 512", "maximiseFormY= 300", "firstTimeRun=false"});
    App &a = start();
    cwPlanet *planet = a.planetWidget();
    EXPECT_DOUBLE_EQ(planet->Zoom(), nerith::planet::kMinZoom);
    EXPECT_DOUBLE_EQ(planet->opacity(), 1.0);
    EXPECT_EQ(planet->ZoomDirection(), u"up");
    EXPECT_TRUE(planet->Locked());
    EXPECT_EQ(a.widgetWindows()->planetForm()->framePosition(), QPoint(512, 300));
    EXPECT_FALSE(a.widgetWindows()->planetForm()->taskbarButton());
    // The screens and the file are watched; idle, no timer runs.
    EXPECT_TRUE(fake.screensChanged && fake.fileChanged);
    for (const QTimer *timer : {&a.frmTimer()->rotationTimer, &a.frmTimer()->settingsTimer,
                                &a.frmTimer()->revealWidgetTimer})
        EXPECT_FALSE(timer->isActive());
}

// The request is the only thing written: no window is made, and a file or folder that is
// missing is created for it.
TEST_F(Startup, UnhideRequestWritesTheKeyAndNothingElse) {
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    EXPECT_EQ(App::handleUnhideMode(dir.path()), 0);
    EXPECT_EQ(settingsBytes(), QByteArray("[Software\\Nerith]\r\nunhide=true\r\n"));

    writeSettings({"maximiseFormX= 40", "maximiseFormY= 60", "firstTimeRun=false"});
    EXPECT_EQ(App::handleUnhideMode(dir.path()), 0);
    EXPECT_EQ(settingsBytes(), QByteArray("[Software\\Nerith]\r\nmaximiseFormX= 40\r\n"
                                          "maximiseFormY= 60\r\nfirstTimeRun=false\r\n"
                                          "unhide=true\r\n"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

#ifdef Q_OS_UNIX
// Another copy writing at that moment holds the lock: the request waits a little for it.
TEST_F(Startup, UnhideRequestWaitsForAnotherCopysLock) {
    writeSettings({"firstTimeRun=false"});
    test::LockHolder holder(settingsPath());
    ASSERT_TRUE(holder.holding());
    std::thread releaseSoon([&] {
        ::usleep(300 * 1000);
        holder.release();
    });
    EXPECT_EQ(App::handleUnhideMode(dir.path()), 0);
    releaseSoon.join();
    EXPECT_EQ(fileValue(QStringLiteral("unhide")), u"true");
}
#endif

TEST_F(Startup, UnhideRequestThatCannotBeWrittenEndsWithOne) {
    // A folder where the file should be: no copy can write the request there.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    EXPECT_EQ(App::handleUnhideMode(dir.path()), 1);
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

// A copy that quits saves its position, but never over a position that another copy wrote after
// this copy read it; two copies never leave X of one and Y of the other.
TEST_F(Startup, QuitKeepsAPositionAnotherCopyWroteMeanwhile) {
    writeSettings({"maximiseFormX= 40", "maximiseFormY= 60", "firstTimeRun=false"});
    App &a = start();
    sPutINISetting(QStringLiteral("Software\\Nerith"), QStringLiteral("maximiseFormX"),
                   QStringLiteral(" 700"), settingsPath()); // the other copy's drag, X first
    sPutINISetting(QStringLiteral("Software\\Nerith"), QStringLiteral("maximiseFormY"),
                   QStringLiteral(" 800"), settingsPath());
    a.Form_Unload();
    EXPECT_TRUE(a.ended());
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"700");
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormY")), u"800");

    // With nothing written meanwhile, the quitting copy saves where its widget stands.
    App &b = start();
    b.widgetWindows()->planetForm()->Move(123, 456);
    b.Form_Unload();
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"123");
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormY")), u"456");
}

#ifdef Q_OS_UNIX
// A drag that could not be written while another copy held the lock is written at quit, which
// waits a little for the lock, even though the file still holds the old place then.
TEST_F(Startup, QuitWritesAPositionThatCouldNotBeWrittenBefore) {
    writeSettings({"maximiseFormX= 40", "maximiseFormY= 60", "firstTimeRun=false"});
    App &a = start();
    test::LockHolder holder(settingsPath());
    ASSERT_TRUE(holder.holding());
    a.widgetWindows()->planetForm()->Move(321, 654);
    EXPECT_FALSE(a.store().set({{&Settings::maximiseFormX, QStringLiteral(" 321")},
                                {&Settings::maximiseFormY, QStringLiteral(" 654")}}));
    std::thread releaseSoon([&] {
        ::usleep(300 * 1000);
        holder.release();
    });
    a.Form_Unload();
    releaseSoon.join();
    EXPECT_TRUE(a.ended());
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"321");
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormY")), u"654");
}
#endif

TEST_F(Startup, ReloadLeavesOneWindowAndOneSetOfTimersAndRereadsTheFile) {
    App &a = start();
    const auto countForms = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<WidgetForm *>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 5; ++i) {
        sPutINISetting(QStringLiteral("Software\\Nerith"), QStringLiteral("gaugeSize"),
                       QString::number(30 + i), settingsPath());
        a.reloadWidget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(countForms(), 1);
    EXPECT_DOUBLE_EQ(a.planetWidget()->Zoom(), 0.34);
    EXPECT_TRUE(fake.screensChanged && fake.fileChanged);
    EXPECT_FALSE(a.ended());
}

TEST_F(Startup, ReloadEndsATimedHide) {
    App &a = start();
    a.planetWidget()->setHidden(true);
    a.frmTimer()->revealWidgetTimer.start();
    a.reloadWidget();
    EXPECT_FALSE(a.planetWidget()->Hidden());
    EXPECT_FALSE(a.frmTimer()->revealWidgetTimer.isActive());
}

TEST_F(Startup, GarbageSettingsNeverStopTheWidget) {
    const QList<QByteArray> files = {
        "[Software\\Nerith]\r\ngaugeSize=abc\r\nopacity=\r\nwindowLevel=zz\r\nprefsFontSize="
        "big\r\n",
        "gaugeSize=50\r\nno section at all\r\n",
        "[Software\\Nerith]\r\ngaugeSize=1e999\r\nopacity=-1e999\r\nmaximiseFormX=9e99\r\n"
        "maximiseFormY=-9e99\r\nhidingTime=99999999999\r\n",
        "[Software\\Nerith]\r\ndblClickCommand=" + QByteArray(10000, 'x') + "\r\n",
        QByteArray("[Software\\Nerith]\r\ngaugeSize=\x00\xff\xfe\x01\r\nopacity=\x80\x81\r\n", 40),
        "[Software\\Nerith]\r\ngaugeSize=10\r\ngaugeSize=90\r\n[Software\\Nerith]\r\nopacity=5\r\n",
    };
    for (const QByteArray &content : files) {
        QDir().mkpath(dir.path() + QStringLiteral("/Nerith"));
        QFile f(settingsPath());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        f.close();
        fake.messages.clear();
        App &a = start();
        ASSERT_NE(a.planetWidget(), nullptr);
        EXPECT_TRUE(a.widgetWindows()->planetForm()->isVisible());
        EXPECT_GE(a.planetWidget()->Zoom(), nerith::planet::kMinZoom);
        EXPECT_LE(a.planetWidget()->Zoom(), nerith::planet::kMaxZoom);
        a.widgetWindows()->planetForm()->grab(); // paints
    }
}

TEST_F(Startup, ANonNumericTooltipFontSizeIsReportedByTheConvention) {
    // Beyond 16 bits a size is no font size either; as a size it would make every text empty.
    for (const char *size : {"big", "1e6", "1e9"}) {
        writeSettings(
            {QStringLiteral("prefsFontSize=") + QLatin1String(size), "firstTimeRun=false"});
        fake.messages.clear();
        start();
        ASSERT_FALSE(fake.messages.empty()) << size;
        EXPECT_EQ(fake.messages[0].text,
                  u"Error 13 (Type mismatch) in procedure ChangeToolTipWidgetDefaultSettings of "
                  u"Class Module cfMain");
    }
}

// Each picture is loaded on its own; a planet that cannot be read is shown as a plain disc,
// so that the widget can still be seen, dragged and right-clicked.
TEST_F(Startup, MissingPicturesAreReportedOnceAndThePlanetStaysReachable) {
    QTemporaryDir emptyProgramFolder;
    fake.appData = dir.path();
    app = std::make_unique<App>(fake, App::Options{emptyProgramFolder.path(), false});
    app->main_routine();
    ASSERT_EQ(fake.messages.size(), 2u);
    for (const auto &m : fake.messages) {
        EXPECT_TRUE(m.text.startsWith(u"Error 53 (File not found")) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(u"in procedure addImagesToImageList of Module modMain"));
    }
    EXPECT_TRUE(fake.messages[0].text.contains(u"about.png"));
    EXPECT_TRUE(fake.messages[1].text.contains(u"nerith.png"));

    WidgetForm *form = app->widgetWindows()->planetForm();
    const QImage shot = form->grab().toImage();
    QCoreApplication::processEvents();
    const QPoint centre(int((15 + 285) * 0.25), int((27 + 285) * 0.25));
    EXPECT_EQ(qAlpha(shot.pixel(centre - form->contentRect().topLeft())), 255);
    EXPECT_TRUE(form->inputRegion().contains(centre));
    EXPECT_EQ(fake.messages.size(), 2u);
}

// Pictures removed under a running widget (a package upgrade or removal): zooming through every
// size finds each of the planet's files gone, and the user hears of it once.
TEST_F(Startup, PicturesRemovedUnderTheWidgetAreReportedOnce) {
    QTemporaryDir program;
    const QString images = program.path() + QStringLiteral("/resources/images/");
    QDir().mkpath(images);
    for (const QFileInfo &file :
         QDir(QStringLiteral(NERITH_STAGE_DIR "/resources/images")).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), images + file.fileName());
    writeSettings({"firstTimeRun=false", "gaugeSize=5"});
    fake.appData = dir.path();
    app = std::make_unique<App>(fake, App::Options{program.path(), false});
    app->main_routine();
    WidgetForm *form = app->widgetWindows()->planetForm();
    form->grab();
    ASSERT_TRUE(QDir(images).removeRecursively());

    cwPlanet *planet = app->planetWidget();
    while (planet->Zoom() < nerith::planet::kMaxZoom) {
        planet->W_MouseWheel(kMkControl, 120, 5, 0, 0);
        form->grab();
        const QDeadlineTimer settle(100);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.startsWith(u"Error 53 (File not found"))
        << fake.messages[0].text.toStdString();
}

// A picture whose header reads but whose data does not is reported once, after the paint
// that found it, and never from inside a paint (the message box would be painted over and
// asked for again).
TEST_F(Startup, AnUndecodablePlanetIsReportedOnceOutsideThePaint) {
    QTemporaryDir program;
    const QString images = program.path() + QStringLiteral("/resources/images/");
    QDir().mkpath(images);
    QFile::copy(QStringLiteral(NERITH_STAGE_DIR "/resources/images/about.png"),
                images + QStringLiteral("about.png"));
    QFile good(QStringLiteral(NERITH_STAGE_DIR "/resources/images/nerith.png"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QFile damaged(images + QStringLiteral("nerith.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(good.read(200)); // the header, and then the file ends
    damaged.close();

    writeSettings({"firstTimeRun=false"});
    fake.appData = dir.path();
    app = std::make_unique<App>(fake, App::Options{program.path(), false});
    app->main_routine();
    WidgetForm *form = app->widgetWindows()->planetForm();
    for (int paint = 0; paint < 4; ++paint) {
        form->grab();
        EXPECT_LE(fake.messages.size(), 1u) << "reported from inside a paint";
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.startsWith(u"Error 481 (Invalid picture"));
    const QPoint centre(int((15 + 285) * 0.25), int((27 + 285) * 0.25));
    EXPECT_EQ(qAlpha(form->grab().toImage().pixel(centre - form->contentRect().topLeft())),
              255); // the plain disc
}
