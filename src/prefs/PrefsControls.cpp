#include "prefs/PrefsControls.h"

#include <algorithm>
#include <cstring>

#include "system/Platform.h"

namespace nerith::prefs {

namespace {

using S = Settings;

// The columns inside a tab's inner frame: a caption on the left, its control on the right.
constexpr int kCaptionWidth = 2700;
constexpr int kField = 2820;
constexpr int kFieldWidth = 5370;
constexpr int kListWidth = 1800;
constexpr int kBrowseLeft = 7560, kBrowseWidth = 630, kBrowsedWidth = 4620;
constexpr int kOffsetWidth = 1200;
// Heights: one line of a check box or a label, a list or a text box, a slider, two lines.
constexpr int kLine = 300, kBox = 330, kSlider = 420, kTwoLines = 480;

constexpr TwipsRect caption(int top, int height = kBox) {
    return {0, top, kCaptionWidth, height};
}
constexpr TwipsRect field(int top, int width = kFieldWidth, int height = kBox) {
    return {kField, top, width, height};
}
constexpr TwipsRect note(int top, int height = kTwoLines) {
    return {kField, top, kFieldWidth, height};
}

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
     4852,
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

const ControlRow kControls[] = {
    // General
    {"lblGeneral1", Tab::General, nullptr, Kind::Caption, "Auto Start :", caption(0, kLine)},
    {"chkGenStartup", Tab::General, nullptr, Kind::CheckBox, nullptr, field(0, kFieldWidth, kLine),
     &S::startup, nullptr},
    {"lblGeneral2", Tab::General, nullptr, Kind::Label,
     "Starts the widget each time you log in. The choice is recorded when you save.", note(330)},
    {"lblGeneral3", Tab::General, nullptr, Kind::Caption,
     "Widget Functions :", caption(1020, kLine)},
    {"chkGaugeFunctions", Tab::General, nullptr, Kind::CheckBox, "Double Click Enabled *",
     field(1020, kFieldWidth, kLine), &S::gaugeFunctions,
     "When checked this box enables any functionality. Any adjustment takes place instantly. "},
    {"lblGeneral4", Tab::General, nullptr, Kind::Label,
     "When unchecked, a double-click on the planet does nothing. A change takes place at once.",
     note(1350)},

    // Configuration
    {"lblConfig1", Tab::Config, nullptr, Kind::Caption, "Gauge Size :", caption(45, kLine)},
    {"sliGaugeSize", Tab::Config, nullptr, Kind::Slider, nullptr, field(0, kFieldWidth, kSlider),
     &S::gaugeSize,
     "Adjust to a percentage of the original size. Any adjustment in size takes place instantly "
     "(you can also use Ctrl+Mousewheel hovering over the planet itself).",
     5, 220},
    {"lblConfig2", Tab::Config, nullptr, Kind::Label,
     "The planet's size in percent, 5 to 220; it grows no further than 120. You can also hold "
     "Ctrl and turn the mouse wheel over the planet.",
     note(510)},
    {"lblConfig3", Tab::Config, nullptr, Kind::Caption, "Mouse Wheel Resize :", caption(1350)},
    {"cmbScrollWheelDirection", Tab::Config, nullptr, Kind::List, nullptr, field(1350, kListWidth),
     &S::scrollWheelDirection,
     "To change the direction of the mouse scroll wheel when resizing the planet gauge."},
    {"lblConfig4", Tab::Config, nullptr, Kind::Label,
     "The turn of the wheel, with Ctrl held, that makes the planet larger.", note(1740, kLine)},
    {"lblConfig5", Tab::Config, nullptr, Kind::Caption, "Tooltips :", caption(2250, kLine)},
    {"chkEnableBalloonTooltips", Tab::Config, nullptr, Kind::CheckBox,
     "Enable Balloon Tooltips on all Controls *", field(2250, kFieldWidth, kLine),
     &S::enableBalloonTooltips,
     "Check the box to enable larger balloon tooltips for all controls on the main program"},
    {"chkEnableTooltips", Tab::Config, nullptr, Kind::CheckBox, "Enable Tooltips on all Controls",
     field(2580, kFieldWidth, kLine), &S::enableTooltips,
     "Check the box to enable tooltips for all controls on the main program"},
    {"lblConfig6", Tab::Config, nullptr, Kind::Label,
     "Balloons explain each tab of this window; tooltips explain each control and the planet.",
     note(2910)},
    {"lblConfig7", Tab::Config, nullptr, Kind::Caption, "Taskbar :", caption(3600, kLine)},
    {"chkShowTaskbar", Tab::Config, nullptr, Kind::CheckBox, "Show Widget in Taskbar",
     field(3600, kFieldWidth, kLine), &S::showTaskbar,
     "Check the box to show the widget in the taskbar"},
    {"lblConfig8", Tab::Config, nullptr, Kind::Label,
     "Gives the widget a button in the taskbar when you save.", note(3930, kLine)},

    // Fonts
    {"lblFontsTab0", Tab::Fonts, nullptr, Kind::Caption, "Config Window Font:", caption(0), nullptr,
     "We suggest Centurion Light SF at 8 points where it is installed; any small, clear font "
     "suits this window."},
    {"txtPrefsFont", Tab::Fonts, nullptr, Kind::ReadOnlyText, nullptr, field(0, 3900),
     &S::prefsFont,
     "Disabled for manual input. Choose a font via the font selector to be used only for this "
     "preferences window"},
    {"btnPrefsFont",
     Tab::Fonts,
     nullptr,
     Kind::Button,
     "Font",
     {6840, 0, 1350, kBox},
     nullptr,
     "The Font Selector."},
    {"lblFontsTab1", Tab::Fonts, nullptr, Kind::Caption, "Font Size :", caption(420), nullptr,
     "We suggest Centurion Light SF at 8 points where it is installed; any small, clear font "
     "suits this window."},
    {"txtPrefsFontSize", Tab::Fonts, nullptr, Kind::ReadOnlyText, nullptr, field(420, 900),
     &S::prefsFontSize, "Choose a font size that fits the text boxes"},
    {"lblCurrentFontsTab", Tab::Fonts, nullptr, Kind::Caption, "Current font", caption(840),
     nullptr,
     "Disabled for manual input. Shows the current font size when form resizing is enabled."},
    {"txtPrefsFontCurrentSize", Tab::Fonts, nullptr, Kind::ReadOnlyText, nullptr, field(840, 900),
     nullptr,
     "Disabled for manual input. Shows the current font size when form resizing is enabled."},
    {"lblFontsTab2", Tab::Fonts, nullptr, Kind::Label,
     "The font of this window, of the planet's tooltip and of the About text. Press Font to "
     "choose its face, size and style.",
     note(1320), nullptr,
     "We suggest Centurion Light SF at 8 points where it is installed; any small, clear font "
     "suits this window."},
    {"lblFontsTab6", Tab::Fonts, nullptr, Kind::Label,
     "A small font of about 8 points suits the window best.", note(1890, kLine), nullptr,
     "We suggest Centurion Light SF at 8 points where it is installed; any small, clear font "
     "suits this window."},
    {"lblFontsTab7", Tab::Fonts, nullptr, Kind::Label,
     "If text no longer fits its boxes, choose a smaller size.", note(2250, kLine), nullptr,
     "Choose a font size that fits the text boxes"},

    // Sounds
    {"lblSounds1", Tab::Sounds, nullptr, Kind::Caption, "Audio :", caption(0, kLine)},
    {"chkEnableSounds", Tab::Sounds, nullptr, Kind::CheckBox, "Enable Sounds for the Animations ",
     field(0, kFieldWidth, kLine), &S::enableSounds,
     "Check this box to enable or disable all of the sounds used during any animation on the "
     "main screen."},
    {"lblSounds2", Tab::Sounds, nullptr, Kind::Label,
     "Plays the short sounds of the lock, of switching the functions on and of the one-page "
     "help.",
     note(330)},

    // Position
    {"lblPosition1", Tab::Position, nullptr, Kind::Caption,
     "Aspect Ratio Hidden Mode :", caption(0)},
    {"cmbAspectHidden", Tab::Position, nullptr, Kind::List, nullptr, field(0, kListWidth),
     &S::aspectHidden,
     " Here you can choose whether the widget is hidden by default in either landscape or "
     "portrait mode or not at all. This allows you to have certain widgets that do not obscure "
     "the screen in one mode or another. If you accidentally set it so you can't find it on "
     "screen then change the setting here to none."},
    {"lblPosition6", Tab::Position, nullptr, Kind::Label,
     "Hides the widget while the screen is in portrait or in landscape. If you cannot find the "
     "widget, set this to none.",
     note(390), nullptr,
     "Tablets only. Don't fiddle with this unless you really know what you are doing. Here you "
     "can choose whether this planet widget is hidden by default in either landscape or "
     "portrait mode or not at all. This option allows you to have certain widgets that do not "
     "obscure the screen in either landscape or portrait. If you accidentally set it so you "
     "can't find your widget on screen then change the setting here to NONE."},
    {"lblPosition2", Tab::Position, nullptr, Kind::Caption,
     "Widget Position by Percent:", caption(1050)},
    {"cmbWidgetPosition", Tab::Position, nullptr, Kind::List, nullptr, field(1050, kListWidth),
     &S::widgetPosition,
     "Tablets only. The widget can be positioned proportionally when switching between "
     "portrait/landscape. If you want to enable this, disable the options below."},
    {"lblPosition7", Tab::Position, nullptr, Kind::Label,
     "Tablets only: places the widget in proportion when the screen turns. Enabling it "
     "disables the locks below.",
     note(1440)},
    {"lblPosition3", Tab::Position, nullptr, Kind::Caption,
     "Widget Locked in Landscape:", caption(2100)},
    {"cmbWidgetLandscape", Tab::Position, nullptr, Kind::List, nullptr, field(2100, kListWidth),
     &S::widgetLandscape,
     "The widget can be locked into landscape mode, it ensures that the widget always appears "
     "where you want it to. Using the fields below, you can assign a default x/y position for "
     "Landscape mode. "},
    {"lblPosition4", Tab::Position, nullptr, Kind::Caption,
     "Landscape Left X pos :", caption(2520)},
    {"txtLandscapeHoffset", Tab::Position, nullptr, Kind::Text, nullptr, field(2520, kOffsetWidth),
     &S::landscapeHoffset,
     "Field to hold the horizontal offset for the widget position in landscape mode."},
    {"lblPosition5", Tab::Position, nullptr, Kind::Caption, "Landscape Top Y pos :", caption(2940)},
    {"txtLandscapeVoffset", Tab::Position, nullptr, Kind::Text, nullptr, field(2940, kOffsetWidth),
     &S::landscapeYoffset,
     "Field to hold the vertical offset for the widget position in landscape mode."},
    {"lblPosition8", Tab::Position, nullptr, Kind::Caption,
     "Widget Locked in Portrait:", caption(3540)},
    {"cmbWidgetPortrait", Tab::Position, nullptr, Kind::List, nullptr, field(3540, kListWidth),
     &S::widgetPortrait,
     "The widget can be locked into portrait mode, it ensures that the widget always appears "
     "where you want it to. Using the fields below, you can assign a default x/y position for "
     "portrait mode. "},
    {"lblPosition9", Tab::Position, nullptr, Kind::Caption, "Portrait Left X pos :", caption(3960)},
    {"txtPortraitHoffset", Tab::Position, nullptr, Kind::Text, nullptr, field(3960, kOffsetWidth),
     &S::portraitHoffset,
     "Field to hold the horizontal offset for the widget position in portrait mode."},
    {"lblPosition10", Tab::Position, nullptr, Kind::Caption, "Portrait Top Y pos :", caption(4380)},
    {"txtPortraitYoffset", Tab::Position, nullptr, Kind::Text, nullptr, field(4380, kOffsetWidth),
     &S::portraitYoffset,
     "Field to hold the vertical offset for the widget position in portrait mode."},
    {"lblPosition11", Tab::Position, nullptr, Kind::Label,
     "Positions are in pixels. A locked orientation puts the widget at its position whenever "
     "the screen has that orientation.",
     note(4800)},
    {"lblPosition12", Tab::Position, nullptr, Kind::Caption,
     "Position Lock :", caption(5460, kLine)},
    {"chkPreventDragging", Tab::Position, nullptr, Kind::CheckBox, "Widget Position Locked. *",
     field(5460, kFieldWidth, kLine), &S::preventDragging,
     "Checking this box turns off the ability to drag the program with the mouse. The locking "
     "in position effect takes place instantly."},
    {"lblPosition13", Tab::Position, nullptr, Kind::Label,
     "Stops the widget being dragged. Locking copies its position into the boxes of the "
     "current orientation.",
     note(5790)},

    // Development
    {"lblDebug", Tab::Development, nullptr, Kind::Caption, "Debug :", caption(0)},
    {"cmbDebug", Tab::Development, nullptr, Kind::List, nullptr, field(0, kListWidth), &S::debug,
     "Choose to set debug mode."},
    {"lblDevelopment1", Tab::Development, nullptr, Kind::Label,
     "Debug ON shows the menu's Edit Widget entry, which opens the editor below.", note(390)},
    {"fraDefaultEditor",
     Tab::Development,
     nullptr,
     Kind::Frame,
     nullptr,
     {0, 1020, kField + kFieldWidth, 1560}},
    {"lblDefaultEditor", Tab::Development, "fraDefaultEditor", Kind::Caption,
     "Default Editor :", caption(0)},
    {"txtDefaultEditor", Tab::Development, "fraDefaultEditor", Kind::Text, nullptr,
     field(0, kBrowsedWidth), &S::defaultEditor},
    {"btnDefaultEditor",
     Tab::Development,
     "fraDefaultEditor",
     Kind::Button,
     "...",
     {kBrowseLeft, 0, kBrowseWidth, kBox},
     nullptr,
     "Click to choose the program's source project file for editing. This works only when "
     "you have the program's source code."},
    {"lblDefaultEditorDescription", Tab::Development, "fraDefaultEditor", Kind::Label,
     "The path of the program's source project file. It works only when the source is on this "
     "computer and debug is ON.",
     note(390)},
    {"lblGitHub", Tab::Development, "fraDefaultEditor", Kind::LinkLabel,
     "Double-click here to visit Nerith's source code on GitHub.", note(1020, kLine)},
    {"lblDblClickCommand", Tab::Development, nullptr, Kind::Caption,
     "DblClick Command :", caption(2760)},
    {"txtDblClickCommand", Tab::Development, nullptr, Kind::Text, nullptr, field(2760),
     &S::dblClickCommand, "Enter a command for the gauge to operate when double-clicked."},
    {"lblDevelopment2", Tab::Development, nullptr, Kind::Label,
     "A command run when you double-click the planet, for example a program you use often.",
     note(3150)},
    {"lblOpenFile", Tab::Development, nullptr, Kind::Caption, "Open File :", caption(3810)},
    {"txtOpenFile", Tab::Development, nullptr, Kind::Text, nullptr, field(3810, kBrowsedWidth),
     &S::openFile, "Enter a particular file for the gauge to run or open when double-clicked."},
    {"btnOpenFile",
     Tab::Development,
     nullptr,
     Kind::Button,
     "...",
     {kBrowseLeft, 3810, kBrowseWidth, kBox},
     nullptr,
     "Click to select a particular file for the gauge to run or open when double-clicked."},
    {"lblDevelopment3", Tab::Development, nullptr, Kind::Label,
     "A file opened instead of the command when you press Shift before the double-click.",
     note(4200)},

    // Window
    {"lblWindow1", Tab::Window, nullptr, Kind::Caption, "Window Level :", caption(0)},
    {"cmbWindowLevel", Tab::Window, nullptr, Kind::List, nullptr, field(0, 3600), &S::windowLevel,
     "You can determine the window position here. Set to bottom to keep the widget below other "
     "windows."},
    {"lblWindow2", Tab::Window, nullptr, Kind::Label,
     "Keeps the widget below all other windows, among them, or on top of them.", note(390, kLine)},
    {"lblWindow3", Tab::Window, nullptr, Kind::Caption, "Opacity:", caption(945, kLine)},
    {"sliOpacity", Tab::Window, nullptr, Kind::Slider, nullptr, field(900, kFieldWidth, kSlider),
     &S::opacity,
     "Set the transparency of the program. Any change in opacity takes place instantly.", 20, 100},
    {"lblWindow4", Tab::Window, nullptr, Kind::Label,
     "How solid the planet looks, in percent from 20 to 100. A change takes place at once.",
     note(1410)},
    {"lblWindow5", Tab::Window, nullptr, Kind::Caption, "Hide Widget :", caption(2250, kLine)},
    {"chkWidgetHidden", Tab::Window, nullptr, Kind::CheckBox, "Hiding Widget *",
     field(2250, kFieldWidth, kLine), &S::widgetHidden},
    {"lblHidingTime", Tab::Window, nullptr, Kind::Caption, "Hiding :", caption(2640)},
    {"cmbHidingTime", Tab::Window, nullptr, Kind::List, nullptr, field(2640, kListWidth),
     &S::hidingTime, "Choose how long the widget stays hidden."},
    {"lblWindow6", Tab::Window, nullptr, Kind::Label,
     "Hides the widget now for the time chosen; untick the box to bring it back early.",
     note(3030)},
    {"lblWindow7", Tab::Window, nullptr, Kind::Caption, "Mouse :", caption(3690, kLine)},
    {"chkIgnoreMouse", Tab::Window, nullptr, Kind::CheckBox, "Ignore Mouse *",
     field(3690, kFieldWidth, kLine), &S::ignoreMouse,
     "Checking this box causes the program to ignore all mouse events."},
    {"lblWindow8", Tab::Window, nullptr, Kind::Label,
     "The widget can no longer be dragged or resized with the wheel; its right-click menu "
     "still works.",
     note(4020)},

    // About: placed in its captioned frame, which has no inner frame.
    {"lblAboutVersion", Tab::About, nullptr, Kind::Label, "Version", {240, 360, 900, kLine}},
    {"lblMajorVersion", Tab::About, nullptr, Kind::Label, "0", {1140, 360, 300, kLine}},
    {"lblVersionDot1", Tab::About, nullptr, Kind::Label, ".", {1440, 360, 90, kLine}},
    {"lblMinorVersion", Tab::About, nullptr, Kind::Label, "0", {1530, 360, 300, kLine}},
    {"lblVersionDot2", Tab::About, nullptr, Kind::Label, ".", {1830, 360, 90, kLine}},
    {"lblRevisionNum", Tab::About, nullptr, Kind::Label, "0", {1920, 360, 300, kLine}},
    // The cover lies over the text's scroll bar, inside the text's frame.
    {"txtAboutText", Tab::About, nullptr, Kind::AboutText, "About Nerith", {240, 900, 7935, 6435}},
    {"fraScrollbarCover", Tab::About, nullptr, Kind::Cover, nullptr, {7740, 915, 420, 6405}},
    {"btnDonate",
     Tab::About,
     nullptr,
     Kind::Button,
     "&Donate",
     {3905, 7620, 1000, 360},
     nullptr,
     "Buy me a Kofi! This button opens a browser window and connects to Kofi donation page"},
    {"btnFacebook",
     Tab::About,
     nullptr,
     Kind::Button,
     "&Facebook",
     {4995, 7620, 1000, 360},
     nullptr,
     "This will link you to our program users' group on Facebook."},
    {"btnUpdate",
     Tab::About,
     nullptr,
     Kind::Button,
     "&Update",
     {6085, 7620, 1000, 360},
     nullptr,
     "Here you can visit the update location where you can download new versions of the "
     "programs."},
    {"btnAboutDebugInfo",
     Tab::About,
     nullptr,
     Kind::Button,
     "Debug &Info.",
     {7175, 7620, 1000, 360},
     nullptr,
     "This gives access to the debugging tool"},

    // Under the content; their tops follow the tab shown.
    {"btnHelp",
     Tab::None,
     nullptr,
     Kind::Button,
     "Help",
     {240, 9880, 1320, 360},
     nullptr,
     "Open the help utility"},
    {"lblAsterix",
     Tab::None,
     nullptr,
     Kind::Label,
     "All controls marked with a * take effect immediately.",
     {1680, 9880, 4200, 420}},
    {"chkEnableResizing",
     Tab::None,
     nullptr,
     Kind::CheckBox,
     "Enable Corner Resize",
     {1680, 9880, 4200, 360},
     nullptr,
     "Provides an alternative method of supporting high DPI screens."},
    {"btnSave",
     Tab::None,
     nullptr,
     Kind::Button,
     "&Save",
     {5980, 9880, 1320, 360},
     nullptr,
     "Save the changes you have made to the preferences"},
    {"btnCancel",
     Tab::None,
     nullptr,
     Kind::Button,
     "&Close",
     {7350, 9880, 1320, 360},
     nullptr,
     "Close the utility"},
};

constexpr const char *kUpDown[] = {"up", "down"};
constexpr const char *kAspects[] = {"none", "portrait", "landscape"};
constexpr const char *kOnOff[] = {"disabled", "enabled"};
constexpr const char *kDebug[] = {"Debug OFF", "Debug ON"};
constexpr const char *kLevels[] = {"Keep below all other windows", "Normal",
                                   "Keep on top of other windows"};
constexpr const char *kHiding[] = {"1 minute",   "5 minutes",  "10 minutes",
                                   "20 minutes", "30 minutes", "I hour"};

const ListRow kLists[] = {
    {"cmbScrollWheelDirection", kUpDown}, {"cmbAspectHidden", kAspects},
    {"cmbWidgetPosition", kOnOff},        {"cmbWidgetLandscape", kOnOff},
    {"cmbWidgetPortrait", kOnOff},        {"cmbDebug", kDebug},
    {"cmbWindowLevel", kLevels},          {"cmbHidingTime", kHiding},
};

// Filling one control may change another (a list's handler enables or fills other controls),
// so the order is part of what the window does.
const FillStep kFillOrder[] = {
    {&S::gaugeFunctions},
    {&S::startup},
    {&S::gaugeSize},
    {&S::scrollWheelDirection},
    {&S::enableTooltips},
    {&S::enableBalloonTooltips},
    {&S::showTaskbar},
    {&S::enableSounds},
    {&S::debug},
    {&S::dblClickCommand},
    {&S::openFile},
    {&S::defaultEditor},
    {nullptr, FillSpecial::StoredFont},
    {&S::prefsFont},
    {&S::prefsFontSize},
    {&S::aspectHidden},
    {&S::widgetPosition},
    {nullptr, FillSpecial::SampleLockedPosition},
    {&S::widgetLandscape},
    {&S::widgetPortrait},
    {&S::landscapeHoffset},
    {&S::landscapeYoffset},
    {&S::portraitHoffset},
    {&S::portraitYoffset},
    {&S::windowLevel},
    {&S::ignoreMouse},
    {&S::preventDragging},
    {&S::opacity},
    {&S::widgetHidden},
    {&S::hidingTime},
};

const BalloonRow kBalloons[] = {
    {"chkEnableResizing", "Help on Resizing",
     "This allows you to resize the whole prefs window by dragging the bottom right corner of the "
     "window. It provides an alternative method of supporting high DPI screens.",
     &S::enableTooltips},
    {"txtPrefsFontCurrentSize", "Help on Setting the Font size Dynamically",
     "This is a read-only text box. It displays the current font as set when dynamic form "
     "resizing is enabled. Drag the right hand corner of the window downward and the form will "
     "auto-resize. This text box will display the resized font currently in operation for "
     "informational purposes only.",
     &S::enableBalloonTooltips},
};

const SettingField kSaveOrder[] = {
    &S::enableTooltips,
    &S::enableBalloonTooltips,
    &S::showTaskbar,
    &S::gaugeSize,
    &S::scrollWheelDirection,
    &S::gaugeFunctions,
    &S::planetSelection,
    &S::aspectHidden,
    &S::widgetPosition,
    &S::widgetLandscape,
    &S::widgetPortrait,
    &S::landscapeHoffset,
    &S::landscapeYoffset,
    &S::portraitHoffset,
    &S::portraitYoffset,
    &S::prefsFont,
    &S::prefsFontSize,
    &S::prefsFontItalics,
    &S::prefsFontColour,
    &S::windowLevel,
    &S::preventDragging,
    &S::opacity,
    &S::widgetHidden,
    &S::hidingTime,
    &S::ignoreMouse,
    &S::startup,
    &S::enableSounds,
    &S::lastSelectedTab,
    &S::debug,
    &S::dblClickCommand,
    &S::openFile,
    &S::defaultEditor,
    &S::maximiseFormX,
    &S::maximiseFormY,
};

} // namespace

std::span<const BalloonRow> balloonRows() {
    return kBalloons;
}

std::span<const SettingField> saveOrder() {
    return kSaveOrder;
}

std::span<const TabRow> tabRows() {
    return kTabs;
}

const TabRow &tabRow(Tab tab) {
    const auto row = std::find_if(std::begin(kTabs), std::end(kTabs),
                                  [tab](const TabRow &r) { return r.tab == tab; });
    Q_ASSERT(row != std::end(kTabs));
    return *row;
}

std::span<const ControlRow> controlRows() {
    return kControls;
}

const ControlRow *controlRow(const char *name) {
    const auto row =
        std::find_if(std::begin(kControls), std::end(kControls),
                     [name](const ControlRow &r) { return std::strcmp(r.name, name) == 0; });
    return row == std::end(kControls) ? nullptr : &*row;
}

namespace {
// The one control whose wording names the system it starts with.
bool startsWithSystem(const ControlRow &row) {
    return row.field == &Settings::startup;
}
} // namespace

QString controlCaption(const ControlRow &row) {
    if (startsWithSystem(row))
        return platform::startWithSystemCaption();
    return row.caption ? QString::fromUtf8(row.caption) : QString();
}

QString controlTooltip(const ControlRow &row) {
    if (startsWithSystem(row))
        return platform::startWithSystemTooltip();
    return row.tooltip ? QString::fromUtf8(row.tooltip) : QString();
}

std::span<const ListRow> listRows() {
    return kLists;
}

std::span<const FillStep> fillOrder() {
    return kFillOrder;
}

} // namespace nerith::prefs
