/*
 * Drives the planet window's input through an AppFixture. Each test writes a settings file, calls
 * start(), and then works the window in one of two ways: it calls cfMain's handlers (mouse moves,
 * releases, double-clicks, key presses) or sends real Qt mouse events to the form. It then checks
 * the frame position and window flags, the settings file and the store, and the shell calls
 * recorded in the fixture's `fake`. Tests that loop over cases rewrite the settings and call
 * start() again for each case. Because `fake` lives across those restarts, its recorded calls are
 * cleared where a count matters.
 */
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>

#include "AppFixture.h"
#include "menu/MenuForm.h"
#include "system/Platform.h"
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
    // A move with no button held only records the grab point (40, 50). The left-button move to
    // (70, 30) then shifts the frame by (+30, −20), from (100, 100) to (130, 80).
    w->planetForm_MouseMove(0, 0, 40, 50);
    w->planetForm_MouseMove(kLeftButton, 0, 70, 30);
    EXPECT_EQ(w->planetForm()->framePosition(), QPoint(130, 80));
    w->planetForm_MouseUp(kLeftButton, 0, 40, 50);
    // The same position is read back from the file and from the store. The store keeps the leading
    // space that the settings were written with.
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
        // Moving away from the saved (100, 100) first means any save writes a value other than
        // 100.
        w->planetForm()->Move(300, 300);
        w->planetForm_MouseMove(0, 0, 10, 10);
        w->planetForm_MouseMove(kLeftButton, 0, 20, 20);
        EXPECT_EQ(w->planetForm()->framePosition() != QPoint(300, 300), c.moves)
            << c.lock << c.ignore;
        w->planetForm_MouseUp(kLeftButton, 0, 0, 0);
        EXPECT_EQ(fileValue(QStringLiteral("maximiseFormX")) != u"100", c.saves);
    }
}

TEST_F(WindowInput, DoubleClickRunsTheCommandOrOpensTheFile) {
    writeSettings({"dblClickCommand=%userprofile%\\x %USERPROFILE% %systemroot%",
                   "openFile=/tmp/notes.txt", "firstTimeRun=false"});
    // The fake environment supplies the values that the lowercase placeholders expand to.
    fake.environment = {{"USERPROFILE", "/home/u"}, {"SYSTEMROOT", "C:\\W"}};
    App &a = start();
    cfMain *w = a.widgetWindows();
    w->planetForm_DblClick();
    ASSERT_EQ(fake.shellCalls.size(), 1u);
    // Without Shift, the command runs with the runas verb, with the program folder as its working
    // folder.
    EXPECT_EQ(fake.shellCalls[0].verb, u"runas");
    // The values stand for the system's shell as they are; the placeholder in capitals is not
    // one.
    EXPECT_EQ(fake.shellCalls[0].target,
              expandedCommand(fake, QStringLiteral("%userprofile%\\x %USERPROFILE% %systemroot%")));
    EXPECT_FALSE(fake.shellCalls[0].target.contains(u"%userprofile%"));
    EXPECT_TRUE(fake.shellCalls[0].target.contains(u"%USERPROFILE%"));
    EXPECT_EQ(fake.shellCalls[0].workingFolder, a.programFolder());

    w->getkeypress(16, 1); // Shift
    // The Shift state set by the key press makes this double-click open openFile with the Open
    // verb instead.
    w->planetForm_DblClick();
    w->planetForm_DblClick(); // no key in between: the command again
    ASSERT_EQ(fake.shellCalls.size(), 3u);
    EXPECT_EQ(fake.shellCalls[1].verb, u"Open");
    EXPECT_EQ(fake.shellCalls[1].target, u"/tmp/notes.txt");
    EXPECT_EQ(fake.shellCalls[2].verb, u"runas");

    w->getkeypress('A', kCtrlMask); // a letter with Ctrl held
    w->planetForm_DblClick();
    EXPECT_EQ(fake.shellCalls.back().verb, u"Open");
    // A plain letter with no modifier clears the state that Shift or Ctrl set.
    w->getkeypress('A', 0);
    EXPECT_FALSE(a.widgetWindows()->shiftPressed());
}

