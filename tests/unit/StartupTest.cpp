#include <QApplication>
#include <QDir>
#include <QFile>

#include "AppFixture.h"
#include "app/TimerHost.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::test::AppFixture;

using Startup = AppFixture;

TEST_F(Startup, FirstStartCreatesTheFileAndRecordsTheFirstRun) {
    App &a = start();
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_EQ(settingsBytes(), QByteArray("[Software\\Nerith]\r\nfirstTimeRun=false\r\n"));
    EXPECT_EQ(a.settings.firstTimeRun, u"false");
    EXPECT_EQ(a.widgetWindows()->planetForm()->pos(), QPoint(0, 0));
    EXPECT_TRUE(a.widgetWindows()->planetForm()->isVisible());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Startup, AppliesTheSettingsToTheWidget) {
    writeSettings({"gaugeSize=letters", "opacity=", "scrollWheelDirection=0", "preventDragging=1",
                   "maximiseFormX= 512", "maximiseFormY= 300", "firstTimeRun=false"});
    App &a = start();
    cwPlanet *planet = a.planetWidget();
    EXPECT_DOUBLE_EQ(planet->Zoom(), cwPlanet::kMinZoom);
    EXPECT_DOUBLE_EQ(planet->opacity(), 1.0);
    EXPECT_EQ(planet->ZoomDirection(), u"up");
    EXPECT_TRUE(planet->Locked());
    EXPECT_EQ(a.widgetWindows()->planetForm()->pos(), QPoint(512, 300));
    EXPECT_FALSE(a.widgetWindows()->planetForm()->taskbarButton());
    EXPECT_TRUE(a.frmTimer()->rotationTimer.isActive());
    EXPECT_TRUE(a.frmTimer()->settingsTimer.isActive());
    EXPECT_FALSE(a.frmTimer()->revealWidgetTimer.isActive());
}

TEST_F(Startup, UnhideArgumentWritesTheRequestAndEnds) {
    writeSettings({"maximiseFormX= 40", "maximiseFormY= 60", "firstTimeRun=false"});
    App &a = start(QStringLiteral("unhide"));
    EXPECT_TRUE(a.ended());
    EXPECT_EQ(fileValue(QStringLiteral("unhide")), u"true");
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"40");
    EXPECT_TRUE(settingsBytes().contains("maximiseFormX= 40\r\n"));
    EXPECT_EQ(a.widgetWindows(), nullptr);
    EXPECT_EQ(a.frmTimer(), nullptr);
}

TEST_F(Startup, OtherArgumentsStartNormally) {
    for (const QString &argument : {QStringLiteral("Unhide"), QStringLiteral("unhide now"),
                                    QStringLiteral("UNHIDE"), QStringLiteral("--help")}) {
        App &a = start(argument);
        EXPECT_FALSE(a.ended()) << argument.toStdString();
        EXPECT_TRUE(fileValue(QStringLiteral("unhide")).isEmpty());
    }
}

TEST_F(Startup, QuitSavesThePositionWithItsLeadingBlank) {
    const struct {
        QPoint position;
        const char *x, *y;
    } cases[] = {{{512, 300}, "maximiseFormX= 512", "maximiseFormY= 300"},
                 {{-40, 0}, "maximiseFormX=-40", "maximiseFormY= 0"}};
    for (const auto &c : cases) {
        App &a = start();
        a.widgetWindows()->planetForm()->Move(c.position.x(), c.position.y());
        a.Form_Unload();
        EXPECT_TRUE(a.ended());
        const QByteArray text = settingsBytes();
        EXPECT_TRUE(text.contains(QByteArray(c.x) + "\r\n")) << text.constData();
        EXPECT_TRUE(text.contains(QByteArray(c.y) + "\r\n")) << text.constData();
    }
}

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
    EXPECT_TRUE(a.frmTimer()->rotationTimer.isActive());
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
        EXPECT_GE(a.planetWidget()->Zoom(), cwPlanet::kMinZoom);
        EXPECT_LE(a.planetWidget()->Zoom(), cwPlanet::kMaxZoom);
        a.widgetWindows()->planetForm()->grab(); // paints
    }
}

TEST_F(Startup, ANonNumericTooltipFontSizeIsReportedByTheConvention) {
    writeSettings({"prefsFontSize=big", "firstTimeRun=false"});
    start();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              u"Error 13 (Type mismatch) in procedure ChangeToolTipWidgetDefaultSettings of "
              u"Class Module cfMain");
}

TEST_F(Startup, AMissingPictureIsReportedNotFatal) {
    QTemporaryDir emptyProgramFolder;
    fake.appData = dir.path();
    app = std::make_unique<App>(fake, App::Options{QString(), emptyProgramFolder.path(), false});
    app->main_routine();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.startsWith(u"Error 53 (File not found"));
    EXPECT_TRUE(
        fake.messages[0].text.endsWith(u"in procedure addImagesToImageList of Module modMain"));
    ASSERT_NE(app->planetWidget(), nullptr);
    app->widgetWindows()->planetForm()->grab();
}
