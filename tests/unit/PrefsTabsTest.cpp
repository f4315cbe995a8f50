/*
 * Tests the preferences window's tabs through PrefsFixture, where startWith takes setting lines
 * before the window is built, prefs() gives the window and twips/fileValue read back layout and
 * stored values. Switching goes through picButtonMouseUpEvent or real mouse, key and accessibility
 * events. The checks cover which tab reopens, how the window height and the bottom button row
 * follow the tab, the pressed picture, keyboard reach and order, accessible names, the About tab,
 * the confirmation before the repository link opens a browser, and icon loading per theme through
 * PrefsIcons, which builds its own program folder.
 */
#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include "PrefsFixture.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/TabButton.h"
#include "system/Program.h"

using namespace nerith;
using nerith::prefs::Ctl;
using nerith::prefs::Tab;
using nerith::prefs::TabButton;
using nerith::test::PrefsFixture;

// The button row switches the tabs; the window fits the tab shown and remembers it.
using PrefsTabs = PrefsFixture;

namespace {
// The one frame shown and the one button with a border.
std::pair<QStringList, QStringList> shownAndChosen(planetPrefs &w) {
    QStringList shown, chosen;
    for (const prefs::TabRow &row : prefs::tabRows()) {
        // isVisibleTo(&w) asks whether the frame would show once the window does, so this works
        // while the window itself is still hidden.
        if (w.contentFrame(row.tab)->isVisibleTo(&w))
            shown << QLatin1String(row.name);
        if (w.tabButton(row.tab)->chosen())
            chosen << QLatin1String(row.name);
    }
    // Both lists follow tabRows() order, so comparing with a one-item list fails as soon as two
    // frames or two buttons match.
    return {shown, chosen};
}
} // namespace

TEST_F(PrefsTabs, TheSavedTabReopensAndIsWrittenBack) {
    for (const prefs::TabRow &row : prefs::tabRows()) {
        // Each round starts afresh with one tab's name saved, and that tab alone must come up,
        // with the same name still in the file.
        startWith({QStringLiteral("lastSelectedTab=") + QLatin1String(row.name)});
        const auto [shown, chosen] = shownAndChosen(prefs());
        EXPECT_EQ(shown, QStringList{QLatin1String(row.name)});
        EXPECT_EQ(chosen, QStringList{QLatin1String(row.name)});
        EXPECT_EQ(fileValue(QStringLiteral("lastSelectedTab")), QLatin1String(row.name));
    }
}

TEST_F(PrefsTabs, TheWindowFitsTheTabAndTheButtonsFollowIt) {
    startWith({"lastSelectedTab=sounds"});
    // The exact twip positions below hold only when the design's layout is used unchanged.
    if (!designFitsTheFont())
        GTEST_SKIP() << "the window's font needs more room than the design gives: the layout is "
                        "fitted, not the design's";
    // Under the Sounds frame: 1150 + 1965 + 150.
    for (const Ctl id : {Ctl::btnSave, Ctl::btnCancel, Ctl::btnHelp, Ctl::lblAsterix})
        EXPECT_EQ(twips(id).top, 3265) << nameOf(id);
    // 3265 + 360 + 200 = 3825 twips, the same value the window height is converted from on the
    // next line.
    EXPECT_EQ(prefs().prefsCurrentHeight(), 3265 + 360 + 200);
    EXPECT_EQ(prefs().height(), prefs().twips().pixelsY(3825));
    EXPECT_EQ(fileValue(QStringLiteral("lastSelectedTab")), u"sounds");

    // Each tab is paired with the expected top of the bottom button row; the current height is
    // that top plus 560, as for Sounds (360 + 200), so General gives 4722 + 560 = 5282.
    const struct {
        Tab tab;
        int buttonsTop;
    } cases[] = {{Tab::General, 4722}, {Tab::Position, 8740}, {Tab::About, 9880}};
    for (const auto &c : cases) {
        prefs().picButtonMouseUpEvent(c.tab);
        EXPECT_EQ(twips(Ctl::btnHelp).top, c.buttonsTop);
        EXPECT_EQ(prefs().prefsCurrentHeight(), c.buttonsTop + 560);
        // Only on About is chkEnableResizing shown and lblAsterix hidden; on General and Position
        // it is the reverse.
        const bool about = c.tab == Tab::About;
        EXPECT_EQ(control(Ctl::chkEnableResizing)->isVisibleTo(&prefs()), about);
        EXPECT_EQ(control(Ctl::lblAsterix)->isVisibleTo(&prefs()), !about);
    }
    // The Close button lines up with the frames' right edge, Save 50 twips left of it.
    EXPECT_EQ(twips(Ctl::btnCancel).right(), 8670);
    EXPECT_EQ(twips(Ctl::btnSave).right(), twips(Ctl::btnCancel).left - 50);
    // After the last switch Help still sits 240 twips from the left.
    EXPECT_EQ(twips(Ctl::btnHelp).left, 240);
}

