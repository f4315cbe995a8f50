#include "widget/WidgetForm.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QShowEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include "system/Platform.h"
#include "system/WindowSystem.h"
#include "widget/DrawingContext.h"

namespace nerith {

WidgetForm::WidgetForm(ImageList &images, WindowSystem &windowSystem, const QString &caption,
                       int width, int height)
    : images_(images)
    , windowSystem_(windowSystem)
    , frameSize_(width, height) {
    widgets_.form_ = this;
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A desktop widget is rarely the active window; its tooltip shows all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(caption);
    setFixedSize(width, height);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    applyWindowFlags();
    showingDesktopWatch_ =
        windowSystem_.watchShowingDesktop([this](bool showing) { setDesktopShowing(showing); });
}

WidgetForm::~WidgetForm() {
    for (WidgetBase *w : widgets_.items())
        w->form_ = nullptr;
}

void WidgetForm::setTaskbarButton(bool shown) {
    if (taskbarButton_ == shown)
        return;
    taskbarButton_ = shown;
    applyWindowFlags();
}

void WidgetForm::setStackingLevel(StackingLevel level) {
    if (stackingLevel_ == level) {
        // Normal still raises the window to the top of the ordinary band.
        if (level == StackingLevel::Normal && isVisible())
            raise();
        return;
    }
    stackingLevel_ = level;
    applyWindowFlags();
    if (level == StackingLevel::Normal && isVisible())
        raise();
}

void WidgetForm::setDesktopShowing(bool showing) {
    if (desktopShowing_ == showing)
        return;
    desktopShowing_ = showing;
    if (stackingLevel_ != StackingLevel::Bottom)
        return;
    applyWindowFlags();
    // The desktop window was raised in the same band a moment before.
    if (showing && isVisible())
        raise();
}

void WidgetForm::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    flags |= windowSystem_.taskbarFlags(taskbarButton_);
    const StackingLevel shown = stackingLevel_ == StackingLevel::Bottom && desktopShowing_
                                    ? StackingLevel::Top
                                    : stackingLevel_;
    if (shown == StackingLevel::Bottom)
        flags |= Qt::WindowStaysOnBottomHint;
    else if (shown == StackingLevel::Top)
        flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags of the live window keeps it where it is instead of re-creating it.
    if (QWindow *window = windowHandle()) {
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
        create(); // the taskbar states below belong to the native window
    }
    applyDesktopHints();
    // A window on its way to the screen may be taken over by the window manager with the
    // states it had a moment before: told again once it shows (see paintEvent).
    hintsToConfirm_ = true;
}

void WidgetForm::Move(int left, int top) {
    place_ = QPoint(left, top);
    goTo(place_);
}

void WidgetForm::standAt(QPoint position) {
    goTo(position);
}

void WidgetForm::goTo(QPoint position) {
    asked_ = position;
    frame_ = asked_;
    placeNativeWindow();
}

void WidgetForm::placeNativeWindow() {
    // Enough for the reports of a fast turn of the wheel to come back late.
    constexpr qsizetype kRemembered = 64;
    const QPoint native = frame_ + origin_;
    requested_.removeOne(native);
    requested_.append(native);
    if (requested_.size() > kRemembered)
        requested_.removeFirst();
    move(native);
}

void WidgetForm::showEvent(QShowEvent *e) {
    placing_ = true;
    QWidget::showEvent(e);
}

void WidgetForm::moveEvent(QMoveEvent *e) {
    QWidget::moveEvent(e);
    // A position the program asked for, reported now or late, leaves the frame where the
    // program put it; any other comes from the window manager, and the frame follows it.
    if (requested_.contains(e->pos()))
        return;
    frame_ = e->pos() - origin_;
    // Some window managers place a new window by their own rules (fully on screen, off the
    // panels) whatever position it asks for. Asked once more after the map, they let it stand
    // where the user left it; one that refuses again has the last word on where it stands, but
    // not on the place the user chose.
    if (placing_ && framePosition() != asked_) {
        placing_ = false;
        goTo(asked_);
        return;
    }
    Q_EMIT movedByOthers();
}

void WidgetForm::applyDesktopHints() {
    QWindow &window = *windowHandle();
    windowSystem_.setWidgetWindowType(window, stackingLevel_ != StackingLevel::Normal,
                                      taskbarButton_);
    windowSystem_.setTaskbarEntry(window, taskbarButton_);
    windowSystem_.showOnAllWorkspaces(window);
}

