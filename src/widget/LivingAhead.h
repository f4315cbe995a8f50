#pragma once

#include <mutex>
#include <vector>

#include <QImage>
#include <QSize>

namespace nerith {

// What a living picture shows: the planet at a size in device pixels at a minute of local time,
// counted from a fixed day.
struct LivingMoment {
    QSize size;
    qint64 minute = -1;
    bool operator==(const LivingMoment &) const = default;
};

// The pictures of the coming minutes, rendered ahead so that a minute only has to show its own:
// the render thread puts them, the interface takes each at its minute. Only the minutes just after
// the one shown are kept, as many as fit in a megabyte (one at the least, ten at the most), so a
// clock set back or a change to winter time leaves no pile of pictures for minutes that now lie
// far ahead, and a zoom none of the old size.
class LivingAhead {
public:
    // How many minutes ahead pictures of `size` are kept.
    static int minutesFor(QSize size);

    // `now` is shown from now on: what lies outside the minutes after it goes.
    void show(const LivingMoment &now);
    // The same, giving the picture of `now` if it is there (a null one if not).
    QImage take(const LivingMoment &now);
    // Whether a picture of `moment` would be kept and is not there yet.
    bool wants(const LivingMoment &moment) const;
    // Keeps the picture if it is wanted.
    void put(const LivingMoment &moment, QImage image);
    bool holds(const LivingMoment &moment) const;
    void clear();
    // The bytes of the pictures held.
    qsizetype bytes() const;

private:
    bool wantsLocked(const LivingMoment &moment) const;
    bool holdsLocked(const LivingMoment &moment) const;

    mutable std::mutex mutex_;
    LivingMoment shown_;
    std::vector<std::pair<LivingMoment, QImage>> pictures_;
};

} // namespace nerith