TEST_F(PrefsTabs, ATabNameThatIsNoTabLeavesTheDesignLayout) {
    // Matching is by exact name: "Sounds" is not "sounds", so General shows, the buttons stay at
    // the design top of 9880 and the height stays at the design height.
    startWith({"lastSelectedTab=Sounds"});
    const auto [shown, chosen] = shownAndChosen(prefs());
    EXPECT_EQ(shown, QStringList{"general"});
    EXPECT_EQ(chosen, QStringList{"general"});
    EXPECT_EQ(twips(Ctl::btnSave).top, 9880);
    EXPECT_EQ(prefs().height(), prefs().twips().pixelsY(prefs::kDesignClientHeight));
    // The unmatched name is left in the file as it was written.
    EXPECT_EQ(fileValue(QStringLiteral("lastSelectedTab")), u"Sounds");
}

TEST_F(PrefsTabs, ATabButtonShowsPressedWhileHeldAndSwitchesOnRelease) {
    startWith();
    TabButton *fonts = prefs().tabButton(Tab::Fonts);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Going back to General each round makes Fonts start unchosen, so the release is what
        // chooses it.
        prefs().picButtonMouseUpEvent(Tab::General);
        press(fonts, button);
        // A right press asks for a context menu too; the tab button has none to give.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, fonts->rect().center(),
                               fonts->mapToGlobal(fonts->rect().center()));
        QApplication::sendEvent(fonts, &menu);
        // The context menu sent while the button is held must not open prefsMnuPopmenu.
        EXPECT_FALSE(prefs().help().prefsMnuPopmenu()->isVisible());
        // While held, the pressed picture replaces the normal one and the tab is not yet chosen;
        // only the release swaps back and switches.
        EXPECT_TRUE(fonts->pressedPicture()->isVisibleTo(fonts));
        EXPECT_FALSE(fonts->picture()->isVisibleTo(fonts));
        EXPECT_FALSE(fonts->chosen());
        release(fonts, button);
        EXPECT_FALSE(fonts->pressedPicture()->isVisibleTo(fonts));
        EXPECT_TRUE(fonts->picture()->isVisibleTo(fonts));
        EXPECT_TRUE(fonts->chosen());
        // The store's settings hold "fonts" right after the release.
        EXPECT_EQ(app->store().settings().lastSelectedTab, u"fonts");
    }
}

TEST_F(PrefsTabs, TheKeyboardReachesAndPressesEveryTabButton) {
    startWith();
    // Space and Return must each choose every button; a press and a release are both sent, and
    // TabFocus must be set so that Tab can reach the button at all.
    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        for (const prefs::TabRow &row : prefs::tabRows()) {
            TabButton *button = prefs().tabButton(row.tab);
            EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(button, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(button, &up);
            EXPECT_TRUE(button->chosen()) << row.name << " key " << key;
        }
    }
}

