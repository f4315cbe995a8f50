/*
 * Parses where the window goes, how large the picture shows and which file to read. It then reads
 * that file, scales it to the device pixels of the shown side and hands it to a BareWindow, which
 * paints it on every paint event and moves itself while the left button drags. A bad option or an
 * unreadable file ends the program with code 1 and a message on standard error, before any window
 * exists.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstdio>

// The least a Qt program does to show the planet's picture as the widget shows it: a
// frameless, translucent window as large as the picture, which follows a drag. The widget's
// start-up, memory and dragging costs are measured against this one.
namespace {

class BareWindow : public QWidget {
public:
    explicit BareWindow(const QImage &picture)
        : picture_(picture) {
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowFlags(Qt::FramelessWindowHint);
        // The picture carries the device pixel ratio, so its device-independent size is the shown
        // side in logical pixels, rounded to whole pixels: 285 device pixels at ratio 2 give a
        // window of about 142.5 pixels.
        setFixedSize(picture_.deviceIndependentSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, picture_); }
    // The press remembers where in the window the grab happened; each later move with the left
    // button held places the top-left corner so that this point stays under the cursor.
    void mousePressEvent(QMouseEvent *e) override { grab_ = e->position(); }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (e->buttons() & Qt::LeftButton)
            move((e->globalPosition() - grab_).toPoint());
    }

private:
    QImage picture_;
    QPointF grab_;
};

int fail(const QString &message) {
    std::fprintf(stderr, "nerith_bare: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption position(QStringLiteral("position"),
                                      QStringLiteral("Top-left corner of the window on screen."),
                                      QStringLiteral("x,y"), QStringLiteral("0,0"));
    const QCommandLineOption side(QStringLiteral("side"),
                                  QStringLiteral("Side of the shown picture in logical pixels."),
                                  QStringLiteral("pixels"), QStringLiteral("142.5"));
    const QCommandLineOption picture(QStringLiteral("picture"), QStringLiteral("The picture file."),
                                     QStringLiteral("file"));
    parser.addOptions({position, side, picture});
    parser.process(application);

    const QStringList at = parser.value(position).split(u',');
    bool xOk = false, yOk = false, sideOk = false;
    // A missing second part leaves value(1) empty, which fails to parse; the size check below also
    // refuses extra parts such as "1,2,3".
    const QPoint topLeft(at.value(0).toInt(&xOk), at.value(1).toInt(&yOk));
    const double shownSide = parser.value(side).toDouble(&sideOk);
    if (at.size() != 2 || !xOk || !yOk)
        return fail(QStringLiteral("--position wants x,y in whole pixels"));
    if (!sideOk || shownSide < 1)
        return fail(QStringLiteral("--side wants a number of pixels, at least 1"));

    if (!parser.isSet(picture))
        return fail(QStringLiteral("--picture names the picture to show"));
    QImageReader reader(parser.value(picture));
    QImage image = reader.read();
    if (image.isNull())
        return fail(
            QStringLiteral("cannot read %1: %2").arg(parser.value(picture), reader.errorString()));
    // Scaled as the widget scales its picture, so that both show the same pixels.
    const qreal dpr = application.devicePixelRatio();
    // With side 142.5, ratio 2 gives 285 device pixels and ratio 1 gives 143, since lround rounds
    // halves away from zero.
    const int deviceSide = int(std::lround(shownSide * dpr));
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (image.size() != QSize(deviceSide, deviceSide))
        image =
            image.scaled(deviceSide, deviceSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(dpr);

    BareWindow window(image);
    window.move(topLeft);
    window.show();
    return application.exec();
}
