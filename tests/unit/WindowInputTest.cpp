#include "AppFixture.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::test::AppFixture;

using WindowInput = AppFixture;

TEST_F(WindowInput, DragKeepsTheGrabbedPointUnderTheCursorAndReleaseSaves) {
    writeSettings({"maximiseFormX= 100", "maximiseFormY= 100", "firstTimeRun=false"});
    App &a = start();
    cfMain *w = a.widgetWindows();
    w->planetForm_MouseMove(0, 0, 40, 50);
    w->planetForm_MouseMove(kLeftButton, 0, 70, 30);
    EXPECT_EQ(w->planetForm()->pos(), QPoint(130, 80));
    w->planetForm_MouseUp(kLeftButton, 0, 40, 50);
    EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")), u"130");
    EXPECT_EQ(a.store().settings().maximiseFormX, u" 130");
    EXPECT_EQ(a.store().settings().maximiseFormY, u" 80");
}

TEST_F(WindowInput, LockAndIgnoreMouse) {
    const struct {
        const char *lock, *ignore;
        bool moves, saves;
    } cases[] = {{"1", "0", false, false}, {"0", "1", false, true}, {"0", "0", true, true}};
    for (const auto &c : cases) {
        writeSettings({QStringLiteral("preventDragging=") + c.lock,
                       QStringLiteral("ignoreMouse=") + c.ignore, "maximiseFormX= 100",
                       "maximiseFormY= 100", "firstTimeRun=false"});
        cfMain *w = start().widgetWindows();
        w->planetForm()->Move(300, 300);
        w->planetForm_MouseMove(0, 0, 10, 10);
        w->planetForm_MouseMove(kLeftButton, 0, 20, 20);
        EXPECT_EQ(w->planetForm()->pos() != QPoint(300, 300), c.moves) << c.lock << c.ignore;
        w->planetForm_MouseUp(kLeftButton, 0, 0, 0);
        EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")) != u"100", c.saves);
    }
}

TEST_F(WindowInput, DoubleClickRunsTheCommandOrOpensTheFile) {
    writeSettings({"dblClickCommand=%userprofile%\\x %USERPROFILE% %systemroot%",
                   "openFile=/tmp/notes.txt", "firstTimeRun=false"});
    fake.environment = {{"USERPROFILE", "/home/u"}, {"SYSTEMROOT", "C:\\W"}};
    App &a = start();
    cfMain *w = a.widgetWindows();
    w->planetForm_DblClick();
    ASSERT_EQ(fake.shellCalls.size(), 1u);
    EXPECT_EQ(fake.shellCalls[0].verb, u"runas");
    EXPECT_EQ(fake.shellCalls[0].target, u"/home/u\\x %USERPROFILE% C:\\W");
    EXPECT_EQ(fake.shellCalls[0].workingFolder, a.programFolder());

    w->getkeypress(16, 1); // Shift
    w->planetForm_DblClick();
    w->planetForm_DblClick(); // no key in between: the command again
    ASSERT_EQ(fake.shellCalls.size(), 3u);
    EXPECT_EQ(fake.shellCalls[1].verb, u"Open");
    EXPECT_EQ(fake.shellCalls[1].target, u"/tmp/notes.txt");
    EXPECT_EQ(fake.shellCalls[2].verb, u"runas");

    w->getkeypress('A', kCtrlMask); // a letter with Ctrl held
    w->planetForm_DblClick();
    EXPECT_EQ(fake.shellCalls.back().verb, u"Open");
    w->getkeypress('A', 0);
    EXPECT_FALSE(a.widgetWindows()->shiftPressed());
}

TEST_F(WindowInput, ABlankCommandDoesNothingEvenAfterShift) {
    writeSettings({"dblClickCommand=   ", "openFile=/tmp/notes.txt", "firstTimeRun=false"});
    cfMain *w = start().widgetWindows();
    w->getkeypress(16, 1);
    w->planetForm_DblClick();
    EXPECT_TRUE(fake.shellCalls.empty());
}

TEST_F(WindowInput, F5Reloads) {
    App &a = start();
    QPointer<WidgetForm> before = a.widgetWindows()->planetForm();
    a.widgetWindows()->getkeypress(116, 0);
    ASSERT_NE(a.widgetWindows(), nullptr);
    EXPECT_NE(a.widgetWindows()->planetForm(), before);
    EXPECT_TRUE(a.widgetWindows()->planetForm()->isVisible());
    EXPECT_TRUE(before.isNull() || !before->isVisible());
}

TEST_F(WindowInput, StackingLevels) {
    const struct {
        const char *level;
        StackingLevel expected;
    } cases[] = {{"0", StackingLevel::Bottom},
                 {"1", StackingLevel::Normal},
                 {"2", StackingLevel::Top},
                 {"letters", StackingLevel::Bottom},
                 {"7", StackingLevel::Normal}}; // 7 leaves the level as it was
    for (const auto &c : cases) {
        writeSettings({QStringLiteral("windowLevel=") + c.level, "firstTimeRun=false"});
        WidgetForm *form = start().widgetWindows()->planetForm();
        EXPECT_EQ(form->stackingLevel(), c.expected) << c.level;
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_EQ(bool(flags & Qt::WindowStaysOnTopHint), c.expected == StackingLevel::Top);
        EXPECT_EQ(bool(flags & Qt::WindowStaysOnBottomHint), c.expected == StackingLevel::Bottom);
    }
}

TEST_F(WindowInput, NormalAfterOnTopIsNormalAtOnce) {
    writeSettings({"windowLevel=2", "firstTimeRun=false"});
    App &a = start();
    a.store().setValue(&Settings::windowLevel, QStringLiteral("1"));
    a.adjustMainControls();
    EXPECT_FALSE(a.widgetWindows()->planetForm()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(WindowInput, TaskbarButtonAndTooltip) {
    writeSettings({"showTaskbar=1", "enableTooltips=0", "firstTimeRun=false"});
    App &a = start();
    EXPECT_TRUE(a.widgetWindows()->planetForm()->taskbarButton());
    EXPECT_TRUE(a.planetWidget()->Widget().toolTip().isEmpty());
    a.store().setValue(&Settings::enableTooltips, QStringLiteral("1"));
    a.store().setValue(&Settings::showTaskbar, QStringLiteral("0"));
    a.adjustMainControls();
    EXPECT_FALSE(a.widgetWindows()->planetForm()->taskbarButton());
    EXPECT_EQ(a.planetWidget()->Widget().toolTip(),
              u"Use CTRL+mouse scrollwheel up/down to resize.");
}

TEST_F(WindowInput, ClosingTheWindowFromTheDesktopClosesTheWidget) {
    writeSettings({"firstTimeRun=false"});
    App &a = start();
    a.widgetWindows()->planetForm()->Move(40, 60);
    a.widgetWindows()->planetForm()->close();
    EXPECT_TRUE(a.ended());
    EXPECT_TRUE(settingsBytes().contains("\r\nmaximiseFormX= 40\r\nmaximiseFormY= 60\r\n"))
        << settingsBytes().constData();
}
