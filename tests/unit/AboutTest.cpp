#include <QImage>
#include <QPainter>

#include "AppFixture.h"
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

    // Ticks a running fade until it stops (or `limit` ticks); returns the number of ticks.
    int run(QTimer &fade, void (cwAbout::*tick)(), int limit = 100) {
        int ticks = 0;
        while (fade.isActive() && ticks < limit) {
            (about().*tick)();
            ++ticks;
        }
        return ticks;
    }
    int fadeIn(int limit = 100) { return run(about().tmrFadeIn, &cwAbout::tmrFadeIn_Timer, limit); }
    int fadeOut(int limit = 100) {
        return run(about().tmrFadeOut, &cwAbout::tmrFadeOut_Timer, limit);
    }
    void clickOverlay() { about().W_MouseDown(kLeftButton, 0); }
};

TEST_F(About, OpensCentredFadesInOverTwentyTicksThenAClickFadesItOut) {
    start();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(about().tmrFadeIn.interval(), 20);
    EXPECT_EQ(about().tmrFadeOut.interval(), 20);

    about().open();
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().pos(), QPoint(1920 / 2 - 350 / 2, 1080 / 2 - 675 / 2));
    EXPECT_EQ(fadeIn(19), 19);
    EXPECT_LT(about().opacity(), 1.0);
    EXPECT_EQ(fadeIn(), 1);
    EXPECT_EQ(about().opacity(), 1.0);

    clickOverlay();
    EXPECT_EQ(fadeOut(19), 19);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(fadeOut(), 1);
    EXPECT_EQ(about().opacity(), 0.0);
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(fake.messages.empty());
}

// Opening and clicking in the middle of a fade: how many fade-in ticks are left, and where
// the overlay ends.
TEST_F(About, InterruptedFades) {
    const struct {
        const char *name;
        int fadeInFirst;     // fade-in ticks before the interruption (-1: to the end)
        bool clickThenOpen;  // click, run `fadeOutTicks`, then open again
        int fadeOutTicks;    // -1: to the end
        int fadeInTicksLeft; // after the interruption
        double opacity;
        bool visible;
    } cases[] = {
        {"reopening after it closed fades in from 0", -1, true, -1, 20, 1.0, true},
        {"opening while shown keeps it shown", -1, false, 0, 1, 1.0, true},
        {"reopening during the fade-out fades back in", -1, true, 5, 5, 1.0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start();
        about().open();
        fadeIn(c.fadeInFirst < 0 ? 100 : c.fadeInFirst);
        if (c.clickThenOpen) {
            clickOverlay();
            fadeOut(c.fadeOutTicks < 0 ? 100 : c.fadeOutTicks);
        }
        about().open();
        EXPECT_FALSE(about().tmrFadeOut.isActive());
        EXPECT_EQ(fadeIn(), c.fadeInTicksLeft);
        EXPECT_DOUBLE_EQ(about().opacity(), c.opacity);
        EXPECT_EQ(form().isVisible(), c.visible);
    }
}

TEST_F(About, AClickDuringTheFadeInFadesOutToTheEnd) {
    start();
    about().open();
    fadeIn(6);
    clickOverlay();
    EXPECT_FALSE(about().tmrFadeIn.isActive());
    EXPECT_EQ(fadeOut(), 7);
    EXPECT_EQ(about().opacity(), 0.0);
    EXPECT_FALSE(form().isVisible());
}

TEST_F(About, SettingShowFalseOnlyStoresIt) {
    start();
    about().open();
    about().tmrFadeIn_Timer();
    about().setShow(false);
    EXPECT_FALSE(about().show());
    EXPECT_TRUE(about().tmrFadeIn.isActive());
    EXPECT_DOUBLE_EQ(about().opacity(), 0.05);
}

// With the primary screen to the right of another, the card opens in the primary's middle.
TEST_F(About, OpensOnThePrimaryScreenWhereverItStands) {
    fake.screenSize = QSize(1280, 1024);
    fake.screens = {QRect(1920, 0, 1280, 1024), QRect(0, 0, 1920, 1080)};
    start();
    about().open();
    EXPECT_EQ(form().pos(), QPoint(1920 + 1280 / 2 - 350 / 2, 1024 / 2 - 675 / 2));
}

TEST_F(About, AMinimisedOverlayIsRestored) {
    start();
    form().showMinimized();
    ASSERT_TRUE(form().windowState() & Qt::WindowMinimized);
    about().open();
    EXPECT_FALSE(form().windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(form().isVisible());
}

// What the user sees: the card at full strength with the version on its label.
TEST_F(About, TheOpenCardIsOpaqueAndShowsTheVersion) {
    start();
    EXPECT_EQ(cwAbout::versionText().trimmed(), u"version 1.0.10");
    about().open();
    fadeIn();
    const QImage shot = form().grab().toImage();
    const QImage card(QStringLiteral(NERITH_STAGE_DIR "/resources/images/about.png"));
    ASSERT_FALSE(card.isNull());

    // Where the card has no text, the window shows its pixels exactly: nothing of what lies
    // behind shows through.
    const QPoint plain(card.width() / 2, card.height() * 3 / 4);
    EXPECT_EQ(shot.pixelColor(plain), card.pixelColor(plain));

    // The version is drawn in black on the label at the card's top right.
    const QRect label(form().width() / 2, 16, form().width() / 2 - 16, 20);
    int dark = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 64 && qGray(card.pixel(x, y)) >= 64;
    EXPECT_GT(dark, 30);
    EXPECT_TRUE(fake.messages.empty());
}