// Every control has a name that assistive technology reads: its own caption, or the caption
// of the label beside it; the tab buttons are page tabs that can be pressed.
TEST_F(PrefsTabs, EveryControlIsNamedByItsCaption) {
    startWith();
    // caption holds the text of the Caption row just read; it is cleared after every other row, so
    // it names only the control right after it. A Caption row " Size " stores "Size", the next row
    // with no caption of its own expects "Size", and the row after that finds caption empty.
    QString caption;
    for (const prefs::ControlRow &row : prefs::controlRows()) {
        const QString own = prefs::controlCaption(row);
        if (row.kind == prefs::Kind::Caption) {
            caption = own.trimmed();
            continue;
        }
        // Frames, covers and labels are not checked here; a few labels are checked by name further
        // down.
        const bool named = row.kind != prefs::Kind::Frame && row.kind != prefs::Kind::Cover &&
                           row.kind != prefs::Kind::Label;
        if (named) {
            QWidget *w = control(row.id);
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr) << row.name;
            // A browse button by what it browses for, the rest by their own or their label's
            // caption.
            const QString expected = row.spokenName  ? QString::fromUtf8(row.spokenName)
                                     : own.isEmpty() ? caption
                                                     : QString(own).remove(u'&').trimmed();
            EXPECT_FALSE(expected.isEmpty()) << row.name;
            // A caption of just "..." never counts as a name.
            EXPECT_NE(expected, u"...") << row.name;
            EXPECT_EQ(a->text(QAccessible::Name), expected) << row.name;
            // A list says the item chosen as its value.
            if (auto *list = qobject_cast<QComboBox *>(w)) {
                EXPECT_EQ(a->text(QAccessible::Value), list->currentText()) << row.name;
            }
        }
        caption.clear();
    }
    // Labels are read as they show, also where the program changes them.
    for (const Ctl id :
         {Ctl::lblMajorVersion, Ctl::lblMinorVersion, Ctl::lblRevisionNum, Ctl::lblGeneral2}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control(id));
        EXPECT_EQ(a->text(QAccessible::Name), control<QLabel>(id)->text()) << nameOf(id);
    }
    // The revision label is read as the build's revision number.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control(Ctl::lblRevisionNum))
                  ->text(QAccessible::Name),
              QString::number(NERITH_VERSION_REVISION));
    // As lblConfig3's buddy, the scroll-wheel list gets the focus when that label's mnemonic is
    // used.
    EXPECT_EQ(control<QLabel>(Ctl::lblConfig3)->buddy(), control(Ctl::cmbScrollWheelDirection));

    prefs().picButtonMouseUpEvent(Tab::General);
    // With General chosen, the Window button is a page tab that is not selected; the accessibility
    // press action must select it and show its frame.
    QAccessibleInterface *tab =
        QAccessible::queryAccessibleInterface(prefs().tabButton(Tab::Window));
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), u"Window");
    EXPECT_FALSE(tab->state().selected);
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(tab->state().selected);
    EXPECT_TRUE(prefs().contentFrame(Tab::Window)->isVisibleTo(&prefs()));
}

// Tab moves through the visible controls in reading order: the button row, the tab's
// controls top to bottom and left to right, then the row under them.
TEST_F(PrefsTabs, TheKeyboardOrderFollowsTheLayout) {
    startWith();
    // The window is shown because isVisible below is false for every widget of a hidden window.
    prefs().show();
    for (const prefs::TabRow &row : prefs::tabRows()) {
        prefs().picButtonMouseUpEvent(row.tab);
        QList<QWidget *> order;
        QWidget *w = prefs().tabButton(Tab::General);
        // One full turn of the focus chain, starting and ending at the General button, keeping
        // only the widgets Tab can stop on.
        do {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                order << w;
            w = w->nextInFocusChain();
        } while (w != prefs().tabButton(Tab::General));
        // More than ten stops are required, so a chain that reaches almost nothing fails instead
        // of passing trivially.
        ASSERT_GT(order.size(), 10) << row.name;
        for (int i = 1; i < order.size(); ++i) {
            const QPoint a = order[i - 1]->mapTo(&prefs(), QPoint());
            const QPoint b = order[i]->mapTo(&prefs(), QPoint());
            // Each stop must lie lower than the one before, or on the same line further right; two
            // stops at the same point fail.
            EXPECT_TRUE(b.y() > a.y() || (b.y() == a.y() && b.x() > a.x()))
                << row.name << ": " << order[i - 1]->objectName().toStdString() << " then "
                << order[i]->objectName().toStdString();
        }
    }
    prefs().hide();
}

