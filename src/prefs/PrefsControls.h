#pragma once

#include <span>

#include "settings/Settings.h"

// The preferences window as data: its tabs and every control on them. Creating the controls,
// filling them from the settings, reading them back on Save, their tooltips and their scaling
// all walk these tables, so a control is added in one place.
namespace nerith::prefs {

enum class Tab { General, Config, Fonts, Sounds, Position, Development, Window, About, None };

// What a control is. A bound control is filled from its setting and read back by its kind: a
// check box as its state ("0", "1", or "2" for greyed), a list as its selected index, a slider
// as its value, a text box as its text, each in decimal.
enum class Kind {
    Caption,   // a label naming the control of the next row, right-aligned beside it
    Label,     // descriptive text
    LinkLabel, // text that opens a web page on a double-click or Enter
    Frame,     // a borderless container
    Cover,     // a plain patch that hides what lies under it
    CheckBox,
    List, // a drop-down list of fixed items
    Slider,
    Text,         // a one-line text box
    ReadOnlyText, // a one-line text box filled by a dialog, not by typing
    AboutText,    // the multi-line text of the About tab; its caption only names it
    Button,
};

// A rectangle in twips (1/1440 inch), within the control's container.
struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipsRect &) const = default;
};

struct ControlRow {
    const char *name;
    Tab tab;            // Tab::None: the row of buttons under the content
    const char *parent; // a Frame row's name, or nullptr for the tab's inner frame
    Kind kind;
    const char *caption; // nullptr: none of its own
    TwipsRect rect;
    SettingField field = nullptr;
    const char *tooltip = nullptr; // what setPrefsTooltips gives it; nullptr: none
    int minimum = 0, maximum = 0;  // a slider's range
};

// The gate of a balloon: the setting that must be "1" for it to show.
struct Balloon {
    const char *title;
    const char *text;
    SettingField outerGate; // for the tab's captioned frame
    SettingField innerGate; // for its inner frame
};

struct TabRow {
    Tab tab;
    const char *name; // as Settings.lastSelectedTab holds it
    const char *frame, *frameCaption, *innerFrame;
    const char *button, *picture, *pressedPicture, *buttonLabel, *buttonCaption;
    const char *iconStem; // the icon files' names begin with it
    int fixedHeight;      // the content frame's height with corner resizing off
    int buttonLeft, buttonWidth;
    int pressedDrop; // how much lower the pressed picture sits than the normal one
    const char *pictureTooltip, *pressedTooltip;
    Balloon balloon;
};

// The eight tabs in the order of the button row, left to right.
std::span<const TabRow> tabRows();
const TabRow &tabRow(Tab tab);

// Every control on the tabs and under them, in the order they are created: tab by tab, each
// in reading order, then the bottom row. Creation order is the keyboard's order.
std::span<const ControlRow> controlRows();
const ControlRow *controlRow(const char *name);

// The caption a row shows (empty for a control named by the caption row before it), and the
// tooltip it gets while tooltips are on.
QString controlCaption(const ControlRow &row);
QString controlTooltip(const ControlRow &row);

// The drop-down lists with their items by index, in the order they are filled.
struct ListRow {
    const char *name;
    std::span<const char *const> items;
};
std::span<const ListRow> listRows();

// The order in which the controls are filled from the settings. A step that is not a control
// (a field of nullptr) is named by `special`.
enum class FillSpecial { None, StoredFont, SampleLockedPosition };
struct FillStep {
    SettingField field;
    FillSpecial special = FillSpecial::None;
};
std::span<const FillStep> fillOrder();

// The help balloons of single controls (those of the tabs' frames are in the tab table).
struct BalloonRow {
    const char *control;
    const char *title;
    const char *text;
    SettingField gate;
};
std::span<const BalloonRow> balloonRows();

// The keys Save writes, in the order it writes them.
std::span<const SettingField> saveOrder();

// The window's design.
inline constexpr int kDesignClientWidth = 8970;
inline constexpr int kDesignClientHeight = 10440;
inline constexpr int kContentTop = 1150;
inline constexpr int kContentLeft = 240;
inline constexpr int kButtonRowTop = -15;
inline constexpr int kButtonHeight = 1140;
inline constexpr int kPictureSide = 600;
inline constexpr int kPictureTop = 120;
// The inner frame of a tab within its captioned frame.
inline constexpr int kInnerLeft = 120, kInnerTop = 255, kInnerRightMargin = 120,
                     kInnerBottomMargin = 60;

} // namespace nerith::prefs
