// assetgen renders every picture and sound of the installation into the folder given as its
// one argument: images/nerith.png (with nerith@2x.png for screens of twice the density, and
// nerith-143.png and nerith-285.png at the default zoom), images/about.png and images/help.png
// (each with its @2x twin), the window's icons (images/icon-*.png), the preferences window's
// tab pictures (images/*-icon-*.jpg), sounds/*.wav, and the living planet's surface maps
// (maps/surface-*.map).
// With --icons it renders the program's icon instead, as <folder>/<N>x<N>/apps/nerith.png in
// the layout of the desktop's icon theme.

#include "AboutPicture.h"
#include "AppIcon.h"
#include "HelpPicture.h"
#include "PlanetRenderer.h"
#include "Sounds.h"
#include "SurfaceMaps.h"
#include "TabIcons.h"
#include "widget/SurfaceMapFormat.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

bool writeImage(const QImage &image, const QString &path) {
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
    return false;
}

bool writeFile(const QByteArray &bytes, const QString &path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
    return false;
}

bool writeJpeg(const QImage &image, const QString &path) {
    constexpr int kQuality = 92;
    if (image.save(path, "JPG", kQuality))
        return true;
    std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
    return false;
}

// The preferences window's tab pictures: images/<stem>-icon-<shade>-<size>.jpg for each size
// class, and images/<stem>-icon-<shade>-600-clicked.jpg pressed.
bool writeTabIcons(const QDir &out) {
    using tabicons::Shade;
    for (const auto &[shade, name] :
         {std::pair{Shade::Dark, "dark"}, std::pair{Shade::Light, "light"}}) {
        for (const char *stem : tabicons::kStems) {
            const QString base =
                QStringLiteral("images/%1-icon-%2-").arg(QLatin1String(stem), QLatin1String(name));
            for (const int resolution : tabicons::kResolutions) {
                if (!writeJpeg(tabicons::render(QLatin1String(stem), shade, resolution, false),
                               out.filePath(base + QString::number(resolution) + ".jpg")))
                    return false;
            }
            if (!writeJpeg(tabicons::render(QLatin1String(stem), shade, 600, true),
                           out.filePath(base + "600-clicked.jpg")))
                return false;
        }
    }
    return true;
}

bool writeIcons(const QImage &planet, const QDir &out) {
    for (const int size : kAppIconSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(folder)) {
            std::fprintf(stderr, "assetgen: cannot create %s\n", qPrintable(out.filePath(folder)));
            return false;
        }
        if (!writeImage(renderAppIcon(planet, size), out.filePath(folder + "/nerith.png")))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // Text needs a GUI application, but no screen: the build machine may have none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"--icons")
        return writeIcons(renderPlanet(1440), QDir(args.at(2))) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: assetgen <output folder>\n       assetgen --icons <folder>\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.mkpath("images") || !out.mkpath("sounds") ||
        !out.mkpath(nerith::planet::maps::kFolder)) {
        std::fprintf(stderr, "assetgen: cannot create folders under %s\n", qPrintable(out.path()));
        return 1;
    }

    const QImage planet = renderPlanet(1440);
    // The plain file covers the largest zoom on an ordinary screen and decodes four times
    // faster than the sharp one, which is read only where a drawing needs its pixels. The
    // small ones are the planet at the default zoom (570 x 0.25 pixels, rounded), on an
    // ordinary and on a dense screen: what most starts show, decoded in a fraction of the time.
    const auto sized = [&planet](int side) {
        return planet.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const bool ok =
        writeImage(sized(720), out.filePath("images/nerith.png")) &&
        writeImage(planet, out.filePath("images/nerith@2x.png")) &&
        writeImage(sized(143), out.filePath("images/nerith-143.png")) &&
        writeImage(sized(285), out.filePath("images/nerith-285.png")) &&
        writeImage(renderAboutPicture(planet, 1), out.filePath("images/about.png")) &&
        writeImage(renderAboutPicture(planet, 2), out.filePath("images/about@2x.png")) &&
        writeImage(renderHelpPicture(planet, 1), out.filePath("images/help.png")) &&
        writeImage(renderHelpPicture(planet, 2), out.filePath("images/help@2x.png")) &&
        writeFile(lockSound(), out.filePath("sounds/lock.wav")) &&
        writeFile(tillSound(), out.filePath("sounds/till.wav")) &&
        writeFile(tingSound(), out.filePath("sounds/ting.wav")) && writeTabIcons(out) &&
        writeSurfaceMaps(QDir(out.filePath(nerith::planet::maps::kFolder)));
    // The window's own icon, in the sizes panels and window lists show.
    bool iconsOk = true;
    for (const int size : kWindowIconSizes)
        iconsOk =
            iconsOk && writeImage(renderAppIcon(planet, size),
                                  out.filePath(QStringLiteral("images/icon-%1.png").arg(size)));
    return ok && iconsOk ? 0 : 1;
}