void WidgetForm::Unload() {
    // The handlers stay assigned, since one of them may be running this very unload; the
    // flag keeps them from being called again.
    unloaded_ = true;
    widgets_.removeAll();
    hide();
    deleteLater();
}

void WidgetForm::widgetsChanged() {
    covered_.clear();
    fitToContent();
    update();
}

void WidgetForm::repaint(const QRect &frameRect) {
    update(frameRect.translated(-origin_));
}

void WidgetForm::fitToContent() {
    QRectF painted;
    bool declared = false;
    for (const WidgetBase *w : widgets_.items()) {
        if (const std::optional<QRectF> &area = w->paintedArea()) {
            painted |= area->translated(w->geometry().topLeft());
            declared = true;
        }
    }
    const QRect frame(QPoint(0, 0), frameSize_);
    // Whole pixels that hold every painted one; at least one, so that the window exists.
    QRect content = declared ? painted.toAlignedRect() & frame : frame;
    if (content.isEmpty())
        content = QRect(0, 0, 1, 1);
    if (content == contentRect())
        return;
    origin_ = content.topLeft();
    setFixedSize(content.size());
    placeNativeWindow();
}

void WidgetForm::forgetWidget(WidgetBase *widget) {
    widgets_.items_.removeAll(widget);
    covered_.remove(widget);
}

WidgetBase *WidgetForm::widgetAt(QPointF framePos) const {
    const QList<WidgetBase *> &items = widgets_.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->geometry().contains(framePos.toPoint()))
            return *it;
    }
    return nullptr;
}

void WidgetForm::paintEvent(QPaintEvent *e) {
    // Told again once the picture is on its way: asking the X server first would hold it back.
    if (hintsToConfirm_ && windowHandle()) {
        hintsToConfirm_ = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (windowHandle() && !unloaded_)
                    applyDesktopHints();
            },
            Qt::QueuedConnection);
    }
    QPainter painter(this);
    painter.translate(-origin_);
    const QRect dirty = e->rect().translated(origin_);
    for (WidgetBase *w : widgets_.items()) {
        const QRect g = w->geometry();
        if (!g.intersects(dirty))
            continue;
        painter.save();
        painter.translate(g.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), g.size()));
        DrawingContext cc(painter, images_);
        w->events().W_Paint(cc, g.x(), g.y(), g.width(), g.height());
        covered_[w] = cc.coveredRegion().translated(origin_) & g;
        painter.restore();
    }
    updateInputRegion();
}

void WidgetForm::updateInputRegion() {
    QRegion region;
    for (const QRegion &r : std::as_const(covered_))
        region += r;
    // An empty region would mean "no region" and make the whole window catch the mouse; one
    // transparent corner pixel keeps a fully transparent window click-through.
    if (region.isEmpty())
        region = QRegion(QRect(origin_, QSize(1, 1)));
    if (region == inputRegion_)
        return;
    inputRegion_ = region;
    // The platform may repaint when the region changes; never change it inside a paint.
    if (!inputRegionPending_) {
        inputRegionPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                inputRegionPending_ = false;
                if (unloaded_)
                    return;
                const QRegion inWindow = inputRegion_.translated(-origin_);
                if (windowHandle() && windowSystem_.setInputRegion(*windowHandle(), inWindow))
                    return;
                // Without an input shape the mask clips the drawing too: what was painted while
                // an old, smaller one stood is painted again.
                setMask(inWindow);
                update();
            },
            Qt::QueuedConnection);
    }
}

