#pragma once

#include <optional>

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

namespace nerith {

class planetPrefs;
class Placement;
struct WidgetContext;

namespace prefs {

// The window's place on the screen, in twips with its frame, kept in the settings so that it
// reopens where the user left it. Its place is saved once it has shown or moved and come to
// rest, when it changed, and once more when it unloads.
class PrefsPosition : public QObject {
    Q_OBJECT
public:
    PrefsPosition(planetPrefs &window, WidgetContext &context, Placement &placement);

    void readPrefsPosition();
    void writePrefsPosition();
    // A loading of the window writes its place afresh.
    void forgetWritten();

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    // Puts the window in the middle of the primary screen on the axes asked for.
    void centre(bool across, bool down);
    // Puts the window's right edge this many twips left of `twips`, and keeps it there once the
    // window manager's frame is known.
    void standLeftOf(int twips, int gap);
    // Brings the window's frame wholly into the work area of its screen, moving it up or left as
    // far as needed but never its title bar above the top.
    void keepOnScreen();
    // The window was shown: what was asked of its place is asked again with its frame, once
    // the window manager has given it one.
    void shown();
    // The height the window's inside may take: its screen's work area without the frame.
    int clientHeightRoom() const;

    // The window's own events: it moved, showed or hid.
    void moved();
    void startTimerIfShown();
    void stopTimer() { positionTimer_.stop(); }
    bool saving() const { return positionTimer_.isActive(); }
    const QTimer &positionTimer() const { return positionTimer_; }

private:
    planetPrefs &window_;
    WidgetContext &context_;
    Placement &placement_;
    QTimer positionTimer_;
    void placeOnceFramed();
    bool framed() const;
    QMargins frameMargins() const;
    // The window with its frame, known or expected.
    QRect outerFrame() const;
    QRect workArea() const;

    // The axes on which the window was centred, and the edge it stands left of, asked before
    // its frame was known.
    bool centredX_ = false, centredY_ = false;
    std::optional<std::pair<int, int>> leftOf_;
    bool awaitingFrame_ = false;
    // The place last written, so that an unchanged one is not written again.
    QString writtenX_, writtenY_;
};

// Where a frame must go to stand wholly in one of the work areas: the one that holds most of
// it, or the nearest. A frame larger than its area keeps its top-left corner in it.
QPoint keptInArea(const QRect &frame, const QList<QRect> &areas);

} // namespace prefs
} // namespace nerith