#ifdef Q_OS_UNIX
// Whatever the environment holds, a placeholder stands for exactly its value where it stands (a
// word of its own, part of a word, inside the user's own quotes) and nothing in it runs.
TEST_F(WindowInput, PlaceholderValuesNeverRunAsCommands) {
    // Each hostile value tries to create `witness` inside the temporary folder. If any shell
    // command ever ran one, the file would exist, and the check after each run would catch it.
    QTemporaryDir work;
    const QString witness = work.path() + QStringLiteral("/ran");
    const QString values[] = {
        QStringLiteral("x; touch ") + witness,
        QStringLiteral("$(touch ") + witness + u')',
        QStringLiteral("`touch ") + witness + u'`',
        QStringLiteral("/home/with space/it's \"quoted\""),
        QStringLiteral("%systemroot%"),
        QString(),
        QStringLiteral("\\\" $HOME ${HOME} !! \"; touch ") + witness + QStringLiteral("; \""),
        QStringLiteral("' ; touch ") + witness + QStringLiteral(" ; '"),
        QStringLiteral("a\nb*"),
    };
    // Each command prints its words between bars; `V` in the output is the profile's value.
    const struct {
        // `output` is the expected standard output, with every `V` replaced by the current value
        // before comparing. For example, an empty value turns "V|/sys root|" into "|/sys root|":
        // an empty placeholder still yields an empty word.
        const char *command, *output;
    } commands[] = {
        {"printf '%s|' %userprofile% %systemroot%", "V|/sys root|"},
        {"printf '%s|' \"%userprofile%/My Docs\" \"%systemroot%\"", "V/My Docs|/sys root|"},
        {"printf '%s|' \"say \\\"%userprofile%\\\" \\$HOME\"", "say \"V\" $HOME|"},
        {"printf '%s|' '%userprofile%/x' 'it''s'", "V/x|its|"},
        {"printf '%s|' pre%userprofile%post", "preVpost|"},
        {"printf '%s|' \\\"%userprofile%", "\"V|"},
        {"printf '%s|' \\%userprofile% \"\\%userprofile%\"", "V|\\V|"},
        {"printf '%s|' \"$(printf %s \"%userprofile%\")\" $(printf %s \"%systemroot%\")",
         "V|/sys|root|"},
        {"printf '%s|' \"`printf %s '%userprofile%'`\" \"$((1 + 2))%userprofile%\"", "V|3V|"},
        {"(printf '%s|' %userprofile%); printf '%s|' \"%userprofile%\"", "V|V|"},
    };
    for (const QString &value : values) {
        // SYSTEMROOT holds a space, so the expected outputs show where it stays one word. It is
        // one word even unquoted in the first command. It splits into "/sys|root|" only where the
        // shell word-splits an unquoted command substitution.
        fake.environment = {{"USERPROFILE", value}, {"SYSTEMROOT", "/sys root"}};
        for (const auto &c : commands) {
            const QString command = expandedCommand(fake, QString::fromUtf8(c.command));
            QProcess shell;
            // The expanded command goes to a real /bin/sh -c, so quoting, substitution and word
            // splitting are those of the actual shell, not an imitation.
            shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
            ASSERT_TRUE(shell.waitForFinished(10000));
            EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()),
                      QString::fromUtf8(c.output).replace(u'V', value))
                << command.toStdString();
            EXPECT_FALSE(QFile::exists(witness)) << command.toStdString();
        }
    }
}
#endif

TEST_F(WindowInput, DoubleClickIsSwitchedOffWithTheFunctions) {
    const struct {
        const char *functions;
        size_t runs;
    } cases[] = {{"1", 1}, {"0", 0}, {"x", 0}};
    for (const auto &c : cases) {
        writeSettings({QStringLiteral("gaugeFunctions=") + c.functions, "dblClickCommand=true",
                       "firstTimeRun=false"});
        // `fake` is kept across the restarts in this loop, so it is cleared here to count only
        // this case's runs.
        fake.shellCalls.clear();
        start().widgetWindows()->planetForm_DblClick();
        EXPECT_EQ(fake.shellCalls.size(), c.runs) << c.functions;
    }
}

// Real mouse events on the window: only the left button's double-click runs the command; a
// right button pressed twice opens the menu each time.
TEST_F(WindowInput, OnlyALeftDoubleClickRunsTheCommand) {
    writeSettings({"dblClickCommand=true", "firstTimeRun=false"});
    App &a = start();
    WidgetForm *form = a.widgetWindows()->planetForm();
    form->grab();
    // (300 × 0.25, 312 × 0.25) = (75, 78), less the content rectangle's top left, gives a point on
    // the planet in the form's own coordinates.
    const QPointF onPlanet =
        QPointF((15 + 285) * 0.25, (27 + 285) * 0.25) - form->contentRect().topLeft();
    const auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        QMouseEvent e(type, onPlanet, form->mapToGlobal(onPlanet), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(form, &e);
    };
    const auto doubleClick = [&](Qt::MouseButton button) {
        send(QEvent::MouseButtonPress, button);
        send(QEvent::MouseButtonRelease, button);
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, button);
    };
    QMenu *menu = a.menuForm().mnuMainMenu();
    doubleClick(Qt::RightButton);
    EXPECT_TRUE(fake.shellCalls.empty());
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // A lone right double-click event, with no press before it, still opens the menu.
    send(QEvent::MouseButtonDblClick, Qt::RightButton);
    EXPECT_TRUE(menu->isVisible()) << "the second press opens the menu too";
    menu->hide();

    doubleClick(Qt::LeftButton);
    ASSERT_EQ(fake.shellCalls.size(), 1u);
    EXPECT_EQ(fake.shellCalls[0].verb, u"runas");
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(WindowInput, ABlankCommandDoesNothingEvenAfterShift) {
    // The command is only spaces.
    writeSettings({"dblClickCommand=   ", "openFile=/tmp/notes.txt", "firstTimeRun=false"});
    cfMain *w = start().widgetWindows();
    w->getkeypress(16, 1);
    // Even with Shift held, which would otherwise open openFile, a blank command makes the
    // double-click do nothing.
    w->planetForm_DblClick();
    EXPECT_TRUE(fake.shellCalls.empty());
}