bool WidgetForm::event(QEvent *e) {
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        WidgetBase *w = widgetAt(framePos(help->pos()));
        if (w && !w->toolTip().isEmpty())
            QToolTip::showText(help->globalPos(), w->toolTip(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void WidgetForm::mousePressEvent(QMouseEvent *e) {
    placing_ = false;
    // Only the painted pixels take presses; one handed on from elsewhere may fall beside them.
    const QPointF at = framePos(e->position());
    if (!inputRegion_.isEmpty() && !inputRegion_.contains(at.toPoint()))
        return;
    // The window's own handlers see every press as a move without a button first, so a drag
    // always starts from the pressed point even when no hover move came before it.
    const QPointF local = e->globalPosition() - QPointF(framePosition());
    if (!unloaded_)
        Q_EMIT mouseMoved(0, shiftMask(e->modifiers()), local.x(), local.y());
    if (WidgetBase *w = widgetAt(at))
        w->events().W_MouseDown(buttonMask(e->button()), shiftMask(e->modifiers()));
}

void WidgetForm::mouseMoveEvent(QMouseEvent *e) {
    // Positions are taken from the pointer's screen position and the window's position as last
    // set, so a drag stays exact while the window manager has not caught up with a move yet.
    const QPointF local = e->globalPosition() - QPointF(framePosition());
    if (!unloaded_)
        Q_EMIT mouseMoved(buttonMask(e->buttons()), shiftMask(e->modifiers()), local.x(),
                          local.y());
}

void WidgetForm::mouseReleaseEvent(QMouseEvent *e) {
    const QPointF at = framePos(e->position());
    if (!unloaded_)
        Q_EMIT mouseReleased(buttonMask(e->button()), shiftMask(e->modifiers()), at.x(), at.y());
}

void WidgetForm::mouseDoubleClickEvent(QMouseEvent *e) {
    // A second press of another button within the double-click time is a press like any
    // other: a right button must open the menu, never run the command.
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    if (!unloaded_)
        Q_EMIT doubleClicked();
}

void WidgetForm::wheelEvent(QWheelEvent *e) {
    WidgetBase *w = widgetAt(framePos(e->position()));
    if (!w)
        return;
    // One line is 120 eighths of a degree; finer wheels add up until a line is reached.
    // Turning the wheel towards the user gives positive lines.
    wheelRemainder_ -= e->angleDelta().y();
    const int lines = wheelRemainder_ / 120;
    wheelRemainder_ -= lines * 120;
    if (lines == 0)
        return;
    int mouseKeys = 0;
    const Qt::MouseButtons b = e->buttons();
    const Qt::KeyboardModifiers m = e->modifiers();
    mouseKeys |= (b & Qt::LeftButton) ? kMkLeft : 0;
    mouseKeys |= (b & Qt::RightButton) ? kMkRight : 0;
    mouseKeys |= (b & Qt::MiddleButton) ? kMkMiddle : 0;
    mouseKeys |= (m & Qt::ShiftModifier) ? kMkShift : 0;
    mouseKeys |= (m & Qt::ControlModifier) ? kMkControl : 0;
    w->events().W_MouseWheel(mouseKeys, -e->angleDelta().y(), lines, e->globalPosition().x(),
                             e->globalPosition().y());
}

void WidgetForm::keyPressEvent(QKeyEvent *e) {
    if (!unloaded_)
        Q_EMIT keyPressed(keyCode(*e), shiftMask(e->modifiers()));
}

bool WidgetForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result) {
    if (stackingLevel_ == StackingLevel::Bottom)
        platform::keepAtBottom(eventType, message);
    if (QWindow *window = windowHandle())
        windowSystem_.refuseAttention(*window, eventType, message);
    return QWidget::nativeEvent(eventType, message, result);
}

void WidgetForm::closeEvent(QCloseEvent *e) {
    if (unloaded_ || !isSignalConnected(QMetaMethod::fromSignal(&WidgetForm::closeRequested))) {
        QWidget::closeEvent(e);
        return;
    }
    e->ignore();
    Q_EMIT closeRequested();
}

int buttonMask(Qt::MouseButtons buttons) {
    return ((buttons & Qt::LeftButton) ? kLeftButton : 0) |
           ((buttons & Qt::RightButton) ? kRightButton : 0) |
           ((buttons & Qt::MiddleButton) ? kMiddleButton : 0);
}

int shiftMask(Qt::KeyboardModifiers modifiers) {
    return ((modifiers & Qt::ShiftModifier) ? kShiftMask : 0) |
           ((modifiers & Qt::ControlModifier) ? kCtrlMask : 0) |
           ((modifiers & Qt::AltModifier) ? kAltMask : 0);
}

int keyCode(const QKeyEvent &event) {
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kKeyF1 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the same codes as the letters and digits themselves
    static const QHash<int, int> kOthers = {
        {Qt::Key_Shift, kKeyShift},   {Qt::Key_Control, kKeyControl}, {Qt::Key_Alt, kKeyAlt},
        {Qt::Key_Escape, kKeyEscape}, {Qt::Key_Return, kKeyReturn},   {Qt::Key_Enter, kKeyReturn},
        {Qt::Key_Space, kKeySpace},
    };
    return kOthers.value(key, 0);
}

} // namespace nerith
