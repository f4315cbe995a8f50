#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The help balloons of the preferences window: a larger tip with a title and an icon that a
// frame shows while the mouse rests on it. One balloon exists at a time.
namespace nerith::modTooltips {

enum class TipIcon { None, Information };

struct TipOptions {
    TipIcon icon = TipIcon::Information;
    QColor textColour, backColour; // invalid: the system's
    bool centred = false;          // under the owner rather than under the pointer
    int wrapWidth = 50;            // characters
    int delayMs = 600;             // before it shows
    int displayMs = 7500;          // how long it stays
};

// Gives `owner` a balloon, shown while the mouse rests on it. Called on every move of the mouse
// over the owner: nothing happens unless the owner, text or title differ from the last call or
// no balloon exists.
void CreateToolTip(QWidget *owner, const QString &text, const QString &title,
                   const TipOptions &options = {});

// Removes the balloon, if there is one.
void DestroyToolTip();

// The balloon now, or null, and the window it belongs to.
QWidget *currentBalloon();
QWidget *balloonOwner();

// Breaks the lines of `text` that are longer than `width` characters at their last space
// within the width (or inside a word that has none), with CR LF. A width of 0 leaves the text
// as it is; a width below 40 is taken as 40, and written back.
void FormatTooltipText(QString &text, int &width);

} // namespace nerith::modTooltips
