#include "widget/LivingPlanet.h"

#include <cstdio>

#include <QDir>

#include "system/SystemServices.h"
#include "system/WallClock.h"
#include "widget/ImageList.h"
#include "widget/LivingRenderer.h"
#include "widget/PlanetShading.h"
#include "widget/RenderWorker.h"
#include "widget/SurfaceMapFormat.h"
#include "widget/SurfaceMaps.h"
#include "widget/WidgetContext.h"

namespace nerith {

namespace {
// As long as the zoom waits before it saves: the wheel has stopped.
constexpr int kSettleMs = 250;
// The tick is timed by the steady clock, the minute by the wall clock, which the system may
// slow a little to correct it: a tick shows the minute about to begin.
constexpr int kEarlyMs = 200;
constexpr int kMinuteMs = 60 * 1000;
} // namespace

LivingPlanet::LivingPlanet(const WidgetContext &context, std::function<void()> repaint)
    : context_(context)
    , repaint_(std::move(repaint))
    , mapsFolder_(context.programFolder + QStringLiteral("/resources/") +
                  QLatin1String(planet::maps::kFolder)) {
    minuteTimer_.setSingleShot(true);
    // Once a minute, at the minute: a coarse timer could show it seconds late.
    minuteTimer_.setTimerType(Qt::PreciseTimer);
    zoomSettled_.setSingleShot(true);
    zoomSettled_.setInterval(kSettleMs);
    QObject::connect(&minuteTimer_, &QTimer::timeout, [this] { minuteTimer_Timer(); });
    QObject::connect(&zoomSettled_, &QTimer::timeout, [this] { zoomSettled_Timer(); });
    QObject::connect(&context.services.wallClock(), &WallClock::stepped, &replies_,
                     [this] { clockStepped(); });
}

LivingPlanet::~LivingPlanet() {
    worker_.reset();
    context_.images.remove(pictureKey());
}

QString LivingPlanet::pictureKey() {
    return QStringLiteral("living planet");
}

void LivingPlanet::setOn(bool on) {
    if (on == on_)
        return;
    on_ = on;
    ++generation_;
    stopTicking();
    if (on) {
        worker_ = std::make_unique<RenderWorker>();
    } else {
        worker_.reset();
        maps_.reset();
    }
    ahead_.clear();
    made_ = inFlight_ = askedFirst_ = {};
    askedLast_ = -1;
    failed_ = false;
    context_.images.remove(pictureKey());
    if (repaint_)
        repaint_();
}

void LivingPlanet::setShown(bool shown) {
    shown_ = shown;
    if (!shown)
        stopTicking();
}

LivingPlanet::Made LivingPlanet::current(bool reread) {
    if (reread || minuteEnds_.hasExpired()) {
        const QDateTime now = context_.services.wallClock().now().addMSecs(kEarlyMs);
        const QTime time = now.time();
        minute_ = now.date().toJulianDay() * 24 * 60 + time.hour() * 60 + time.minute();
        minuteEnds_.setRemainingTime(kMinuteMs - (time.second() * 1000 + time.msec()));
    }
    return {size_, minute_};
}

QString LivingPlanet::picture(QSize deviceSize) {
    if (!on_ || failed_)
        return {};
    const bool resized = deviceSize != size_;
    size_ = deviceSize;
    const Made wanted = current();
    if (made_ != wanted && !takePrepared(wanted)) {
        // While the wheel turns the last picture is scaled; a new one waits for it to stop.
        if (resized && made_.minute >= 0)
            zoomSettled_.start();
        else if (!zoomSettled_.isActive())
            renderNow(wanted);
    }
    armTick();
    return context_.images.contains(pictureKey()) ? pictureKey() : QString();
}

void LivingPlanet::armTick() {
    if (minuteTimer_.isActive())
        return;
    current();
    minuteTimer_.start(int(minuteEnds_.remainingTime()));
}

void LivingPlanet::stopTicking() {
    minuteTimer_.stop();
    zoomSettled_.stop();
}

void LivingPlanet::minuteTimer_Timer() {
    minuteTimer_.stop();
    if (!on_ || !shown_ || failed_)
        return;
    const Made wanted = current(true);
    if (made_ == wanted)
        armTick();
    else if (takePrepared(wanted))
        repaint_(); // the paint asks for the next tick
    else
        renderNow(wanted);
}

void LivingPlanet::clockStepped() {
    // The minute read last, and the tick's countdown to the next, knew nothing of the jump.
    minuteEnds_ = QDeadlineTimer();
    if (on_ && shown_ && !failed_)
        minuteTimer_Timer();
}

void LivingPlanet::zoomSettled_Timer() {
    zoomSettled_.stop();
    if (on_ && shown_ && !failed_)
        renderNow(current());
}

bool LivingPlanet::nextMinuteReady() const {
    return ahead_.holds({made_.size, made_.minute + 1});
}

bool LivingPlanet::takePrepared(const Made &wanted) {
    const QImage image = ahead_.take(wanted);
    if (image.isNull())
        return false;
    install(wanted, image);
    return true;
}

void LivingPlanet::install(const Made &made, const QImage &image) {
    context_.images.addImage(pictureKey(), image);
    made_ = made;
    ahead_.show(made);
    askAhead(made);
}

void LivingPlanet::askAhead(const Made &shown) {
    // A picture to show now is on its way, and a job asked for now would take its place on the
    // thread; it asks when it arrives.
    if (inFlight_.minute >= 0)
        return;
    const Made next{shown.size, shown.minute + 1};
    const bool asked = askedFirst_.size == next.size && askedFirst_.minute <= next.minute &&
                       next.minute <= askedLast_;
    if (asked || ahead_.holds(next))
        return;
    const int minutes = LivingAhead::minutesFor(shown.size);
    askedFirst_ = next;
    askedLast_ = shown.minute + minutes;
    post({next, minutes, false, generation_});
}

void LivingPlanet::renderNow(const Made &made) {
    if (inFlight_ == made)
        return;
    inFlight_ = made;
    // It may take the place of pictures asked for ahead that were still waiting.
    askedFirst_ = {};
    askedLast_ = -1;
    post({made, 1, true, generation_});
}

void LivingPlanet::post(const Job &job) {
    if (worker_ && !job.made.size.isEmpty())
        worker_->post([this, job](const std::atomic<bool> &stop) { render(job, stop); });
}

void LivingPlanet::reportMaps(bool missing, const QString &file) {
    if (failed_)
        return;
    // Said once; the still picture stays until the living planet is turned on again.
    failed_ = true;
    stopTicking();
    ahead_.clear();
    context_.images.remove(pictureKey());
    std::fprintf(stderr, "nerith: the living planet's maps are %s: %s; reinstall Nerith\n",
                 missing ? "missing" : "damaged", qUtf8Printable(QDir::toNativeSeparators(file)));
    repaint_();
}

bool LivingPlanet::loadMaps(int level, quint64 generation, const std::atomic<bool> &stop) {
    if (maps_ && maps_->width() == level)
        return true;
    maps_.reset(); // the old level goes before the new one comes
    SurfaceMaps::Loading loading = SurfaceMaps::load(mapsFolder_, level, &stop);
    maps_ = std::move(loading.maps);
    if (maps_ || loading.outcome == SurfaceMaps::Outcome::Stopped)
        return maps_ != nullptr;
    QMetaObject::invokeMethod(
        &replies_,
        [this, generation, missing = loading.outcome == SurfaceMaps::Outcome::Missing,
         file = loading.file] {
            if (generation == generation_)
                reportMaps(missing, file);
        },
        Qt::QueuedConnection);
    return false;
}

void LivingPlanet::render(const Job &job, const std::atomic<bool> &stop) {
    const int side = job.made.size.width();
    if (!loadMaps(planet::maps::levelFor(side * planet::kPlanetRadiusFraction * 2), job.generation,
                  stop))
        return;
    for (int i = 0; i < job.minutes && !stop; ++i) {
        const Made made{job.made.size, job.made.minute + i};
        // Minutes that the clock has left behind, or that are ready already, are skipped.
        if (!job.deliver && !ahead_.wants(made))
            continue;
        const auto minuteOfDay = int(made.minute % (24 * 60));
        QImage image =
            renderLivingPlanet(*maps_, side, QTime(minuteOfDay / 60, minuteOfDay % 60), &stop);
        if (image.isNull())
            return;
        ++renders_;
        if (!job.deliver) {
            ahead_.put(made, std::move(image));
            continue;
        }
        QMetaObject::invokeMethod(
            &replies_,
            [this, made, generation = job.generation, image = std::move(image)] {
                // Only the picture asked for last is shown: one of a minute or a size left
                // behind since is not.
                if (generation != generation_ || inFlight_ != made)
                    return;
                inFlight_ = {};
                install(made, image);
                repaint_();
            },
            Qt::QueuedConnection);
    }
}

} // namespace nerith