TEST_F(PrefsTabs, TheAboutTabShowsTheVersionAndTheAboutText) {
    startWith();
    if (!designFitsTheFont())
        GTEST_SKIP() << "the window's font needs more room than the design gives: the layout is "
                        "fitted, not the design's";
    EXPECT_EQ(control<QLabel>(Ctl::lblMajorVersion)->text(), QString::number(kVersion.major));
    EXPECT_EQ(control<QLabel>(Ctl::lblMinorVersion)->text(), QString::number(kVersion.minor));
    EXPECT_EQ(control<QLabel>(Ctl::lblRevisionNum)->text(), QString::number(kVersion.revision));
    EXPECT_TRUE(control<QPlainTextEdit>(Ctl::txtAboutText)
                    ->toPlainText()
                    .startsWith(u"Nerith - one planet on your desktop"));
    // The cover lies over the text's scroll bar until the mouse comes onto the text.
    QWidget *cover = control(Ctl::fraScrollbarCover);
    // 8670 - 690 = 7980 twips in window terms, 690 twips left of the frames' right edge, the edge
    // the Close button lines up with.
    EXPECT_EQ(twips(Ctl::fraScrollbarCover).left + prefs::kContentLeft, 8670 - 690);
    prefs().picButtonMouseUpEvent(Tab::About);
    EXPECT_TRUE(cover->isVisibleTo(&prefs()));
    // Moving over the text's viewport hides the cover, and moving over the About frame brings it
    // back.
    mouse(control<QPlainTextEdit>(Ctl::txtAboutText)->viewport(), QEvent::MouseMove, Qt::NoButton,
          Qt::NoButton);
    EXPECT_FALSE(cover->isVisibleTo(&prefs()));
    mouse(prefs().contentFrame(Tab::About), QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(cover->isVisibleTo(&prefs()));
}

TEST_F(PrefsTabs, TheRepositoryLinkAsksBeforeOpeningTheBrowser) {
    startWith();
    auto *link = qobject_cast<prefs::LinkLabel *>(control(Ctl::lblGitHub));
    ASSERT_NE(link, nullptr);
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        // The fake answers the next message box; shellCalls is emptied so each round counts only
        // its own calls.
        fake.answers = {answer};
        fake.shellCalls.clear();
        mouse(link, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
        // Each round checks only the last message shown, the one the double-click raised.
        ASSERT_FALSE(fake.messages.empty());
        EXPECT_EQ(fake.messages.back().text,
                  u"This option opens a browser window and take you straight to Github. Proceed?");
        EXPECT_EQ(fake.messages.back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(fake.messages.back().buttons, MsgButtons::YesNo);
        // No must open nothing; Yes must make one "Open" call on an https address, run from the
        // program folder.
        if (answer == MsgAnswer::No) {
            EXPECT_TRUE(fake.shellCalls.empty());
        } else {
            ASSERT_EQ(fake.shellCalls.size(), 1u);
            EXPECT_EQ(fake.shellCalls[0].verb, u"Open");
            EXPECT_TRUE(fake.shellCalls[0].target.startsWith(u"https://"));
            EXPECT_EQ(fake.shellCalls[0].workingFolder, app->programFolder());
        }
    }
}

// The widget's program folder of the test's own, so that icon files can be taken away.
class PrefsIcons : public PrefsFixture {
protected:
    // A fresh folder for each test, so files removed here never touch the staged resources.
    QTemporaryDir program;

    // Copies the staged images into the test's program folder, leaving out the names in missing,
    // writes the theme setting, then builds and starts a new App on that folder and loads the
    // preferences window.
    void startOn(const QStringList &missing, const QString &theme) {
        const QString images = program.path() + QStringLiteral("/resources/images/");
        // Clearing first makes a file left out in this call really absent, even after an earlier
        // call in the same test copied it.
        QDir(images).removeRecursively();
        QDir().mkpath(images);
        const QDir stage(QStringLiteral(NERITH_STAGE_DIR "/resources/images"));
        for (const QString &name : stage.entryList(QDir::Files)) {
            if (!missing.contains(name))
                QFile::copy(stage.filePath(name), images + name);
        }
        writeSettings({"firstTimeRun=false", QStringLiteral("skinTheme=") + theme});
        fake.appData = dir.path();
        // Assigning the new App ends the one from any earlier call.
        app = std::make_unique<App>(fake, App::Options{program.path(), false});
        app->main_routine();
        app->preferences().load();
    }
};

TEST_F(PrefsIcons, EachShadeLoadsItsPicturesAndAMissingFileKeepsTheBuiltInOne) {
    for (const QString &theme : {QStringLiteral("dark"), QStringLiteral("blue")}) {
        // Only "dark" keeps its name; any other theme uses the light files, so for "blue" the
        // removed file is about-icon-light-600.jpg.
        const QString shade = theme == u"dark" ? theme : QStringLiteral("light");
        startOn({QStringLiteral("about-icon-%1-600.jpg").arg(shade)}, theme);
        for (const prefs::TabRow &row : prefs::tabRows()) {
            const QImage shown = prefs().tabButton(row.tab)->picture()->picture();
            const QImage pressed = prefs().tabButton(row.tab)->pressedPicture()->picture();
            // About's file is the one removed, so its picture must be the 40 by 40 built-in one;
            // every other tab must show exactly the file on disk.
            if (row.tab == Tab::About) {
                EXPECT_EQ(shown.size(), QSize(40, 40)) << theme.toStdString();
            } else {
                const QImage file(program.path() +
                                  QStringLiteral("/resources/images/%1-icon-%2-600.jpg")
                                      .arg(QLatin1String(row.iconStem), shade));
                EXPECT_EQ(shown, file) << row.name << " " << theme.toStdString();
            }
            // Pressed pictures are checked only for size, 80 by 80, for every tab and both themes.
            EXPECT_EQ(pressed.size(), QSize(80, 80)) << row.name;
        }
        // An unknown shade shows light, and the setting keeps its value.
        EXPECT_EQ(fileValue(QStringLiteral("skinTheme")), theme);
    }
}
