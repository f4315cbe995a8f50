#include "widget/PlanetDay.h"

#include <numbers>

#include "widget/PlanetShading.h"

namespace nerith::planet {

namespace {
constexpr double kSecondsPerDay = 24 * 60 * 60;

// A turn of `angle` about the body's own axis, y.
Mat3 turnAboutAxis(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}
} // namespace

double groundTurn(QTime time) {
    const double seconds = time.isValid() ? time.msecsSinceStartOfDay() / 1000.0 : 0;
    return 2 * std::numbers::pi * (seconds - kSecondsPerDay / 2) / kSecondsPerDay;
}

double cloudTurn(QTime time) {
    return kCloudPace * groundTurn(time);
}

Mat3 bodyToViewAt(QTime time) {
    // Turning the body about its own axis first turns it about the tilted axis in view.
    return bodyToView() * turnAboutAxis(groundTurn(time));
}

Vec3 sunDirection(QTime time) {
    // The sun's circle runs through the noon light and through the two directions across the
    // screen at right angles to it, at dawn and dusk.
    const Vec3 noon = noonLight();
    const Vec3 dusk = Vec3{noon.y, -noon.x, 0}.normalized();
    const double angle = groundTurn(time);
    return noon * std::cos(angle) + dusk * std::sin(angle);
}

} // namespace nerith::planet
