#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "PrefsFixture.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/TabButton.h"
#include "prefs/Tooltips.h"

using namespace nerith;
using nerith::modTooltips::FormatTooltipText;
using nerith::prefs::Ctl;
using nerith::prefs::Tab;
using nerith::test::PrefsFixture;

TEST(FormatTooltipText, BreaksLongLinesWithinTheWidth) {
    const QString x50(50, u'x');
    const struct {
        QString text;
        int width, widthAfter;
        QString wrapped;
    } cases[] = {
        {QString(120, u'x'), 50, 50, x50 + "\r\n" + x50 + "\r\n" + QString(20, u'x')},
        {QString(120, u'x'), 10, 40,
         QString(40, u'x') + "\r\n" + QString(40, u'x') + "\r\n" + QString(40, u'x')},
        {QString(120, u'x'), 0, 0, QString(120, u'x')},
        {"short words only", 50, 50, "short words only"},
        // A space right after the width breaks there, and goes.
        {x50 + " and more words", 50, 50, x50 + "\r\nand more words"},
        {"aaaa bbbb " + QString(45, u'c'), 50, 50, "aaaa bbbb\r\n" + QString(45, u'c')},
        // Lines already short enough stay as they are, their breaks too.
        {x50 + "\r\n" + x50, 50, 50, x50 + "\r\n" + x50},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        int width = c.width;
        FormatTooltipText(text, width);
        EXPECT_EQ(text, c.wrapped) << c.text.toStdString();
        EXPECT_EQ(width, c.widthAfter);
    }
}

