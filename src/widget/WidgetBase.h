#pragma once

#include <optional>

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

namespace nerith {

class DrawingContext;
class WidgetForm;

// Mouse button and key masks as the widget events report them.
enum MouseButtonMask { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftMask { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
enum MouseKeysMask { kMkLeft = 1, kMkRight = 2, kMkShift = 4, kMkControl = 8, kMkMiddle = 16 };
// Key codes as the window's key event reports them; letters and digits are their own codes.
enum KeyCode {
    kKeyReturn = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyAlt = 18,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyF1 = 112,
    kKeyF5 = 116,
};

// What a widget does with the events of its base.
class WidgetEvents {
public:
    virtual ~WidgetEvents() = default;
    virtual void W_Paint(DrawingContext &CC, double xAbs, double yAbs, double dx_Aligned,
                         double dy_Aligned) = 0;
    virtual void W_MouseDown(int Button, int Shift) {
        (void)Button;
        (void)Shift;
    }
    virtual void W_MouseWheel(int MouseKeys, int Rotation, int LineOffset, double xAbs,
                              double yAbs) {
        (void)MouseKeys, (void)Rotation, (void)LineOffset, (void)xAbs, (void)yAbs;
    }
};

class WidgetBase;

// The widgets held by a form or by another widget, by key.
class WidgetCollection {
public:
    // Places `widget` at (x, y) with the given size and returns it.
    WidgetBase &add(WidgetBase &widget, const QString &key, int x, int y, int width, int height);
    void removeAll();
    const QList<WidgetBase *> &items() const { return items_; }

private:
    friend class WidgetForm;
    WidgetForm *form_ = nullptr;
    QList<WidgetBase *> items_;
};

// The base of every widget: its place on its form, its tooltip and the redraw request. The
// events go to the widget that owns the base.
class WidgetBase {
public:
    explicit WidgetBase(WidgetEvents &events)
        : events_(events) {}
    ~WidgetBase();
    WidgetBase(const WidgetBase &) = delete;
    WidgetBase &operator=(const WidgetBase &) = delete;

    WidgetEvents &events() { return events_; }
    // The form the widget stands on; null once it has been removed from it.
    WidgetForm *form() const { return form_; }
    const QString &key() const { return key_; }
    QRect geometry() const { return geometry_; }
    WidgetCollection &Widgets() { return widgets_; }

    // Asks for a paint event of this widget.
    void Refresh();

    // The part of the widget that its painting can cover, in its own pixels. The window is
    // only as large as what its widgets paint; a form whose widgets say nothing keeps its
    // whole size.
    void setPaintedArea(const QRectF &area);
    const std::optional<QRectF> &paintedArea() const { return paintedArea_; }

    // Empty text shows no tooltip.
    const QString &toolTip() const { return toolTip_; }
    void setToolTip(const QString &text) { toolTip_ = text; }

private:
    friend class WidgetCollection;
    friend class WidgetForm;
    WidgetEvents &events_;
    WidgetForm *form_ = nullptr;
    QString key_;
    QRect geometry_;
    std::optional<QRectF> paintedArea_;
    QString toolTip_;
    WidgetCollection widgets_;
};

} // namespace nerith
