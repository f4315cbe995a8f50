#include "AppFixture.h"
#include "app/Program.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwAbout.h"

using namespace nerith;
using nerith::test::AppFixture;

// The fade timers are driven by calling their tick handlers, one tick at a time.
class About : public AppFixture {
protected:
    cwAbout &about() { return *app->aboutWidget(); }
    WidgetForm &form() { return *app->widgetWindows()->aboutForm(); }

    // Ticks the fade-in until it stops; returns the number of ticks.
    int fadeIn() {
        int ticks = 0;
        while (about().tmrFadeIn.isActive() && ticks < 100) {
            about().tmrFadeIn_Timer();
            ++ticks;
        }
        return ticks;
    }
    int fadeOut() {
        int ticks = 0;
        while (about().tmrFadeOut.isActive() && ticks < 100) {
            about().tmrFadeOut_Timer();
            ++ticks;
        }
        return ticks;
    }
    void clickOverlay() { about().W_MouseDown(kLeftButton, 0); }
};

TEST_F(About, OpensCentredFadesInThenAClickFadesItOut) {
    start();
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(about().tmrFadeIn.isActive());
    EXPECT_EQ(about().tmrFadeIn.interval(), 20);
    EXPECT_EQ(about().tmrFadeOut.interval(), 20);

    aboutClickEvent(*app);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().pos(), QPoint(1920 / 2 - form().width() / 2, 1080 / 2 - form().height() / 2));
    for (int i = 1; i < 20; ++i)
        about().tmrFadeIn_Timer();
    EXPECT_LT(about().opacity(), 1.0);
    EXPECT_TRUE(about().tmrFadeIn.isActive());
    about().tmrFadeIn_Timer();
    EXPECT_EQ(about().opacity(), 1.0);
    EXPECT_FALSE(about().tmrFadeIn.isActive());

    clickOverlay();
    EXPECT_TRUE(about().tmrFadeOut.isActive());
    for (int i = 1; i < 20; ++i)
        about().tmrFadeOut_Timer();
    EXPECT_GE(about().opacity(), 0.0);
    EXPECT_TRUE(form().isVisible());
    about().tmrFadeOut_Timer();
    EXPECT_EQ(about().opacity(), 0.0);
    EXPECT_FALSE(about().tmrFadeOut.isActive());
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(About, ReopeningFadesInFromZero) {
    start();
    aboutClickEvent(*app);
    fadeIn();
    clickOverlay();
    fadeOut();
    aboutClickEvent(*app);
    EXPECT_EQ(about().opacity(), 0.0);
    EXPECT_EQ(fadeIn(), 20);
    EXPECT_TRUE(form().isVisible());
}

TEST_F(About, OpeningWhileShownKeepsItShown) {
    start();
    aboutClickEvent(*app);
    fadeIn();
    aboutClickEvent(*app);
    EXPECT_EQ(fadeIn(), 1);
    EXPECT_EQ(about().opacity(), 1.0);
}

TEST_F(About, AClickDuringTheFadeInFadesOutToTheEnd) {
    start();
    aboutClickEvent(*app);
    for (int i = 0; i < 6; ++i)
        about().tmrFadeIn_Timer();
    clickOverlay();
    EXPECT_FALSE(about().tmrFadeIn.isActive());
    EXPECT_EQ(fadeOut(), 7);
    EXPECT_EQ(about().opacity(), 0.0);
    EXPECT_FALSE(form().isVisible());
}

TEST_F(About, ReopeningDuringTheFadeOutFadesBackIn) {
    start();
    aboutClickEvent(*app);
    fadeIn();
    clickOverlay();
    for (int i = 0; i < 5; ++i)
        about().tmrFadeOut_Timer();
    aboutClickEvent(*app);
    EXPECT_FALSE(about().tmrFadeOut.isActive());
    EXPECT_EQ(fadeIn(), 5);
    EXPECT_EQ(about().opacity(), 1.0);
    EXPECT_TRUE(form().isVisible());
}

TEST_F(About, SettingShowFalseOnlyStoresIt) {
    start();
    aboutClickEvent(*app);
    about().tmrFadeIn_Timer();
    about().setShow(false);
    EXPECT_FALSE(about().show());
    EXPECT_TRUE(about().tmrFadeIn.isActive());
    EXPECT_DOUBLE_EQ(about().opacity(), 0.05);
}

TEST_F(About, AMinimisedOverlayIsRestored) {
    start();
    form().showMinimized();
    ASSERT_TRUE(form().windowState() & Qt::WindowMinimized);
    aboutClickEvent(*app);
    EXPECT_FALSE(form().windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(form().isVisible());
}

TEST_F(About, PaintsTheVersionLine) {
    start();
    // The project's version 1.0.0.10 shows as "1.0.10": the build number is left out.
    EXPECT_EQ(cwAbout::versionText(), QString(124, u' ') + QStringLiteral("version %1.%2.%3")
                                                               .arg(kVersion.major)
                                                               .arg(kVersion.minor)
                                                               .arg(kVersion.revision));
    aboutClickEvent(*app);
    fadeIn();
    form().grab();
    EXPECT_TRUE(fake.messages.empty());
}
