#pragma once

#include <initializer_list>
#include <span>

#include <QString>

#include "settings/Settings.h"

namespace nerith {
class planetPrefs;
}

// The preferences window as data: its tabs and every control on them. Creating the controls,
// filling them from the settings, reading them back on Save, their handlers, tooltips,
// balloons and scaling all walk these tables, so everything about a control stands in its row
// of PrefsControlTable.inc.
namespace nerith::prefs {

enum class Tab { General, Config, Fonts, Sounds, Position, Development, Window, About, None };

// Every control by its name: the control table's rows define the names, so a misspelt one
// does not build.
enum class Ctl : int {
    None = -1,
#define NERITH_CONTROL(name, ...) name,
#include "prefs/PrefsControlTable.inc"
#undef NERITH_CONTROL
    Count
};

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

// What filling does just before it fills a control.
enum class Prelude {
    None,
    StoredFont,           // the window takes the stored font
    SampleLockedPosition, // a locked widget's position goes into its orientation's boxes
};

// When Save takes a control into its setting.
enum class ReadBack {
    Always,
    WhileDebugOn, // debug off, the editor's box shows an example, not the editor
};

// A help balloon: shown while the mouse rests on its window and its setting is "1".
struct Balloon {
    const char *title = nullptr;
    const char *text = nullptr;
    SettingField gate = nullptr;
};

// What a control does when it changes (a bound control, whether the user or the filling
// changed it), is clicked (a button, a check box without a setting) or is activated (a link).
using Handler = void (*)(planetPrefs &window);

struct ControlRow {
    Ctl id;
    const char *name;
    Tab tab = Tab::None;    // Tab::None: the row of buttons under the content
    Ctl parent = Ctl::None; // a Frame row, or None for the tab's inner frame
    Kind kind = Kind::Label;
    const char *caption = nullptr;      // nullptr: none of its own
    QString (*captionFrom)() = nullptr; // a caption that differs by platform
    const char *spokenName = nullptr;   // its name for assistive technology, where the
                                        // caption says too little ("...")
    TwipsRect rect = {};
    SettingField field = nullptr;                   // the setting it shows
    std::initializer_list<const char *> items = {}; // a list's items by index
    int minimum = 0, maximum = 0;                   // a slider's range
    int fillRank = 0;                               // its turn when the window is filled, from 1
    Prelude prelude = Prelude::None;
    ReadBack readBack = ReadBack::Always;
    Handler handler = nullptr;
    const char *tooltip = nullptr;      // what it shows while tooltips are on
    QString (*tooltipFrom)() = nullptr; // a tooltip that differs by platform
    bool keepsTooltip = false;          // its tooltip stays when tooltips are off
    Balloon balloon = {};
    bool hiddenAtStart = false;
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
    // The balloon of the tab's captioned frame and of its inner frame, each with its own gate.
    struct {
        const char *title, *text;
        SettingField outerGate, innerGate;
    } balloon;
};

// The eight tabs in the order of the button row, left to right.
std::span<const TabRow> tabRows();
const TabRow &tabRow(Tab tab);

// Every control on the tabs and under them, in the order they are created: tab by tab, each
// in reading order, then the bottom row. Creation order is the keyboard's order.
std::span<const ControlRow> controlRows();
const ControlRow &controlRow(Ctl id);

// The caption a row shows (empty for a control named by the caption row before it), and the
// tooltip it gets while tooltips are on.
QString controlCaption(const ControlRow &row);
QString controlTooltip(const ControlRow &row);

// The keys Save writes, in the order it writes them: every bound setting and the few without
// a control that Save writes back as they stand.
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
