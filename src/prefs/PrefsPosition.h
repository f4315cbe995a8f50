#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace nerith {

class planetPrefs;
class Placement;
struct WidgetContext;

namespace prefs {

// The window's place on the screen, in twips with its frame, kept in the settings so that it
// reopens where the user left it. While the window shows, its place is saved every ten seconds
// when it has changed, and once more when it unloads.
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
    // Centres again, with its frame, a window that was centred before it had one.
    void centreOnceFramed();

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
    // The axes on which the window was centred before its frame was known.
    bool centredX_ = false, centredY_ = false;
    // The place last written, so that an unchanged one is not written again.
    QString writtenX_, writtenY_;
};

} // namespace prefs
} // namespace nerith
