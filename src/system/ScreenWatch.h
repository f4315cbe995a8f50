#pragma once

#include <functional>

#include <QObject>

class QScreen;

namespace nerith {

// Qt's word of the screens' changes, as one call on this thread after each burst of them: a
// monitor plugged in tells of a screen added, a new primary and new work areas one after
// another, and the placement rules should see the screens as they end up.
class ScreenWatch : public QObject {
    Q_OBJECT
public:
    ScreenWatch(std::function<void()> changed, QObject *parent);

private:
    void follow(QScreen *screen);
    void tell();

    std::function<void()> changed_;
    bool queued_ = false;
};

} // namespace nerith
