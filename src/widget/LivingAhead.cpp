/*
 * Keeps pictures rendered ahead, keyed by size and minute, behind one mutex so the render thread
 * and the interface can share them. `show` or `take` moves the window of kept minutes forward and
 * drops what falls outside it, and `put` only adds pictures inside the window that are not held
 * yet.
 */
#include "widget/LivingAhead.h"

#include <algorithm>

namespace nerith {

// One megabyte split over four bytes a pixel: 256×256 is 262144 bytes, giving 4 minutes; 1024×1024
// gives 0, clamped to 1; an empty size counts as one byte, giving the most, 10.
int LivingAhead::minutesFor(QSize size) {
    constexpr qint64 kBytes = 1 << 20;
    constexpr int kMost = 10;
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    return int(std::clamp<qint64>(kBytes / std::max<qint64>(bytes, 1), 1, kMost));
}

void LivingAhead::show(const LivingMoment &now) {
    const std::lock_guard lock(mutex_);
    shown_ = now;
    const qint64 last = now.minute + minutesFor(now.size);
    std::erase_if(pictures_, [&](const auto &picture) {
        const LivingMoment &m = picture.first;
        return m.size != now.size || m.minute <= now.minute || m.minute > last;
    });
}

// The lock is released before `show`, which takes the same non-recursive mutex again.
QImage LivingAhead::take(const LivingMoment &now) {
    QImage image;
    {
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(pictures_.begin(), pictures_.end(),
                                        [&](const auto &picture) { return picture.first == now; });
        if (found != pictures_.end()) {
            image = std::move(found->second);
            pictures_.erase(found);
        }
    }
    show(now);
    return image;
}

bool LivingAhead::wants(const LivingMoment &moment) const {
    const std::lock_guard lock(mutex_);
    return wantsLocked(moment);
}

bool LivingAhead::wantsLocked(const LivingMoment &moment) const {
    return moment.size == shown_.size && moment.minute > shown_.minute &&
           moment.minute <= shown_.minute + minutesFor(shown_.size) && !holdsLocked(moment);
}

void LivingAhead::put(const LivingMoment &moment, QImage image) {
    const std::lock_guard lock(mutex_);
    // Checking under the same lock as the insertion keeps out duplicates and pictures whose minute
    // passed while they rendered.
    if (wantsLocked(moment))
        pictures_.emplace_back(moment, std::move(image));
}

bool LivingAhead::holds(const LivingMoment &moment) const {
    const std::lock_guard lock(mutex_);
    return holdsLocked(moment);
}

bool LivingAhead::holdsLocked(const LivingMoment &moment) const {
    return std::any_of(pictures_.begin(), pictures_.end(),
                       [&](const auto &picture) { return picture.first == moment; });
}

void LivingAhead::clear() {
    const std::lock_guard lock(mutex_);
    shown_ = {};
    pictures_.clear();
}

qsizetype LivingAhead::bytes() const {
    const std::lock_guard lock(mutex_);
    qsizetype total = 0;
    for (const auto &picture : pictures_)
        total += picture.second.sizeInBytes();
    return total;
}

} // namespace nerith
