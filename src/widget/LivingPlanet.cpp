#include "widget/LivingPlanet.h"

#include <algorithm>

#include <QAbstractEventDispatcher>

#include "system/ErrorTrap.h"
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
// A coarse timer may tick a little early: a tick shows the minute about to begin.
constexpr int kEarlyMs = 5000;
// The tick waits this long past the minute for another wake of the event loop to show it.
constexpr int kLateMs = 4000;
constexpr int kMinuteMs = 60 * 1000;

constexpr ErrorSite kSite{"renderLivingPlanet", ModuleKind::ClassModule, "cwPlanet"};
} // namespace

LivingPlanet::LivingPlanet(const WidgetContext &context, std::function<void()> repaint)
    : context_(context)
    , repaint_(std::move(repaint))
    , mapsFolder_(context.programFolder + QStringLiteral("/resources/") +
                  QLatin1String(planet::maps::kFolder)) {
    minuteTimer_.setSingleShot(true);
    zoomSettled_.setSingleShot(true);
    zoomSettled_.setInterval(kSettleMs);
    QObject::connect(&minuteTimer_, &QTimer::timeout, [this] { minuteTimer_Timer(); });
    QObject::connect(&zoomSettled_, &QTimer::timeout, [this] { zoomSettled_Timer(); });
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
        const std::lock_guard lock(preparedMutex_);
        prepared_.clear();
    }
    made_ = inFlight_ = {};
    aheadUntil_ = -1;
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
        const QDateTime now = QDateTime::currentDateTime().addMSecs(kEarlyMs);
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
    const int untilMinute = int(minuteEnds_.remainingTime()) + kEarlyMs;
    nextMinute_.setRemainingTime(untilMinute);
    minuteTimer_.start(untilMinute + kLateMs);
    if (!awakeHook_) {
        awakeHook_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                      &QAbstractEventDispatcher::awake, &replies_, [this] {
                                          if (nextMinute_.hasExpired())
                                              minuteTimer_Timer();
                                      });
    }
}

void LivingPlanet::stopTicking() {
    minuteTimer_.stop();
    zoomSettled_.stop();
    nextMinute_ = QDeadlineTimer(QDeadlineTimer::Forever);
    QObject::disconnect(awakeHook_);
}

void LivingPlanet::minuteTimer_Timer() {
    // Once a minute, whichever comes first: a wake of the event loop or the tick.
    minuteTimer_.stop();
    nextMinute_ = QDeadlineTimer(QDeadlineTimer::Forever);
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

void LivingPlanet::zoomSettled_Timer() {
    zoomSettled_.stop();
    if (on_ && shown_ && !failed_)
        renderNow(current());
}

bool LivingPlanet::nextMinuteReady() {
    const std::lock_guard lock(preparedMutex_);
    const Made next{made_.size, made_.minute + 1};
    return std::any_of(prepared_.begin(), prepared_.end(),
                       [&](const Prepared &p) { return p.made == next; });
}

bool LivingPlanet::takePrepared(const Made &wanted) {
    QImage image;
    {
        const std::lock_guard lock(preparedMutex_);
        // Pictures of minutes gone by, or of another size, are of no more use.
        while (!prepared_.empty() && (prepared_.front().made.size != wanted.size ||
                                      prepared_.front().made.minute < wanted.minute))
            prepared_.pop_front();
        if (prepared_.empty() || prepared_.front().made != wanted)
            return false;
        image = std::move(prepared_.front().image);
        prepared_.pop_front();
    }
    install(wanted, image);
    return true;
}

void LivingPlanet::install(const Made &made, const QImage &image) {
    context_.images.addImage(pictureKey(), image);
    made_ = made;
    if (made.minute < aheadUntil_)
        return;
    // The coming minutes' pictures, ready for their minutes. Small ones come several at a time,
    // up to a megabyte of them, so that the render thread wakes seldom.
    constexpr qint64 kAheadBytes = 1 << 20;
    constexpr int kMostAhead = 10;
    const qint64 bytes = qint64(made.size.width()) * made.size.height() * 4;
    const int minutes =
        int(std::clamp<qint64>(kAheadBytes / std::max<qint64>(bytes, 1), 1, kMostAhead));
    aheadUntil_ = made.minute + minutes;
    post({{made.size, made.minute + 1}, minutes, false, generation_});
}

void LivingPlanet::renderNow(const Made &made) {
    if (inFlight_ == made)
        return;
    inFlight_ = made;
    // It may take the place of pictures asked for ahead that were still waiting.
    aheadUntil_ = -1;
    post({made, 1, true, generation_});
}

void LivingPlanet::post(const Job &job) {
    if (worker_ && !job.made.size.isEmpty())
        worker_->post([this, job](const std::atomic<bool> &stop) { render(job, stop); });
}

void LivingPlanet::render(const Job &job, const std::atomic<bool> &stop) {
    const int side = job.made.size.width();
    const int level = planet::maps::levelFor(side * planet::kPlanetRadiusFraction * 2);
    if (!maps_ || maps_->width() != level) {
        maps_.reset(); // the old level goes before the new one comes
        try {
            maps_ = SurfaceMaps::load(mapsFolder_, level);
        } catch (const AppError &e) {
            QMetaObject::invokeMethod(
                &replies_,
                [this, generation = job.generation, number = e.number(),
                 text = QString::fromStdString(e.what())] {
                    if (generation != generation_ || failed_)
                        return;
                    // Reported once; the still picture stays until it is turned on again.
                    failed_ = true;
                    stopTicking();
                    ErrorTrap(context_.services, kSite).report(number, text);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    for (int i = 0; i < job.minutes && !stop; ++i) {
        const Made made{job.made.size, job.made.minute + i};
        const auto minuteOfDay = int(made.minute % (24 * 60));
        QImage image = renderLivingPlanet(*maps_, side, QTime(minuteOfDay / 60, minuteOfDay % 60));
        if (!job.deliver) {
            const std::lock_guard lock(preparedMutex_);
            prepared_.push_back({made, std::move(image)});
            continue;
        }
        QMetaObject::invokeMethod(
            &replies_,
            [this, made, generation = job.generation, image = std::move(image)] {
                if (generation != generation_)
                    return;
                if (inFlight_ == made)
                    inFlight_ = {};
                install(made, image);
                repaint_();
            },
            Qt::QueuedConnection);
    }
}

} // namespace nerith
