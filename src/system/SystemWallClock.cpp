#include "system/SystemWallClock.h"

#if defined(Q_OS_LINUX)
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <qt_windows.h>
#endif

namespace nerith {

#if defined(Q_OS_LINUX)
// A timer on the real-time clock at a far time, which the kernel cancels whenever the clock is
// set and when the system resumes: its descriptor becomes readable then, and only then.
class SystemWallClock::Watch {
public:
    explicit Watch(SystemWallClock &clock)
        : fd_(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
        if (fd_ < 0 || !arm())
            return; // no word of steps: the minute's own timer still follows the clock
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &clock, [this, &clock] {
            std::uint64_t expired = 0;
            // ECANCELED says the clock was set; a count, that it was set beyond the far time.
            if (read(fd_, &expired, sizeof expired) < 0 && errno != ECANCELED)
                return;
            if (!arm())
                notifier_->setEnabled(false);
            Q_EMIT clock.stepped();
        });
    }
    ~Watch() {
        notifier_.reset();
        if (fd_ >= 0)
            close(fd_);
    }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

private:
    bool arm() {
        constexpr std::time_t kCentury = std::time_t(100) * 365 * 24 * 60 * 60;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        itimerspec at{};
        at.it_value.tv_sec = now.tv_sec + kCentury;
        return timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) == 0;
    }

    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
#elif defined(Q_OS_WIN)
// Windows sends every top-level window a message when the time changes and when the system
// resumes; each of the program's windows hears it, so a burst is told once.
class SystemWallClock::Watch : public QAbstractNativeEventFilter {
public:
    explicit Watch(SystemWallClock &clock)
        : clock_(clock) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Watch() override {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        const bool step = msg->message == WM_TIMECHANGE || (msg->message == WM_POWERBROADCAST &&
                                                            msg->wParam == PBT_APMRESUMEAUTOMATIC);
        if (step && !pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                &clock_,
                [this] {
                    pending_ = false;
                    Q_EMIT clock_.stepped();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    SystemWallClock &clock_;
    bool pending_ = false;
};
#else
class SystemWallClock::Watch {
public:
    explicit Watch(SystemWallClock &) {}
};
#endif

SystemWallClock::SystemWallClock()
    : watch_(std::make_unique<Watch>(*this)) {}
SystemWallClock::~SystemWallClock() = default;

} // namespace nerith
