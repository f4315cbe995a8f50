#pragma once

#include <functional>
#include <memory>

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QRegion>
#include <QWidget>

#include "widget/WidgetBase.h"

namespace nerith {

class ImageList;
class WindowSystem;

enum class StackingLevel { Bottom, Normal, Top };

// A borderless top-level window whose pixels carry their own alpha; it paints its widgets and
// hands them their mouse events. Only the pixels its widgets cover catch the mouse, so clicks
// on the transparent rest reach the windows below.
//
// The form has a frame of a fixed size, in whose pixels its position, its widgets and every
// mouse position are given. The native window covers only the part of the frame that the
// widgets paint (see WidgetBase::setPaintedArea), and moves and grows with it: the frame's
// position stays where it was. A small window costs the window system less, and window
// managers do not push it away from the screen's edges.
class WidgetForm : public QWidget {
    Q_OBJECT
public:
    WidgetForm(ImageList &images, WindowSystem &windowSystem, const QString &caption, int width,
               int height);
    ~WidgetForm() override;

    WidgetCollection &Widgets() { return widgets_; }

    // The frame's position and size on screen; the native window's place follows. The
    // position is where the program put the frame, or where the window manager put the window
    // when it moved it by itself.
    int Left() const { return frame_.x(); }
    int Top() const { return frame_.y(); }
    QPoint framePosition() const { return frame_; }
    QSize frameSize() const { return frameSize_; }
    // The frame's place: where the user put it (a drag, a zoom, the saved position, the
    // orientation's offsets). Move puts the frame at a new place; standAt shows it elsewhere for
    // now, as on screens too small for its place, which it keeps for when they allow it again.
    QPoint place() const { return place_; }
    void Move(int left, int top);
    void standAt(QPoint position);
    // The part of the frame that the native window covers.
    QRect contentRect() const { return QRect(origin_, size()); }

    // Asks for a paint of a rectangle of the frame.
    void repaint(const QRect &frameRect);
    // The pixels of the frame that catch the mouse.
    const QRegion &inputRegion() const { return inputRegion_; }

    // Applies the taskbar button and the stacking level to the live window.
    void setTaskbarButton(bool shown);
    void setStackingLevel(StackingLevel level);
    bool taskbarButton() const { return taskbarButton_; }
    StackingLevel stackingLevel() const { return stackingLevel_; }
    // While the window manager shows the desktop, a form kept below stands in the "keep above"
    // band, where window managers that raise their desktop window over the rest leave it seen.
    void setDesktopShowing(bool showing);

    // Hides the window, forgets its widgets and stops its handlers; the form is deleted later,
    // so that an event handler of its own may unload it.
    void Unload();

    void widgetsChanged();
    void forgetWidget(WidgetBase *widget);

Q_SIGNALS:
    // The window's own events, with button and modifier masks as the widgets get them.
    void mouseMoved(int button, int shift, double x, double y);
    void mouseReleased(int button, int shift, double x, double y);
    void doubleClicked();
    void keyPressed(int keyCode, int shift);
    // The desktop asks to close the window (Alt+F4, say). Unanswered, the window only hides;
    // a receiver may unload this very form.
    void closeRequested();
    // The window manager moved the window by itself once it was placed: the user moved it
    // through the window manager, or the window manager kept it on screens that changed. The
    // frame's place is as it was.
    void movedByOthers();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    WidgetBase *widgetAt(QPointF framePos) const;
    QPointF framePos(QPointF windowPos) const { return windowPos + QPointF(origin_); }
    void applyWindowFlags();
    // What the window manager needs beyond the flags: the type, taskbar and workspace states.
    void applyDesktopHints();
    void fitToContent();
    // Shows the frame at `position` without touching its place.
    void goTo(QPoint position);
    void placeNativeWindow();
    void updateInputRegion();

    ImageList &images_;
    WindowSystem &windowSystem_;
    QSize frameSize_;
    QPoint origin_; // where the native window starts in the frame
    QPoint frame_;  // the frame's position on screen
    QPoint place_;  // where the user put it
    // The native positions asked for lately: the window system reports each one back, some of
    // them after later requests, and only a position not among them is a move by another hand.
    QList<QPoint> requested_;
    WidgetCollection widgets_;
    QHash<const WidgetBase *, QRegion> covered_;
    QRegion inputRegion_;
    bool inputRegionPending_ = false;
    // An unloaded form only waits for its deletion: nothing queued for its window runs, since the
    // services it would call may be gone before the deletion comes round.
    bool unloaded_ = false;
    bool taskbarButton_ = false;
    bool hintsToConfirm_ = false;
    // Where the frame was last asked to stand, and whether a move by the window manager as it
    // maps the window is still to be undone.
    QPoint asked_;
    bool placing_ = false;
    StackingLevel stackingLevel_ = StackingLevel::Normal;
    bool desktopShowing_ = false;
    std::unique_ptr<QAbstractNativeEventFilter> showingDesktopWatch_;
    int wheelRemainder_ = 0;
};

// The mask of mouse buttons, of Shift/Ctrl/Alt and the key code that the widget events report
// for Qt's values.
int buttonMask(Qt::MouseButtons buttons);
int shiftMask(Qt::KeyboardModifiers modifiers);
int keyCode(const QKeyEvent &event);

} // namespace nerith
