#include "placement/Orientation.h"

#include <limits>

#include "app/App.h"
#include "settings/NumericValue.h"
#include "system/SystemServices.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::Module, "modMain"};
}
constexpr int kLeftMargin = 10;
constexpr int kEdgeAllowance = 50;
constexpr int kEdgeReturn = 150;

long long squaredDistance(QPoint p, const QRect &r) {
    const long long dx = p.x() < r.left()    ? r.left() - p.x()
                         : p.x() > r.right() ? p.x() - r.right()
                                             : 0;
    const long long dy = p.y() < r.top()      ? r.top() - p.y()
                         : p.y() > r.bottom() ? p.y() - r.bottom()
                                              : 0;
    return dx * dx + dy * dy;
}
} // namespace

QPoint keptOnScreen(QPoint topLeft, const QList<QRect> &screens) {
    if (screens.isEmpty())
        return topLeft;
    QRect home = screens.first();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect &r : screens) {
        const long long d = squaredDistance(topLeft, r);
        if (d < best) {
            best = d;
            home = r;
        }
    }
    QPoint p = topLeft;
    if (p.x() < home.left())
        p.setX(home.left() + kLeftMargin);
    if (p.y() < home.top())
        p.setY(home.top());
    const int right = home.left() + home.width(), bottom = home.top() + home.height();
    if (p.x() > right - kEdgeAllowance)
        p.setX(right - kEdgeReturn);
    if (p.y() > bottom - kEdgeAllowance)
        p.setY(bottom - kEdgeReturn);
    return p;
}

void mainScreen(App &app) {
    ErrorTrap(app.services(), site("mainScreen")).step([&] {
        WidgetForm *form = app.widgetWindows() ? app.widgetWindows()->planetForm() : nullptr;
        cwPlanet *planet = app.planetWidget();
        if (!form || !planet)
            return;
        const Settings &s = app.settings;
        const ScreenMeasures &m = app.screen;
        app.aspectRatio = m.screenWidthPixels > m.screenHeightPixels ? QStringLiteral("landscape")
                                                                     : QStringLiteral("portrait");
        auto offset = [](const QString &text) { return wholeNumber(numericValue(text)); };
        if (app.aspectRatio == u"landscape") {
            if (s.widgetLandscape == u"1" && !s.landscapeHoffset.isEmpty())
                form->Move(offset(s.landscapeHoffset), offset(s.landscapeYoffset));
            if (s.aspectHidden == u"2")
                planet->setOpacity(0);
        } else {
            if (s.widgetPortrait == u"1")
                form->Move(offset(s.portraitHoffset), offset(s.portraitYoffset));
            if (s.aspectHidden == u"1")
                planet->setOpacity(0);
        }
        // The orientation rules above follow the primary screen; keeping the window on the
        // screen that holds it lets a widget live on a second monitor.
        const QPoint kept =
            keptOnScreen(QPoint(form->Left(), form->Top()), app.services().screenGeometries());
        form->Move(kept.x(), kept.y());
        planet->Widget().Refresh();
    });
}

void rotationTimer_Timer(App &app) {
    ErrorTrap trap(app.services(), site("rotationTimer_Timer"));
    ScreenMeasures &m = app.screen;
    QList<QRect> screens;
    trap.step([&] {
        const QSize size = app.services().primaryScreenSize();
        m.screenHeightPixels = size.height();
        m.screenWidthPixels = size.width();
        screens = app.services().screenGeometries();
    });
    trap.step([&] {
        if (m.oldScreenHeightPixels != m.screenHeightPixels ||
            m.oldScreenWidthPixels != m.screenWidthPixels || m.oldScreens != screens) {
            mainScreen(app);
            m.oldScreenHeightPixels = m.screenHeightPixels;
            m.oldScreenWidthPixels = m.screenWidthPixels;
            m.oldScreens = screens;
        }
    });
}

} // namespace nerith
