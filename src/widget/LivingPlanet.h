#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QDeadlineTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include "widget/LivingAhead.h"

namespace nerith {

class RenderWorker;
class SurfaceMaps;
struct WidgetContext;

// The living planet. While on, the planet shows its face at the user's local time: a picture
// rendered from the baked maps on a thread of its own, for the size the planet is shown at in
// device pixels, and put into the image list, where the planet draws it as it draws the still
// one. Until the first is rendered the still picture shows.
//
// A picture is shown once a minute, rendered ahead of time so that the minute only has to show
// it (small ones several minutes ahead, so that the render thread wakes seldom), and one is
// rendered after a zoom once the wheel has settled and when the planet shows again. The
// minute's tick wakes the program once a minute, as the minute begins, and shows it. When the
// clock is set or the system wakes from sleep, the minute is read again at once. While the
// planet cannot be seen no timer runs; while off there is no thread, no map and no timer.
class LivingPlanet {
public:
    LivingPlanet(const WidgetContext &context, std::function<void()> repaint);
    ~LivingPlanet();
    LivingPlanet(const LivingPlanet &) = delete;
    LivingPlanet &operator=(const LivingPlanet &) = delete;

    bool isOn() const { return on_; }
    // Turning it off never waits for the render thread: a render looks for the stop between
    // rows, a loading of the maps between bands of rows.
    void setOn(bool on);
    // Whether the planet can be seen: a hidden planet is drawn fully transparent.
    void setShown(bool shown);

    // For the planet's paint at `deviceSize`: the key of the living picture to draw, or empty
    // text for the still one; and the render the paint calls for, if any.
    QString picture(QSize deviceSize);

    // The minute's tick and the end of a zoom; tests call them directly.
    const QTimer &minuteTimer() const { return minuteTimer_; }
    const QTimer &zoomSettled() const { return zoomSettled_; }
    void minuteTimer_Timer();
    void zoomSettled_Timer();
    bool hasThread() const { return worker_ != nullptr; }
    bool nextMinuteReady() const;
    // The pictures rendered so far and the bytes of those kept for the coming minutes, for the
    // tests and the benchmarks.
    quint64 renders() const { return renders_; }
    qsizetype aheadBytes() const { return ahead_.bytes(); }

    static QString pictureKey();

private:
    using Made = LivingMoment;
    struct Job {
        Made made;    // the first of its pictures
        int minutes;  // the pictures of that many minutes, one after another
        bool deliver; // shown when ready; otherwise kept for their minutes
        quint64 generation;
    };
    // The minute to show, at `size_`. Reading local time checks the zone's file, so the minute
    // is read again only when `reread` or once the one read last has ended.
    Made current(bool reread = false);
    bool takePrepared(const Made &wanted);
    void install(const Made &made, const QImage &image);
    void askAhead(const Made &shown);
    void post(const Job &job);
    void renderNow(const Made &made);
    void clockStepped();
    void armTick();
    void stopTicking();
    void reportMaps(bool missing, const QString &file);
    // On the render thread.
    void render(const Job &job, const std::atomic<bool> &stop);
    bool loadMaps(int level, quint64 generation, const std::atomic<bool> &stop);

    const WidgetContext &context_;
    std::function<void()> repaint_;
    QString mapsFolder_;
    bool on_ = false, shown_ = false, failed_ = false;
    // Bumped as it turns on or off: what an earlier thread sends is dropped.
    quint64 generation_ = 0;
    QSize size_;
    Made made_, inFlight_;
    // The minutes whose pictures have been asked for ahead, from `first` on.
    Made askedFirst_;
    qint64 askedLast_ = -1;
    QTimer minuteTimer_, zoomSettled_;
    qint64 minute_ = -1;
    QDeadlineTimer minuteEnds_; // expired: the minute is read at the first call

    LivingAhead ahead_;
    std::atomic<quint64> renders_ = 0;
    // The render thread's own.
    std::shared_ptr<const SurfaceMaps> maps_;

    // The context of what the render thread sends back; the thread goes first.
    QObject replies_;
    std::unique_ptr<RenderWorker> worker_;
};

} // namespace nerith