// The window's tooltips, balloons and menu.
class PrefsHelp : public PrefsFixture {
protected:
    void TearDown() override { modTooltips::DestroyToolTip(); }
    // A move over a bare part of `w`: its lower left corner.
    void moveOver(QWidget *w) {
        const QPointF at(2, w->height() - 2);
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    // Lets the event loop run until `done` holds, at most `ms`.
    template <typename F> bool waitUntil(F done, int ms = 3000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

TEST_F(PrefsHelp, TooltipsFollowTheirSettingAtOpeningAndSave) {
    startWith({"enableTooltips=0"});
    for (const prefs::ControlRow &row : prefs::controlRows()) {
        if (row.keepsTooltip || !row.tooltip)
            continue;
        if (row.id == Ctl::txtLandscapeHoffset || row.id == Ctl::txtLandscapeVoffset)
            continue; // a locked widget's sampled position may name them
        EXPECT_TRUE(control(row.id)->toolTip().isEmpty()) << row.name;
    }
    EXPECT_FALSE(control(Ctl::lblPosition6)->toolTip().isEmpty());
    EXPECT_EQ(prefs().tabButton(Tab::Window)->toolTip(), u"Opens the Window tab");
    EXPECT_TRUE(prefs().tabButton(Tab::Sounds)->toolTip().isEmpty());

    // The box takes effect on Save.
    control<prefs::CheckBox>(Ctl::chkEnableTooltips)->click();
    EXPECT_TRUE(control(Ctl::btnSave)->toolTip().isEmpty());
    control<QPushButton>(Ctl::btnSave)->click();
    EXPECT_EQ(control(Ctl::btnSave)->toolTip(),
              u"Save the changes you have made to the preferences");
    EXPECT_EQ(prefs().tabButton(Tab::Sounds)->toolTip(), u"Opens the Sounds tab");
    // Long ones are wrapped.
    for (const QString &line : control(Ctl::cmbAspectHidden)->toolTip().split(u'\n'))
        EXPECT_LE(line.size(), 50);
}

TEST_F(PrefsHelp, AFrameShowsOneBalloonWhileTheMouseRestsOnIt) {
    startWith();
    app->preferences().makeProgramPreferencesAvailable();
    prefs().picButtonMouseUpEvent(Tab::General);
    QWidget *frame = prefs().contentFrame(Tab::General);
    moveOver(frame);
    QWidget *balloon = modTooltips::currentBalloon();
    ASSERT_NE(balloon, nullptr);
    for (int i = 0; i < 5; ++i)
        moveOver(frame);
    EXPECT_EQ(modTooltips::currentBalloon(), balloon); // one balloon, not one per move
    EXPECT_FALSE(balloon->isVisible());                // not before the mouse rests
    EXPECT_TRUE(waitUntil([&] { return balloon->isVisible(); }));

    // Onto a control of the frame: the balloon gives way to the control's own tip.
    mouse(control(Ctl::chkGenStartup), QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(balloon->isVisible());
    // Another frame replaces it; leaving hides it.
    EXPECT_EQ(modTooltips::balloonOwner(), frame);
    moveOver(prefs().innerFrame(Tab::General));
    EXPECT_NE(modTooltips::currentBalloon(), nullptr);
    EXPECT_EQ(modTooltips::balloonOwner(), prefs().innerFrame(Tab::General));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(prefs().innerFrame(Tab::General), &leave);
    EXPECT_FALSE(modTooltips::currentBalloon()->isVisible());
    // Unloading the window takes the balloon with it.
    app->preferences().unload();
    EXPECT_EQ(modTooltips::currentBalloon(), nullptr);
}

TEST_F(PrefsHelp, EachBalloonFollowsItsSetting) {
    // Tooltips off, balloons on: the frames gated by the balloon setting still explain
    // themselves, the others do not.
    startWith({"enableTooltips=0", "enableBalloonTooltips=1"});
    planetPrefs &w = prefs();
    const struct {
        QWidget *owner;
        bool shows;
    } cases[] = {
        {w.contentFrame(Tab::General), true},
        {w.innerFrame(Tab::Fonts), true},
        {w.contentFrame(Tab::Development), true},
        {w.innerFrame(Tab::Position), true},
        {control(Ctl::txtPrefsFontCurrentSize), true},
        {w.contentFrame(Tab::Config), false},
        {w.innerFrame(Tab::Sounds), false},
        {w.contentFrame(Tab::Window), false},
        {w.contentFrame(Tab::About), false},
        {w.contentFrame(Tab::Position), false},
        {control(Ctl::chkEnableResizing), false},
    };
    for (const auto &c : cases) {
        modTooltips::DestroyToolTip();
        moveOver(c.owner);
        EXPECT_EQ(modTooltips::currentBalloon() != nullptr, c.shows)
            << c.owner->objectName().toStdString();
    }
    // The balloon box acts at once, without a Save.
    control<prefs::CheckBox>(Ctl::chkEnableBalloonTooltips)->click();
    modTooltips::DestroyToolTip();
    moveOver(prefs().contentFrame(Tab::General));
    EXPECT_EQ(modTooltips::currentBalloon(), nullptr);
}

TEST_F(PrefsHelp, ARightClickOpensTheWindowsMenu) {
    startWith();
    QMenu *menu = prefs().help().prefsMnuPopmenu();
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions,
              (QStringList{"About Nerith", "-", "Donate a coffee with KoFi", "Contact Support", "-",
                           "Theme Colours", "Close Preferences"}));
    const struct {
        QWidget *target;
        bool opens;
    } cases[] = {
        {&prefs(), true},
        {prefs().innerFrame(Tab::Sounds), true},
        {prefs().contentFrame(Tab::About), true},
        {prefs().contentFrame(Tab::Position), false},
    };
    for (const auto &c : cases) {
        menu->hide();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                c.target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(c.target, &event);
        EXPECT_EQ(menu->isVisible(), c.opens) << c.target->objectName().toStdString();
    }
    menu->hide();
    // The About text gives the window's menu, not its own edit menu.
    auto *about = control<QPlainTextEdit>(Ctl::txtAboutText);
    Q_EMIT about->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    prefs().help().menuEntry(QStringLiteral("mnuClosePreferences"))->trigger();
    EXPECT_EQ(app->preferences().window(), nullptr);
}
