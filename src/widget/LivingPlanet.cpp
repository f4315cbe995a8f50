#include "widget/LivingPlanet.h"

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
constexpr int kMinuteMs = 60 * 1000;

constexpr ErrorSite kSite{"renderLivingPlanet", ModuleKind::ClassModule, "cwPlanet"};
} // namespace

LivingPlanet::LivingPlanet(WidgetContext &context, std::function<void()> repaint)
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
    minuteTimer_.stop();
    zoomSettled_.stop();
    if (on) {
        worker_ = std::make_unique<RenderWorker>();
    } else {
        worker_.reset();
        maps_.reset();
        const std::lock_guard lock(preparedMutex_);
        prepared_ = {};
        preparedImage_ = QImage();
    }
    made_ = inFlight_ = {};
    failed_ = false;
    context_.images.remove(pictureKey());
    if (repaint_)
        repaint_();
}

void LivingPlanet::setShown(bool shown) {
    shown_ = shown;
    if (!shown) {
        minuteTimer_.stop();
        zoomSettled_.stop();
    }
}

LivingPlanet::Made LivingPlanet::current() const {
    const QDateTime now = QDateTime::currentDateTime().addMSecs(kEarlyMs);
    const QTime time = now.time();
    return {size_, now.date().toJulianDay() * 24 * 60 + time.hour() * 60 + time.minute()};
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
    const QTime soon = QTime::currentTime().addMSecs(kEarlyMs);
    minuteTimer_.start(kMinuteMs - (soon.second() * 1000 + soon.msec()) + kEarlyMs);
}

void LivingPlanet::minuteTimer_Timer() {
    if (!on_ || !shown_ || failed_)
        return;
    const Made wanted = current();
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
    return prepared_.minute >= 0 && prepared_ == Made{made_.size, made_.minute + 1};
}

bool LivingPlanet::takePrepared(const Made &wanted) {
    QImage image;
    {
        const std::lock_guard lock(preparedMutex_);
        if (prepared_ != wanted)
            return false;
        image = std::move(preparedImage_);
        prepared_ = {};
        preparedImage_ = QImage();
    }
    install(wanted, image);
    return true;
}

void LivingPlanet::install(const Made &made, const QImage &image) {
    context_.images.addImage(pictureKey(), image);
    made_ = made;
    // The next minute's picture, ready for the tick.
    post({made.size, made.minute + 1}, false);
}

void LivingPlanet::renderNow(const Made &made) {
    if (inFlight_ == made)
        return;
    inFlight_ = made;
    post(made, true);
}

void LivingPlanet::post(const Made &made, bool deliver) {
    if (!worker_ || made.size.isEmpty())
        return;
    const auto minuteOfDay = int(made.minute % (24 * 60));
    const Job job{made, QTime(minuteOfDay / 60, minuteOfDay % 60), deliver, generation_};
    worker_->post([this, job] { render(job); });
}

void LivingPlanet::render(const Job &job) {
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
                    minuteTimer_.stop();
                    zoomSettled_.stop();
                    ErrorTrap(context_.services, kSite).report(number, text);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    QImage image = renderLivingPlanet(*maps_, side, job.time);
    if (!job.deliver) {
        const std::lock_guard lock(preparedMutex_);
        prepared_ = job.made;
        preparedImage_ = std::move(image);
        return;
    }
    QMetaObject::invokeMethod(
        &replies_,
        [this, job, image = std::move(image)] {
            if (job.generation != generation_)
                return;
            if (inFlight_ == job.made)
                inFlight_ = {};
            install(job.made, image);
            repaint_();
        },
        Qt::QueuedConnection);
}

} // namespace nerith
