/*
 * Holds the preferences window's layout as constant tables and hands them out: the eight tab rows,
 * one control row for each Ctl name, and the order in which Save writes its keys. The control
 * table is built from the same PrefsControlTable.inc rows that define the Ctl enum, so a control's
 * enum value is also its index in the table. Lookups by tab search the tab table, while lookups by
 * control index straight into the control table. The caption and tooltip helpers prefer a row's
 * platform function to its fixed text.
 */
#include "prefs/PrefsControls.h"

#include <algorithm>

#include "prefs/PrefsFonts.h"
#include "prefs/PrefsLive.h"
#include "prefs/PrefsResize.h"
#include "prefs/planetPrefs.h"
#include "system/Platform.h"

namespace nerith::prefs {

namespace {

using S = Settings;

// The columns inside a tab's inner frame: a caption on the left, its control on the right.
constexpr int kCaptionWidth = 2700;
// The right column starts 120 twips past the caption column's right edge (2700), which leaves a
// gap between a caption and its control.
constexpr int kField = 2820;
// A full-width field ends at 2820 + 5370 = 8190, the same edge as the browse button (7560 + 630 =
// 8190).
constexpr int kFieldWidth = 5370;
constexpr int kListWidth = 1800;
// A field beside a browse button ends at 2820 + 4620 = 7440, which leaves 120 twips before the
// button at 7560.
constexpr int kBrowseLeft = 7560, kBrowseWidth = 630, kBrowsedWidth = 4620;
constexpr int kOffsetWidth = 1200;
// Heights: one line of a check box or a label, a list or a text box, a slider, two lines.
constexpr int kLine = 300, kBox = 330, kSlider = 420, kTwoLines = 480;

// A caption fills the left column from its left edge at 0; only its top and height vary, and the
// height defaults to one text box.
constexpr TwipsRect caption(int top, int height = kBox) {
    return {0, top, kCaptionWidth, height};
}
// The rectangle is anchored on the right column's left edge; narrower controls such as lists pass
// their own width.
constexpr TwipsRect field(int top, int width = kFieldWidth, int height = kBox) {
    return {kField, top, width, height};
}
// The rectangle has the full field width and defaults to two lines tall; unlike field, its width
// cannot be changed.
constexpr TwipsRect note(int top, int height = kTwoLines) {
    return {kField, top, kFieldWidth, height};
}

// The rows follow TabRow's field order. The buttons step left to right: General at 240 with width
// 930 ends at 1170, and Config starts at 1215. Only General has a nonzero pressedDrop (15). About
// has no inner frame, no pressed tooltip and no inner balloon gate.
const TabRow kTabs[] = {
    {Tab::General,
     "general",
     "fraGeneral",
     "General",
     "fraGeneralInner",
     "fraGeneralButton",
     "imgGeneral",
     "imgGeneralClicked",
     "lblGeneral",
     "General",
     "general",
     3422,
     240,
     930,
     15,
     "Opens the general tab",
     "Opens the general tab",
     {"Help on Essential Configuration",
      "The General Panel contains the most important user-configurable items required for the "
      "program to operate correctly.",
      &S::enableBalloonTooltips, &S::enableBalloonTooltips}},
    {Tab::Config,
     "config",
     "fraConfig",
     "Configuration",
     "fraConfigInner",
     "fraConfigButton",
     "imgConfig",
     "imgConfigClicked",
     "lblConfig",
     "Config.",
     "config",
     5900,
     1215,
     930,
     0,
     "Opens the configuration tab",
     "Opens the configuration tab",
     {"Help on Configuration",
      "The configuration panel is the location for optional configuration items. These items "
      "change how planet operates, configure them to suit your needs and your mode of "
      "operation.",
      &S::enableTooltips, &S::enableTooltips}},
    {Tab::Fonts,
     "fonts",
     "fraFonts",
     "Fonts",
     "fraFontsInner",
     "fraFontsButton",
     "imgFonts",
     "imgFontsClicked",
     "lblFonts",
     "Fonts",
     "font",
     3615,
     2280,
     930,
     0,
     "Opens the Fonts tab",
     "Opens the Fonts tab",
     {"Help on Setting the Fonts",
      "This tab allows you to set a specific font for the preferences only as there are no "
      "textual elements in the main program. We suggest Centurion Light SF at 8pt where it is "
      "installed. Choose a small 8pt font for each.",
      &S::enableBalloonTooltips, &S::enableBalloonTooltips}},
    {Tab::Sounds,
     "sounds",
     "fraSounds",
     "Sounds",
     "fraSoundsInner",
     "fraSoundsButton",
     "imgSounds",
     "imgSoundsClicked",
     "lblSounds",
     "Sounds",
     "sounds",
     1965,
     3315,
     930,
     0,
     "Opens the Sounds tab",
     "Opens the Sounds tab",
     {"Help on Configuring Sounds",
      "The sound panel allows you to configure the sounds that occur within Nerith. Some of the "
      "animations have associated sounds, you can control these here.",
      &S::enableTooltips, &S::enableTooltips}},
    {Tab::Position,
     "position",
     "fraPosition",
     "Position",
     "fraPositionInner",
     "fraPositionButton",
     "imgPosition",
     "imgPositionClicked",
     "lblPosition",
     "Position",
     "position",
     7440,
     4410,
     930,
     0,
     "Opens the Position tab",
     "Opens the Position tab",
     {"Help on Tablet Positioning",
      "This tab allows you to determine the X and Y positioning of your widget in landscape and "
      "portrait screen modes. Best left well alone unless you use a tablet.",
      &S::enableTooltips, &S::enableBalloonTooltips}},
    {Tab::Development,
     "development",
     "fraDevelopment",
     "Development",
     "fraDevelopmentInner",
     "fraDevelopmentButton",
     "imgDevelopment",
     "imgDevelopmentClicked",
     "lblDevelopment",
     "Development",
     "development",
     6663,
     5490,
     1065,
     0,
     "Opens the Development tab",
     "Opens the Development tab",
     {"Help on the Development Tab",
      "This tab contains elements that will assist in debugging and developing this program "
      "further. ",
      &S::enableBalloonTooltips, &S::enableBalloonTooltips}},
    {Tab::Window,
     "window",
     "fraWindow",
     "Window",
     "fraWindowInner",
     "fraWindowButton",
     "imgWindow",
     "imgWindowClicked",
     "lblWindow",
     "Window",
     "windows",
     6300,
     6615,
     975,
     0,
     "Opens the Window tab",
     "Opens the Window tab",
     {"Help on the Window Tab's Quirk Modes",
      "Opacity and window level are unusual settings for a desktop program. They come from the "
      "earlier scripted version of this widget, whose window tab had them, and they remain here "
      "as an experiment.",
      &S::enableTooltips, &S::enableTooltips}},
    {Tab::About,
     "about",
     "fraAbout",
     "About",
     nullptr,
     "fraAboutButton",
     "imgAbout",
     "imgAboutClicked",
     "lblAbout",
     "About",
     "about",
     8580,
     7695,
     975,
     0,
     "Opens the About tab",
     nullptr,
     {"Help on the About Tab",
      "The About tab tells you all about this program: its version, what it does and how it "
      "was made.",
      &S::enableTooltips, nullptr}},
};

// Each macro row becomes one designated initializer: its first argument gives both the id and the
// stringised name, and the remaining arguments set other fields by name. Those fields must appear
// in ControlRow's declaration order, and any field a row leaves out keeps its default.
const ControlRow kControls[] = {
#define NERITH_CONTROL(controlName, ...)                                                           \
    {.id = Ctl::controlName, .name = #controlName, __VA_ARGS__},
#include "prefs/PrefsControlTable.inc"
#undef NERITH_CONTROL
};
// This check allows exactly one row per Ctl name. Together with the shared include order, it makes
// kControls[i].id equal to i, which controlRow relies on.
static_assert(std::size(kControls) == std::size_t(Ctl::Count));

// Save writes them in this order; the table's self-check holds it to the rows.
// clang-format off
const SettingField kSaveOrder[] = {
    &S::enableTooltips, &S::enableBalloonTooltips, &S::showTaskbar, &S::gaugeSize,
    &S::scrollWheelDirection, &S::gaugeFunctions, &S::planetSelection, &S::aspectHidden,
    &S::widgetPosition, &S::widgetLandscape, &S::widgetPortrait, &S::landscapeHoffset,
    &S::landscapeYoffset, &S::portraitHoffset, &S::portraitYoffset, &S::prefsFont,
    &S::prefsFontSize, &S::prefsFontItalics, &S::prefsFontColour, &S::windowLevel,
    &S::preventDragging, &S::opacity, &S::widgetHidden, &S::hidingTime,
    &S::ignoreMouse, &S::startup, &S::enableSounds, &S::lastSelectedTab,
    &S::debug, &S::dblClickCommand, &S::openFile, &S::defaultEditor,
    &S::livingPlanet, &S::maximiseFormX, &S::maximiseFormY,
};
// clang-format on

} // namespace

// The span views a static array, so it stays valid for the whole program.
std::span<const SettingField> saveOrder() {
    return kSaveOrder;
}

std::span<const TabRow> tabRows() {
    return kTabs;
}

// This is a linear search over eight rows. Tab::None has no row, so callers must pass one of the
// eight real tabs.
const TabRow &tabRow(Tab tab) {
    const auto row = std::find_if(std::begin(kTabs), std::end(kTabs),
                                  [tab](const TabRow &r) { return r.tab == tab; });
    Q_ASSERT(row != std::end(kTabs));
    return *row;
}

std::span<const ControlRow> controlRows() {
    return kControls;
}

// The rows stand in the order of the names they define.
const ControlRow &controlRow(Ctl id) {
    // The check enforces three rules: the id is in range, it is not None, and the row at that
    // index carries that id, which catches a table whose order drifted from the enum.
    Q_ASSERT(id > Ctl::None && id < Ctl::Count && kControls[int(id)].id == id);
    return kControls[int(id)];
}

// A platform function wins over fixed text. A row with neither, such as a control named by the
// caption row before it, gets an empty string.
QString controlCaption(const ControlRow &row) {
    if (row.captionFrom)
        return row.captionFrom();
    return row.caption ? QString::fromUtf8(row.caption) : QString();
}

// This follows the same precedence as controlCaption: the platform function first, then the fixed
// text, then an empty string.
QString controlTooltip(const ControlRow &row) {
    if (row.tooltipFrom)
        return row.tooltipFrom();
    return row.tooltip ? QString::fromUtf8(row.tooltip) : QString();
}

} // namespace nerith::prefs