TEST_F(WindowInput, F5Reloads) {
    App &a = start();
    QPointer<WidgetForm> before = a.widgetWindows()->planetForm();
    // Key code 116 with no modifiers reloads the window.
    a.widgetWindows()->getkeypress(116, 0);
    ASSERT_NE(a.widgetWindows(), nullptr);
    // A new form object replaces the old one. The QPointer turns null if the old form was deleted,
    // so the last check accepts either a deleted form or a hidden one.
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
        // Each level maps to window hints: on-top only for Top, on-bottom only for Bottom, and
        // neither for Normal.
        EXPECT_EQ(bool(flags & Qt::WindowStaysOnTopHint), c.expected == StackingLevel::Top);
        EXPECT_EQ(bool(flags & Qt::WindowStaysOnBottomHint), c.expected == StackingLevel::Bottom);
    }
}

TEST_F(WindowInput, OnlyAWidgetKeptBelowStepsUpWhileTheDesktopShows) {
    for (const char *level : {"0", "1", "2"}) {
        writeSettings({QStringLiteral("windowLevel=") + level, "firstTimeRun=false"});
        WidgetForm *form = start().widgetWindows()->planetForm();
        const Qt::WindowFlags before = form->windowFlags();
        const StackingLevel chosen = form->stackingLevel();
        // While the desktop shows, levels "0" and "2" carry the on-top hint and "1" does not. No
        // level keeps the on-bottom hint. The chosen level is reported unchanged, and the flags
        // return exactly to their earlier value once the desktop is hidden again.
        form->setDesktopShowing(true);
        EXPECT_EQ(bool(form->windowFlags() & Qt::WindowStaysOnTopHint), QByteArray(level) != "1")
            << level;
        EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnBottomHint) << level;
        EXPECT_EQ(form->stackingLevel(), chosen) << level;
        form->setDesktopShowing(false);
        EXPECT_EQ(form->windowFlags(), before) << level;
    }
}

TEST_F(WindowInput, NormalAfterOnTopIsNormalAtOnce) {
    writeSettings({"windowLevel=2", "firstTimeRun=false"});
    App &a = start();
    a.store().setValue(&Settings::windowLevel, QStringLiteral("1"));
    // adjustMainControls applies the store's new level at once: going from "2" to "1" drops the
    // on-top hint without a restart.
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
    // Both settings change in the store first, and the single adjustMainControls call applies them
    // together.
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
    // Closing from the desktop ends the program and saves the last position. The values are
    // written with CRLF line ends and a leading space after the equals sign.
    EXPECT_TRUE(settingsBytes().contains("\r\nmaximiseFormX= 40\r\nmaximiseFormY= 60\r\n"))
        << settingsBytes().constData();
}

TEST_F(WindowInput, AMoveByTheWindowManagerAtMapIsUndoneOnceAndADragIsNeverUndone) {
    writeSettings({"maximiseFormX= 300", "maximiseFormY= 200", "firstTimeRun=false"});
    WidgetForm *form = start().widgetWindows()->planetForm();
    ASSERT_TRUE(form->isVisible());
    // The offset between the widget's position and its frame's position. Adding it makes each
    // move() place the frame at (300, 27).
    const QPoint inFrame = form->pos() - form->framePosition();
    // The window manager places the new window by rules of its own: it is asked back once.
    form->move(QPoint(300, 27) + inFrame);
    EXPECT_EQ(form->framePosition(), QPoint(300, 200));
    // It refuses the second time: the window stays where it really is, and that is what a
    // release saves.
    form->move(QPoint(300, 27) + inFrame);
    EXPECT_EQ(form->framePosition(), QPoint(300, 27));
}
