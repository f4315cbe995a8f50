#pragma once

#include <optional>

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QTimer>

#include "widget/LivingPlanet.h"
#include "widget/WidgetBase.h"

namespace nerith {

class SettingsStore;
class SystemServices;
struct WidgetContext;

// The planet: paints the picture at its zoom and opacity (the still one, or while the living
// planet is on the one rendered for this moment), zooms with Ctrl and the wheel about
// its middle (saving the new size and place once the wheel stops) and opens the menu on a right
// click. Dragging belongs to the window.
class cwPlanet : public QObject, public WidgetEvents {
    Q_OBJECT
public:
    explicit cwPlanet(const WidgetContext &context);
    ~cwPlanet() override;
    cwPlanet(const cwPlanet &) = delete;
    cwPlanet &operator=(const cwPlanet &) = delete;

    WidgetBase &Widget() { return W; }
    WidgetCollection &Widgets() { return W.Widgets(); }

    double Zoom() const { return zoom_; }
    void setZoom(double newValue);
    const QString &ZoomDirection() const { return zoomDirection_; }
    void setZoomDirection(const QString &newValue);
    double opacity() const { return opacity_; }
    void setOpacity(double newValue);
    bool Locked() const { return locked_; }
    void setLocked(bool newValue) { locked_ = newValue; }
    bool Hidden() const { return hidden_; }
    void setHidden(bool newValue);
    LivingPlanet &living() { return living_; }

    void Draw(DrawingContext &CC, double mOpacity);

    void W_Paint(DrawingContext &CC, double xAbs, double yAbs, double dx_Aligned,
                 double dy_Aligned) override;
    void W_MouseDown(int Button, int Shift) override;
    void W_MouseWheel(int MouseKeys, int Rotation, int LineOffset, double xAbs,
                      double yAbs) override;

    // A turn of the wheel saves the size, and the frame's place where the zoom moved it, in one
    // write once the wheel stops; this saves them at once, as the program does before it quits
    // or reloads and when a mouse button goes down on the planet.
    void flushZoom();

    // The opacity the planet shows at for the opacity setting (in percent): never below the
    // lowest the preferences offer, 20 %, or an invisible planet would still catch clicks.
    static double shownOpacity(const SettingsStore &store);

    // A plain disc that stands in for a planet picture that cannot be read, so that the
    // widget can still be seen and reached.
    static QImage plainPicture();

Q_SIGNALS:
    // A right click asks for the menu.
    void menuRequested();

private:
    void keepCentre(WidgetForm &form);

    SettingsStore &store_;
    SystemServices &services_;
    WidgetBase W;
    LivingPlanet living_;
    QTimer zoomSave_;
    bool zoomPending_ = false;
    // While the wheel turns, the planet's middle on the screen, kept exactly (frames stand at
    // whole pixels, and rounding at every line would let it drift), and where the zoom last put
    // the frame.
    std::optional<QPointF> zoomCentre_;
    std::optional<QPoint> zoomFrame_;
    double zoom_ = 0.1;
    QString zoomDirection_;
    double opacity_ = 0;
    bool locked_ = false;
    bool hidden_ = false;
};

} // namespace nerith
