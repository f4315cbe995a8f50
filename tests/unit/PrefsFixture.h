#pragma once

#include <QApplication>
#include <QMouseEvent>

#include "AppFixture.h"
#include "prefs/Preferences.h"
#include "prefs/PrefsBinder.h"
#include "prefs/PrefsFonts.h"
#include "prefs/PrefsHelp.h"
#include "prefs/PrefsLive.h"
#include "prefs/PrefsPosition.h"
#include "prefs/PrefsResize.h"
#include "prefs/PrefsTheme.h"
#include "prefs/TextFit.h"
#include "prefs/planetPrefs.h"

namespace nerith::test {

// The widget started with its preferences window loaded (hidden, as a reload of the window
// leaves it), on the build's staged program folder with its pictures and texts.
class PrefsFixture : public AppFixture {
protected:
    App &startWith(QStringList lines = {}) {
        if (!lines.join(u'\n').contains(QLatin1String("firstTimeRun=")))
            lines << QStringLiteral("firstTimeRun=false");
        writeSettings(lines);
        App &a = start();
        a.preferences().load();
        return a;
    }
    planetPrefs &prefs() { return *app->preferences().window(); }
    // Whether the window's font fits every box of the design, so that the layout is the design's
    // own. Under Wine the stand-ins for the Windows fonts are wider, and the layout is fitted.
    bool designFitsTheFont() {
        for (const prefs::TabRow &row : prefs::tabRows()) {
            if (prefs().textFit().frameHeight(row.tab) != row.fixedHeight)
                return false;
        }
        return prefs().textFit().widthGrowth() == 0 && prefs().textFit().bottomRowGrowth() == 0;
    }
    template <typename T> T *control(prefs::Ctl id) { return prefs().control<T>(id); }
    static const char *nameOf(prefs::Ctl id) { return prefs::controlRow(id).name; }
    QWidget *control(prefs::Ctl id) { return prefs().control(id); }
    // A control's place in twips, within its container.
    prefs::TwipsRect twips(prefs::Ctl id) { return prefs().twips().rect(control(id)); }

    // The error messages shown so far.
    QStringList reports() const {
        QStringList texts;
        for (const auto &m : fake.messages)
            texts << m.text;
        return texts;
    }

    static void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton) {
        mouse(widget, QEvent::MouseButtonPress, button, button);
    }
    static void release(QWidget *widget, Qt::MouseButton button = Qt::LeftButton) {
        mouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton);
    }
    static void mouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        const QPointF centre = QRectF(widget->rect()).center();
        QMouseEvent event(type, centre, widget->mapToGlobal(centre), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

} // namespace nerith::test
