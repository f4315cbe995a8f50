/*
 * Tests the preferences window's look: the dark and light shades with their menu checks and
 * captions, automatic selection that follows the desktop's theme events, the font dialog's path to
 * the text controls and the settings file, and corner resizing that scales every control. Each
 * fixture test calls startWith to write a settings file and load the window, drives it through its
 * click handlers or sent events, then reads the palette, the help menu's entries and fileValue.
 * The fake's themeIsActive and buttonFace decide what automatic selection reads, and it records
 * messages, font dialogs and answers. The free tests call the font and resize arithmetic directly.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "PrefsFixture.h"
#include "prefs/PrefsFonts.h"
#include "prefs/PrefsResize.h"

using namespace nerith;
using nerith::prefs::Ctl;
using nerith::test::PrefsFixture;

// The window's look: its two shades and the automatic choice between them, the font the user
// picks, and the size the user drags its corner to.
class PrefsLook : public PrefsFixture {
protected:
    // A button-face value the cases below pair with the dark shade whenever the desktop reports
    // itself themed.
    static constexpr quint32 kClassicFace = 13160660;

    // The window's background colour is the shade a theme choice sets, so every test compares this
    // against kDark or kLight.
    QColor shade() { return prefs().palette().color(QPalette::Window); }
    // Finds a help-menu action by its object name, so the lookups stay valid whatever caption each
    // entry currently shows.
    QAction *entry(const char *name) { return prefs().help().menuEntry(QLatin1String(name)); }
    // Captions in dark, light, auto order, the order every expected list below uses.
    QStringList captions() {
        return {entry("mnuDark")->text(), entry("mnuLight")->text(), entry("mnuAuto")->text()};
    }
    // The desktop's word that its look may have changed, as the window gets it.
    void tell(QEvent::Type type = QEvent::ThemeChange) {
        QEvent event(type);
        // sendEvent delivers at once, so by the time tell returns the window has already handled
        // the event.
        QCoreApplication::sendEvent(&prefs(), &event);
    }
};

namespace {
const QColor kDark(212, 208, 199);
const QColor kLight(240, 240, 240);
// Auto entry captions: the entry reads "Enable" while automatic selection is off and "Disable"
// while it is on.
const QString kAutoOff = QStringLiteral("Auto Theme Disabled - Click to Enable");
const QString kAutoOn = QStringLiteral("Auto Theme Enabled - Click to Disable");
} // namespace

// An unrecognised saved value such as "blue" opens in the light shade with the light entry
// checked, yet Save of the look leaves the file's word exactly as it was, not rewritten to
// "light".
TEST_F(PrefsLook, TheSavedShadeOpensWithItsChecksAndIsWrittenBackUnchanged) {
    const struct {
        const char *theme;
        QColor colour;
        bool dark;
    } cases[] = {{"dark", kDark, true}, {"light", kLight, false}, {"blue", kLight, false}};
    for (const auto &c : cases) {
        // startWith reloads the window each pass, so every case begins with that value alone in
        // the file.
        startWith({QStringLiteral("skinTheme=") + QLatin1String(c.theme)});
        EXPECT_EQ(shade(), c.colour) << c.theme;
        EXPECT_EQ(control(Ctl::btnSave)->palette().color(QPalette::Button), c.colour) << c.theme;
        EXPECT_EQ(entry("mnuDark")->isChecked(), c.dark) << c.theme;
        EXPECT_EQ(entry("mnuLight")->isChecked(), !c.dark) << c.theme;
        EXPECT_FALSE(prefs().theme().following());
        EXPECT_EQ(fileValue(QStringLiteral("skinTheme")), QLatin1String(c.theme));
    }
}

// Themed with the 0xF0F0F0 face gives light, themed with kClassicFace gives dark, and with no
// theme active the shade is dark whatever the face.
TEST_F(PrefsLook, AutomaticSelectionTakesTheShadeOfTheSystemsLook) {
    const struct {
        bool themed;
        quint32 face;
        QColor colour;
        const char *theme;
        QStringList captions; // dark, light
    } cases[] = {
        {true, 0xF0F0F0, kLight, "light", {"Dark Theme Enable", "Light Theme Enabled"}},
        {true, kClassicFace, kDark, "dark", {"Dark Theme Enable", "Light Theme Enabled"}},
        {false, 0xF0F0F0, kDark, "dark", {"Dark Theme Enabled", "Light Theme Enable"}},
    };
    for (const auto &c : cases) {
        fake.themeIsActive = c.themed;
        fake.buttonFace = c.face;
        // Each case starts from the shade it does not expect where it can, so a passing check
        // shows the click made the choice.
        startWith({c.themed ? "skinTheme=dark" : "skinTheme=light"});
        // Cleared after loading so only the message from the click is counted.
        fake.messages.clear();
        prefs().theme().mnuAuto_Click();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_TRUE(fake.messages[0].text.startsWith(u"Auto Theme Selection Enabled."));
        EXPECT_EQ(fake.messages[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(shade(), c.colour) << c.theme;
        EXPECT_EQ(fileValue(QStringLiteral("skinTheme")), QLatin1String(c.theme));
        // The chosen shade's entry reads "Enabled" and the other "Enable".
        EXPECT_EQ(captions(), c.captions + QStringList{kAutoOn});
        EXPECT_TRUE(entry("mnuAuto")->isChecked());
        EXPECT_TRUE(prefs().theme().following());
    }
}

// While not following, a theme event is ignored; once following, only a change in the face value
// moves the shade, so a repeated event with the same face rewrites nothing.
TEST_F(PrefsLook, TheDesktopsWordOfAChangeOfItsLookIsFollowedAndNothingElse) {
    startWith({"skinTheme=dark"});
    fake.buttonFace = kClassicFace;
    tell();
    // The face now points to dark, but the shade stays dark only because it already was; following
    // is off.
    EXPECT_EQ(shade(), kDark); // not following: the change is not looked at
    fake.buttonFace = 0xF0F0F0;
    prefs().theme().mnuAuto_Click();
    ASSERT_EQ(shade(), kLight);
    // Unchanged, the word leaves even a setting written behind the window's back.
    writeSettings({"firstTimeRun=false", "skinTheme=blue"});
    tell();
    tell(QEvent::ApplicationPaletteChange);
    EXPECT_EQ(fileValue(QStringLiteral("skinTheme")), u"blue");
    EXPECT_EQ(shade(), kLight);

    // Each pass flips the face: classic then 0xF0F0F0, so the first event picks dark and the
    // second light, showing both event types are followed.
    for (const QEvent::Type type : {QEvent::ThemeChange, QEvent::ApplicationPaletteChange}) {
        fake.buttonFace = fake.buttonFace == kClassicFace ? 0xF0F0F0 : kClassicFace;
        tell(type);
        const bool dark = fake.buttonFace == kClassicFace;
        EXPECT_EQ(shade(), dark ? kDark : kLight);
        EXPECT_EQ(fileValue(QStringLiteral("skinTheme")), dark ? u"dark" : u"light");
        EXPECT_EQ(entry("mnuDark")->isChecked(), dark);
    }
}

// Choosing a shade by hand turns following off; turning automatic selection off by its own entry
// keeps whichever shade it had picked.
TEST_F(PrefsLook, ChoosingAShadeEndsAutomaticSelectionAndTurningItOffKeepsTheShade) {
    startWith({"skinTheme=dark"});
    prefs().theme().mnuAuto_Click();
    prefs().theme().mnuDark_Click();
    EXPECT_FALSE(prefs().theme().following());
    EXPECT_EQ(captions(), (QStringList{"Dark Theme Enabled", "Light Theme Enable", kAutoOff}));
    EXPECT_FALSE(entry("mnuAuto")->isChecked());
    EXPECT_EQ(shade(), kDark);

    prefs().theme().mnuLight_Click();
    EXPECT_EQ(captions(), (QStringList{"Dark Theme Enable", "Light Theme Enabled", kAutoOff}));
    EXPECT_EQ(shade(), kLight);
    EXPECT_TRUE(entry("mnuLight")->isChecked());
    EXPECT_FALSE(entry("mnuDark")->isChecked());
    EXPECT_EQ(fileValue(QStringLiteral("skinTheme")), u"light");

    fake.buttonFace = kClassicFace;
    // With following off and the classic face, enabling automatic selection moves the shade from
    // light to dark.
    prefs().theme().mnuAuto_Click();
    ASSERT_EQ(shade(), kDark);
    fake.messages.clear();
    // The second click on the auto entry turns following off and shows a single notice.
    prefs().theme().mnuAuto_Click();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Automatic Theme Selection is now Disabled");
    EXPECT_EQ(entry("mnuAuto")->text(), kAutoOff);
    EXPECT_FALSE(prefs().theme().following());
    EXPECT_EQ(shade(), kDark);
}

// The submenu lists light before dark, the reverse of the order captions() uses.
TEST_F(PrefsLook, TheThemeSubmenuHoldsTheThreeEntries) {
    startWith();
    QMenu *submenu = entry("mnuButton")->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(entry("mnuButton")->text(), u"Theme Colours");
    QStringList names;
    for (QAction *a : submenu->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"mnuLight", "mnuDark", "mnuAuto"}));
}

// fMulDiv returns a*b/c rounded half to even and -1 when c is zero: 8*96/72 is 10.67 and gives 11,
// 1/2 gives 0, 3/2 gives 2, -3/2 gives -2.
TEST(FontArithmetic, MulDivAndRoundingTakeHalvesToEven) {
    const struct {
        int a, b, c, result;
    } cases[] = {{8, 96, 72, 11}, {9, 96, 72, 12}, {8, 192, 72, 21}, {1, 1, 0, -1},
                 {1, 1, 2, 0},    {3, 1, 2, 2},    {-3, 1, 2, -2}};
    for (const auto &c : cases)
        EXPECT_EQ(prefs::fMulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
    EXPECT_EQ(prefs::roundHalfEven(8.5), 8);
    EXPECT_EQ(prefs::roundHalfEven(9.5), 10);
    EXPECT_EQ(prefs::roundHalfEven(9.4), 9);
}

// A limit of 0 means no limit: the 40-character name is returned whole, while 32 cuts it to 32
// characters.
TEST(FontArithmetic, AFaceNameIsCutOnlyWhereThePlatformHasALimit) {
    const QString longName(40, u'x');
    EXPECT_EQ(prefs::fontFaceName(longName, 32), QString(32, u'x'));
    EXPECT_EQ(prefs::fontFaceName(longName, 0), longName);
    EXPECT_EQ(prefs::fontFaceName(QStringLiteral("Serif"), 32), u"Serif");
}

// No font answer is queued, so the dialog returns cancelled; the controls keep their font, yet the
// four font keys are still written, the italic flag as "False".
TEST_F(PrefsLook, ACancelledFontDialogChangesNoControlButWritesTheFourKeys) {
    startWith({"prefsFont=DejaVu Sans", "prefsFontSize=9", "prefsFontItalics=false",
               "prefsFontColour=255"});
    const QFont before = control(Ctl::lblGeneral1)->font();
    // The dialog is expected to open once, on the face it suggests, not on the stored "DejaVu
    // Sans".
    prefs().fonts().btnPrefsFont_Click();
    ASSERT_EQ(fake.fontDialogs.size(), 1u);
    // The dialog opens on its suggested face, at the stored size in the screen's whole pixels.
    EXPECT_EQ(fake.fontDialogs[0].name, u"Centurion Light SF");
    EXPECT_DOUBLE_EQ(fake.fontDialogs[0].size, 9.0);
    EXPECT_EQ(control(Ctl::lblGeneral1)->font(), before);
    // A cancelled dialog still leaves Save enabled.
    EXPECT_TRUE(control(Ctl::btnSave)->isEnabled());
    EXPECT_EQ(fileValue(QStringLiteral("prefsFont")), u"DejaVu Sans");
    EXPECT_EQ(fileValue(QStringLiteral("prefsFontSize")), u"9");
    EXPECT_EQ(fileValue(QStringLiteral("prefsFontItalics")), u"False");
    EXPECT_EQ(fileValue(QStringLiteral("PrefsFontColour")), u"255");
    EXPECT_TRUE(reports().isEmpty()) << reports().join(u'\n').toStdString();
}

// The chosen face, size and italic reach labels, buttons, check boxes and text boxes alike; the
// stored colour 255 shows as pure red on labels while buttons keep their own ButtonText colour.
TEST_F(PrefsLook, AChosenFontReachesEveryTextControlAndButtonsKeepTheirColour) {
    startWith({"prefsFontColour=255"});
    // Taken before the change so the button's text colour can be shown to be untouched after it.
    const QColor buttonText = control(Ctl::btnCancel)->palette().color(QPalette::ButtonText);
    fake.fontAnswers.push_back(
        {.name = QStringLiteral("DejaVu Serif"), .size = 12.5, .italic = true, .colour = 255});
    prefs().fonts().btnPrefsFont_Click();
    for (const Ctl id :
         {Ctl::lblGeneral1, Ctl::btnSave, Ctl::chkEnableResizing, Ctl::txtPrefsFont}) {
        const QFont font = control(id)->font();
        EXPECT_EQ(font.family(), u"DejaVu Serif") << nameOf(id);
        EXPECT_EQ(font.pointSize(), 12) << nameOf(id); // 12.5 rounds to the even 12
        EXPECT_TRUE(font.italic()) << nameOf(id);
    }
    EXPECT_EQ(control(Ctl::lblGeneral1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(control(Ctl::btnCancel)->palette().color(QPalette::ButtonText), buttonText);
    EXPECT_NE(control(Ctl::btnCancel)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPrefsFont)->text(), u"DejaVu Serif");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPrefsFontSize)->text(), u"12");
    EXPECT_EQ(fileValue(QStringLiteral("prefsFont")), u"DejaVu Serif");
    EXPECT_EQ(fileValue(QStringLiteral("prefsFontSize")), u"12");
    EXPECT_EQ(fileValue(QStringLiteral("prefsFontItalics")), u"True");
}

// An empty face returned by the dialog is stored and applied as "times new roman"; an italic flag
// that is neither true nor false stops the handler before any dialog opens and files one report
// naming the handler.
TEST_F(PrefsLook, AnEmptyFaceBecomesTheDefaultAndAnUnreadableStyleStopsBeforeTheDialog) {
    startWith();
    fake.fontAnswers.push_back({.name = QString(), .size = 10});
    prefs().fonts().btnPrefsFont_Click();
    EXPECT_EQ(fileValue(QStringLiteral("prefsFont")), u"times new roman");
    EXPECT_EQ(control(Ctl::lblGeneral1)->font().family(), u"times new roman");

    startWith({"prefsFontItalics=sometimes"});
    fake.messages.clear();
    fake.fontDialogs.clear();
    prefs().fonts().btnPrefsFont_Click();
    EXPECT_TRUE(fake.fontDialogs.empty());
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports()[0].contains(u"btnPrefsFont_Click")) << reports()[0].toStdString();
}

// cornerWidth keeps the width-to-height ratio: 13266 gives 10908 and 11055 gives 9090. Icon
// resolutions step up at widths of 10500, 12000, 13500 and 15000.
TEST(ResizeArithmetic, TheCornerKeepsTheDesignRatioAndTheIconsFollowTheWidth) {
    EXPECT_EQ(prefs::cornerWidth(13266), 10908);
    EXPECT_EQ(prefs::cornerWidth(11055), 9090);
    const struct {
        int width, resolution;
    } icons[] = {{9090, 600},  {10499, 600}, {10500, 730}, {11999, 730}, {12000, 834},
                 {13499, 834}, {13500, 940}, {14999, 940}, {15000, 1010}};
    for (const auto &c : icons)
        EXPECT_EQ(prefs::iconResolutionFor(c.width), c.resolution) << c.width;
    // By the screen's pixels: the files are 80, 97, 111, 125 and 135 pixels on a side.
    const struct {
        double pixels;
        int resolution;
    } dense[] = {{40, 600}, {60, 600},  {80, 600},  {81, 730},   {97, 730},
                 {98, 834}, {111, 834}, {125, 940}, {135, 1010}, {200, 1010}};
    for (const auto &c : dense)
        EXPECT_EQ(prefs::iconResolutionForPixels(c.pixels), c.resolution) << c.pixels;
    // The cases keep widths from 9085 to 9090 as they are and turn any other width, above or
    // below, into 9090.
    const struct {
        int width, fixed;
    } fixed[] = {{9090, 9090}, {9500, 9090}, {9087, 9087},
                 {9085, 9085}, {9084, 9090}, {8985, 9090}};
    for (const auto &c : fixed)
        EXPECT_EQ(prefs::fixedModeWidth(c.width), c.fixed) << c.width;
}

// Starts on the About tab with resizing ticked, drags the window 1.5 times taller, and checks
// positions, heights and fonts scale by the same factor; unticking restores the design's size and
// positions.
TEST_F(PrefsLook, DraggingTheCornerScalesEveryControlAndUntickingGivesTheFixedLayoutBack) {
    startWith({"lastSelectedTab=about"});
    // The window is loaded hidden at start-up; this shows it so resizing acts on a visible window.
    app->preferences().makeProgramPreferencesAvailable();
    auto *box = control<QCheckBox>(Ctl::chkEnableResizing);
    box->click();
    ASSERT_TRUE(prefs().resizer().resizingEnabled());
    EXPECT_EQ(box->text(), u"Disable Corner Resizing");
    EXPECT_FALSE(control(Ctl::txtPrefsFontCurrentSize)->isHidden());
    EXPECT_FALSE(control(Ctl::lblCurrentFontsTab)->isHidden());
    const prefs::TwipsRect label = twips(Ctl::lblGeneral1);
    const double labelFont = control(Ctl::lblGeneral1)->font().pointSizeF();
    const QSize before = prefs().size();

    prefs().resize(before.width(), before.height() * 3 / 2);
    // Lets the resize events run so the scaling handlers finish before anything is measured.
    QCoreApplication::processEvents();
    // The height decides; the width follows the design's ratio.
    const int outerHeight = prefs().position().Height();
    // Allowed one pixel's worth of twips, since the frame is set in whole pixels.
    EXPECT_NEAR(prefs().position().Width(), prefs::cornerWidth(outerHeight),
                prefs().twips().twipsPerPixelX());
    // The scale factor from the actual new height: with a 600-pixel window dragged to 900, y is
    // 1.5 and a label at 1000 twips should sit near 1500.
    const double y = double(prefs().height()) / before.height();
    EXPECT_NEAR(twips(Ctl::lblGeneral1).top, label.top * y, 2);
    EXPECT_NEAR(twips(Ctl::lblGeneral1).height, label.height * y, 2);
    EXPECT_NEAR(control(Ctl::lblGeneral1)->font().pointSizeF(), labelFont * y, 0.1);
    // Lists keep the height their font gives them.
    auto *list = control<QComboBox>(Ctl::cmbScrollWheelDirection);
    EXPECT_EQ(prefs().twips().pixelsY(twips(Ctl::cmbScrollWheelDirection).height),
              list->sizeHint().height());
    EXPECT_FALSE(control<QLineEdit>(Ctl::txtPrefsFontCurrentSize)->text().isEmpty());

    box->click();
    QCoreApplication::processEvents();
    // The window is fetched again after unticking rather than reusing earlier references, so the
    // checks hold for whatever instance prefs() now returns.
    planetPrefs &fresh = prefs();
    EXPECT_FALSE(fresh.resizer().resizingEnabled());
    EXPECT_FALSE(fresh.control<QCheckBox>(Ctl::chkEnableResizing)->isChecked());
    EXPECT_EQ(fresh.twips().rect(fresh.control(Ctl::lblGeneral1)).top, label.top);
    EXPECT_EQ(fresh.size(), before);
    EXPECT_TRUE(reports().isEmpty()) << reports().join(u'\n').toStdString();
}
